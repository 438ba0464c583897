// Acts out a sync or backup program that keeps replacing a file: it locks the
// file (a whole-file flock), copies it, holds the lock a while, renames the copy
// over the file and lets the lock go.
//   file_replacer FILE HOLD_MS [--for-s SECONDS]
// Back to back; it stops when FILE.stop appears, on SIGTERM, or after
// SECONDS (60).
// On leaving it prints how many times it replaced the file, and the longest
// it held the lock for a copy that it renamed, in microseconds.

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

volatile std::sig_atomic_t stop_asked = 0;

void on_term(int) { stop_asked = 1; }

// The bytes of the open file, from its start.
bool read_all(int fd, std::vector<char>& out) {
  out.clear();
  char chunk[1 << 16];
  for (off_t at = 0;;) {
    const ssize_t got = ::pread(fd, chunk, sizeof chunk, at);
    if (got < 0) return false;
    if (got == 0) return true;
    out.insert(out.end(), chunk, chunk + got);
    at += got;
  }
}

bool write_copy(const std::string& path, const std::vector<char>& bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t put = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (put <= 0) break;
    done += static_cast<std::size_t>(put);
  }
  return ::close(fd) == 0 && done == bytes.size();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: file_replacer FILE HOLD_MS [--for-s SECONDS]\n");
    return 2;
  }
  const std::string path = argv[1];
  const std::string copy = path + ".sync-copy";
  const std::string stop_file = path + ".stop";
  const auto hold = std::chrono::milliseconds(std::atoi(argv[2]));
  long seconds = 60;
  for (int i = 3; i + 1 < argc; ++i) {
    if (std::string(argv[i]) == "--for-s") seconds = std::atol(argv[++i]);
  }
  std::signal(SIGTERM, on_term);
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  long replaced = 0;
  std::chrono::steady_clock::duration longest{};
  std::vector<char> bytes;
  while (!stop_asked && std::chrono::steady_clock::now() < give_up &&
         ::access(stop_file.c_str(), F_OK) != 0) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
      std::this_thread::sleep_for(std::chrono::microseconds(200));
      continue;
    }
    ::flock(fd, LOCK_EX);
    const auto locked = std::chrono::steady_clock::now();
    if (read_all(fd, bytes) && write_copy(copy, bytes)) {
      std::this_thread::sleep_until(locked + hold);
      if (::rename(copy.c_str(), path.c_str()) == 0) {
        ++replaced;
        longest = std::max(longest, std::chrono::steady_clock::now() - locked);
      }
    }
    ::close(fd);
  }
  std::printf("%ld %lld\n", replaced,
              static_cast<long long>(std::chrono::duration_cast<std::chrono::microseconds>(longest).count()));
  return 0;
}
