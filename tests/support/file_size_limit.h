#pragma once
// A step of a test run in a child process whose files can grow only up to a
// given size, as a full disk stops them: a write that would pass the limit
// puts the bytes up to it into the file and fails with "File too large". The
// files it writes are left for the test to read; what it tells on standard
// error comes back to the test.

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

namespace rowstack::testing {

// What `step` told on standard error, run in a child process whose files
// cannot grow past `bytes`; a line saying so is added when the child did not
// end normally.
inline std::string told_under_file_size_limit(std::uint64_t bytes, const std::function<void()>& step) {
  int ends[2];
  if (::pipe(ends) != 0) return "(no pipe for the child)\n";
  const pid_t child = ::fork();
  if (child < 0) return "(no child)\n";
  if (child == 0) {
    // A pipe has no size to limit: what is told reaches the test whole.
    ::close(ends[0]);
    ::dup2(ends[1], 2);
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = static_cast<rlim_t>(bytes);
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(3);
    step();
    std::fflush(stderr);
    ::_exit(0);
  }
  ::close(ends[1]);
  std::string told;
  char buffer[4096];
  for (ssize_t got; (got = ::read(ends[0], buffer, sizeof buffer)) != 0;) {
    if (got > 0) told.append(buffer, static_cast<std::size_t>(got));
    if (got < 0 && errno != EINTR) break;
  }
  ::close(ends[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) told += "(the child did not end normally)\n";
  return told;
}

// What a series tells of `file` when a full disk took `lost` of its
// `units` ("records" or "lines"): the first loss and the total, or nothing.
inline std::string told_file_too_large(const std::string& file, const std::string& units, std::size_t lost) {
  if (lost == 0) return "";
  const std::string name = "rowstack: " + file + ": ";
  const std::string counted = lost == 1 ? units.substr(0, units.size() - 1) : units;
  return name + "File too large: " + units + " of this series not saved from here on\n" + name +
         std::to_string(lost) + " " + counted + " not saved in this series\n";
}

}  // namespace rowstack::testing
