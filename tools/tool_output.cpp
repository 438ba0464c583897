#include "tools/tool_output.h"

#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>

#include "platform/file_bytes.h"
#include "platform/file_table.h"
#include "tools/tool_arguments.h"

namespace rowstack::tool {

namespace {

// Why `path` may not be written over: 0 when it is missing or a regular file,
// else EISDIR or kNotRegularFile. A name that cannot be looked at is left to
// the write, which then gives the reason.
int output_refusal(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return 0;
  return S_ISDIR(st.st_mode) ? EISDIR : platform::kNotRegularFile;
}

std::string cannot_write(const std::string& what, int error) {
  return "cannot write " + what + ": " + platform::file_error_text(error);
}

}  // namespace

void check_output(std::string_view option, const std::string& path) {
  if (const int error = output_refusal(path); error != 0) {
    reject(option.empty() ? path : std::string(option) + " " + path, platform::file_error_text(error));
  }
}

std::string write_output(const std::string& path, std::string_view bytes) {
  const std::string part = path + ".part";
  // A .part file that a killed run left is the tool's own: it goes, so that
  // the new one is a fresh regular file, not one reached through a link.
  ::unlink(part.c_str());
  platform::FileTable files("");
  constexpr int kOutput = 1;
  if (!files.open_file(part, platform::FileMode::output, kOutput))
    return cannot_write(part, files.open_error());
  files.print_to_file(kOutput, bytes, 0, 0);
  platform::WriteOutcome outcome;
  files.close_file(kOutput, &outcome);
  // The name may have become something else during a long run.
  int error = outcome.error != 0 ? outcome.error : output_refusal(path);
  if (error == 0 && std::rename(part.c_str(), path.c_str()) != 0) error = errno;
  if (error == 0) return "";
  ::unlink(part.c_str());
  return cannot_write(path, error);
}

std::string write_standard_output(std::string_view bytes) {
  errno = 0;
  std::fwrite(bytes.data(), 1, bytes.size(), stdout);
  if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return "";
  return cannot_write("standard output", errno != 0 ? errno : EIO);
}

}  // namespace rowstack::tool
