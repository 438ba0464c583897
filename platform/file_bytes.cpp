#include "platform/file_bytes.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/utsname.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <ctime>

namespace rowstack::platform {

namespace {

std::int64_t nanoseconds(const struct timespec& t) {
  return static_cast<std::int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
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

// Linux from 6.13 gives a file changed after a look at its times a fine time
// of its own on these filesystems, so that no two such changes share a time.
bool kernel_gives_fine_change_times() {
  struct utsname name {};
  int major = 0, minor = 0;
  if (::uname(&name) != 0 || std::sscanf(name.release, "%d.%d", &major, &minor) != 2) return false;
  return major > 6 || (major == 6 && minor >= 13);
}

bool fine_change_times(const std::filesystem::path& path) {
  // The kernel does not change under a running program: asked once.
  static const bool fine_kernel = kernel_gives_fine_change_times();
  if (!fine_kernel) return false;
  struct statfs fs {};
  if (::statfs(path.c_str(), &fs) != 0) return false;
  constexpr long kExt4 = 0xEF53, kXfs = 0x58465342, kBtrfs = 0x9123683E, kTmpfs = 0x01021994;
  const long type = static_cast<long>(fs.f_type);
  return type == kExt4 || type == kXfs || type == kBtrfs || type == kTmpfs;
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
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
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

std::int64_t wall_clock_ns() {
  struct timespec now {};
  ::clock_gettime(CLOCK_REALTIME, &now);
  return nanoseconds(now);
}

std::int64_t change_time_resolution_ns(const std::filesystem::path& path, const FileStamp& stamp) {
  if (stamp.modified_ns % 1000000000 == 0 && stamp.changed_ns % 1000000000 == 0) return 2000000000;
  if (fine_change_times(path)) return 0;
  struct timespec tick {};
  if (::clock_getres(CLOCK_REALTIME_COARSE, &tick) != 0) return 2000000000;
  return nanoseconds(tick) < 1000000 ? 1000000 : nanoseconds(tick);
}

FileBytesReader::FileBytesReader(const std::filesystem::path& path) {
  // A pipe or a device in the file's place reads as a file that cannot be
  // opened.
  int error = 0;
  fd_ = open_regular(path, O_RDONLY, error);
}

FileBytesReader::~FileBytesReader() {
  if (fd_ >= 0) ::close(fd_);
}

bool FileBytesReader::hold_exclusively() const {
  // The game's own instances hold a file for a few microseconds; another
  // program may hold it for ever, and after 20 ms the reader goes on without.
  for (int tries = 0; fd_ >= 0 && tries < 20; ++tries) {
    if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) return true;
    if (errno != EWOULDBLOCK && errno != EINTR) return false;
    ::usleep(1000);
  }
  return false;
}

std::optional<FileStamp> FileBytesReader::stamp() const {
  struct stat st {};
  if (fd_ < 0 || ::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  return stamp_of(st);
}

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
