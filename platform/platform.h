#pragma once
// Everything the game stands on: the text screen and keyboard, the text files
// of its folder and the random generator with the clock that re-seeds it.

#include <filesystem>

#include "platform/backend.h"
#include "platform/console.h"
#include "platform/file_table.h"
#include "platform/random.h"

namespace rowstack::platform {

struct Platform {
  Platform(Backend& backend_, const std::filesystem::path& folder)
      : backend(backend_), console(backend_), files(folder), random(backend_) {}

  Backend& backend;
  Console console;
  FileTable files;
  Random random;
};

}  // namespace rowstack::platform
