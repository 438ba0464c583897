#pragma once
// Raw read access to a file's bytes, for readers that keep an index of a file
// in memory: which file it is and how far it reaches (its stamp), whether that
// stamp can be trusted to show the next change, and a range of its bytes.
// Reads only; every failure is a result.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace rowstack::platform {

// What identifies one state of a file: the file itself (device and inode),
// its size and its two change times. Any write or replacement changes it.
struct FileStamp {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::uint64_t size = 0;
  std::int64_t modified_ns = 0;
  std::int64_t changed_ns = 0;
  bool operator==(const FileStamp&) const = default;
  bool same_file(const FileStamp& other) const { return device == other.device && inode == other.inode; }
  // The time of the file's last change, of its content or of its metadata.
  constexpr std::int64_t last_change_ns() const { return modified_ns > changed_ns ? modified_ns : changed_ns; }
};

// The stamp of the regular file at `path`, by one stat of the path; nothing
// when it is missing, cannot be reached or is no regular file.
std::optional<FileStamp> stat_file(const std::filesystem::path& path);

// The same for a file open as the descriptor `fd`.
std::optional<FileStamp> stat_open_file(int fd);

// The time of day now in nanoseconds, on the clock that file times follow.
std::int64_t wall_clock_ns();

// Whether a stamp taken at `taken_ns` tells every later change made after a
// change at `last_change_ns`: only when that change lies more than the racy
// margin (see change_times.h) before it. A change made within that time of
// the stamp could carry the very same times and size, so a stamp that is not
// settled proves nothing and the file must be read again.
constexpr bool change_settled(std::int64_t last_change_ns, std::int64_t taken_ns, std::int64_t margin_ns) {
  return last_change_ns < taken_ns - margin_ns;
}

// The clock that a wait for a file's lock is measured on (monotonic), and its
// sleep: tests give one whose time passes only when it sleeps.
class WaitClock {
 public:
  virtual ~WaitClock() = default;
  virtual std::int64_t now_ns() const;
  virtual void sleep_ns(std::int64_t ns) const;
};
const WaitClock& steady_wait_clock();

// The longest a reader waits for another program's lock on a file.
inline constexpr std::int64_t kLockWaitNs = 20000000;

// The error code given for a name that is there but is no regular file.
inline constexpr int kNotRegularFile = -1;

// Opens `path` with `flags` without blocking (a pipe with no writer, a device
// that never answers) and keeps it only when it is a regular file: the
// descriptor, or -1 with the reason (an errno value or kNotRegularFile) in
// `error`.
int open_regular(const std::filesystem::path& path, int flags, int& error);

// A file opened for reading its bytes; closed when it goes out of scope.
class FileBytesReader {
 public:
  explicit FileBytesReader(const std::filesystem::path& path);
  ~FileBytesReader();
  FileBytesReader(const FileBytesReader&) = delete;
  FileBytesReader& operator=(const FileBytesReader&) = delete;

  bool is_open() const { return fd_ >= 0; }
  // Waits until no other program holding the file this way holds it, and
  // keeps it until the reader is gone (an advisory lock: only programs that
  // ask for it wait). False when it could not be had within kLockWaitNs on
  // `clock`, the tries included.
  bool hold_exclusively(const WaitClock& clock = steady_wait_clock()) const;
  // The same with the wait's end given: one try at least, however late.
  bool hold_exclusively_until(std::int64_t deadline_ns, const WaitClock& clock) const;
  // The stamp of the open file; nothing when it cannot be taken or the
  // name is not a plain file.
  std::optional<FileStamp> stamp() const;
  // Reads up to `length` bytes from `offset` into `out`; the number read
  // (short only at the end of the file), or nothing on a read error.
  std::optional<std::size_t> read_at(std::uint64_t offset, char* out, std::size_t length) const;

 private:
  int fd_ = -1;
};

}  // namespace rowstack::platform
