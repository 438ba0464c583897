#include "platform/file_bytes.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <ctime>

namespace rowstack::platform {

namespace {

// A file time far outside the years 1678 to 2262 (one set by a program, on a
// filesystem that keeps it) does not fit in nanoseconds: it is held at the
// nearest one that does, still as far off as any clock will ever be.
std::int64_t nanoseconds(const struct timespec& t) {
  constexpr std::int64_t kLimitSeconds = INT64_MAX / 1000000000 - 1;
  const auto seconds = static_cast<std::int64_t>(t.tv_sec);
  if (seconds > kLimitSeconds) return kLimitSeconds * 1000000000;
  if (seconds < -kLimitSeconds) return -kLimitSeconds * 1000000000;
  return seconds * 1000000000 + t.tv_nsec;
}

FileStamp stamp_of(const struct stat& st) {
  FileStamp s;
  s.device = static_cast<std::uint64_t>(st.st_dev);
  s.inode = static_cast<std::uint64_t>(st.st_ino);
  s.size = static_cast<std::uint64_t>(st.st_size);
  s.modified_ns = nanoseconds(st.st_mtim);
  s.changed_ns = nanoseconds(st.st_ctim);
  return s;
}

}  // namespace

int open_regular(const std::filesystem::path& path, int flags, int& error) {
  int fd;
  do {
    fd = ::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    // ENXIO: a pipe that no program reads, or a socket.
    error = errno == ENXIO ? kNotRegularFile : errno;
    return -1;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    error = errno;
    ::close(fd);
    return -1;
  }
  if (!S_ISREG(st.st_mode)) {
    error = S_ISDIR(st.st_mode) ? EISDIR : kNotRegularFile;
    ::close(fd);
    return -1;
  }
  return fd;
}

std::optional<FileStamp> stat_file(const std::filesystem::path& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  return stamp_of(st);
}

std::optional<FileStamp> stat_open_file(int fd) {
  struct stat st {};
  if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  return stamp_of(st);
}

std::int64_t wall_clock_ns() {
  struct timespec now {};
  ::clock_gettime(CLOCK_REALTIME, &now);
  return nanoseconds(now);
}

std::int64_t WaitClock::now_ns() const {
  struct timespec now {};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  return nanoseconds(now);
}

void WaitClock::sleep_ns(std::int64_t ns) const {
  struct timespec pause {};
  pause.tv_sec = static_cast<time_t>(ns / 1000000000);
  pause.tv_nsec = static_cast<long>(ns % 1000000000);
  ::nanosleep(&pause, nullptr);
}

const WaitClock& steady_wait_clock() {
  static const WaitClock clock;
  return clock;
}

FileBytesReader::FileBytesReader(const std::filesystem::path& path) {
  // A pipe or a device in the file's place reads as a file that cannot be
  // opened.
  fd_ = open_regular(path, O_RDONLY, open_error_);
}

FileBytesReader::~FileBytesReader() {
  if (fd_ >= 0) ::close(fd_);
}

bool FileBytesReader::hold_exclusively(const WaitClock& clock) const {
  return hold_exclusively_until(clock.now_ns() + kLockWaitNs, clock);
}

bool FileBytesReader::hold_exclusively_until(std::int64_t deadline_ns, const WaitClock& clock) const {
  // The game's own instances hold a file for a few microseconds; another
  // program may hold it for ever, and the reader then goes on without. The
  // wait is measured, not counted in tries: a sleep and a try take longer
  // than asked. The last sleep ends early enough for a late wake-up and one
  // more try to stay within the bound.
  constexpr std::int64_t kPause = 1000000, kWakeUpSlack = 200000;
  if (fd_ < 0) return false;
  const std::int64_t deadline = deadline_ns - kWakeUpSlack;
  for (;;) {
    if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) return true;
    if (errno != EWOULDBLOCK && errno != EINTR) return false;
    const std::int64_t left = deadline - clock.now_ns();
    if (left <= 0) return false;
    clock.sleep_ns(left < kPause ? left : kPause);
  }
}

std::optional<FileStamp> FileBytesReader::stamp() const { return stat_open_file(fd_); }

std::optional<std::size_t> FileBytesReader::read_at(std::uint64_t offset, char* out,
                                                    std::size_t length) const {
  std::size_t done = 0;
  while (done < length) {
    const ssize_t got = ::pread(fd_, out + done, length - done, static_cast<off_t>(offset + done));
    if (got < 0) {
      if (errno == EINTR) continue;
      return std::nullopt;
    }
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
  }
  return done;
}

}  // namespace rowstack::platform
