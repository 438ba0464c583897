#pragma once
// Where a tool's output goes: into OUTPUT.part, then renamed over OUTPUT, so
// that OUTPUT holds what it held or the whole new file and never a part, and
// only over a regular file or none, so that a folder, a pipe, a device or a
// link of that name is left as it is; a write that fails is told with why.

#include <string>
#include <string_view>

namespace rowstack::tool {

// Throws an ArgumentError "PATH: WHY" (after `option`, when given, as
// read_named_file names its file) when `path` is there and is not a regular
// file: a link is refused too, since the rename would put a file in its place.
void check_output(std::string_view option, const std::string& path);

// Writes `bytes` to PATH.part and renames that over `path`: "" when done, else
// the failure, "cannot write PATH: WHY" (WHY being the system's reason), with
// PATH.part gone and `path` as it was.
std::string write_output(const std::string& path, std::string_view bytes);

// Writes `bytes` on standard output: "" when they all went out, else
// "cannot write standard output: WHY".
std::string write_standard_output(std::string_view bytes);

}  // namespace rowstack::tool
