#pragma once
// The folder of the running executable: the game keeps its learning files and
// logs there, wherever it was started from.

#include <filesystem>

namespace rowstack::platform {

// The folder that holds the running executable; the current folder when the
// system cannot tell.
std::filesystem::path executable_folder();

}  // namespace rowstack::platform
