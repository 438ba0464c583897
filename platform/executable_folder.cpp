/*
 * Follows Linux's /proc/self/exe link to the program's path and keeps its folder part.
 */
#include "platform/executable_folder.h"

#include <system_error>

namespace rowstack::platform {

std::filesystem::path executable_folder() {
  std::error_code error;
  const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
  if (!error && executable.has_parent_path()) return executable.parent_path();
  // This call sets `error` anew, so the test below concerns only it.
  const std::filesystem::path current = std::filesystem::current_path(error);
  return error ? std::filesystem::path(".") : current;
}

}  // namespace rowstack::platform
