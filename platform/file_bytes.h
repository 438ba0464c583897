#pragma once
// Raw read access to a file's bytes, for readers that keep an index of a file
// in memory: which file it is and how far it reaches (its stamp), whether that
// stamp can be trusted to show the next change, and a range of its bytes.
// Reads only; every failure is a result.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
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
};

// The stamp of the regular file at `path`, by one stat of the path; nothing
// when it is missing, cannot be reached or is no regular file.
std::optional<FileStamp> stat_file(const std::filesystem::path& path);

// The same for a file open as the descriptor `fd`.
std::optional<FileStamp> stat_open_file(int fd);

// The time of day now in nanoseconds, on the clock that file times follow.
std::int64_t wall_clock_ns();

// Until when, on the clock that file times follow, a stamp shows every later
// change of its file: the kernel stamps every change with its own clock's
// time, so a later change cannot carry a time that lay more than the racy
// margin (see change_times.h) before the stamp was taken at `taken_ns`, nor
// one that still lies more than the margin ahead of the clock (a time set
// ahead by a program, or left ahead by a clock set back). Each of the two
// times that could be carried must be one or the other: kTrustedForever when
// both lay before, else the clock time at which the first one ahead comes
// within the margin; kNotTrusted when either lies within the margin of
// `taken_ns`, since a second change could carry the very same times and size.
// Times ahead are trusted only where this clock stamps the file's changes
// (`this_clock`): another machine's clock may run ahead of this one.
inline constexpr std::int64_t kTrustedForever = INT64_MAX;
inline constexpr std::int64_t kNotTrusted = INT64_MIN;
constexpr std::int64_t trusted_until_ns(std::int64_t modified_ns, std::int64_t changed_ns,
                                        std::int64_t taken_ns, std::int64_t margin_ns,
                                        bool this_clock = true) {
  std::int64_t until = kTrustedForever;
  for (const std::int64_t time : {modified_ns, changed_ns}) {
    if (time < taken_ns - margin_ns) continue;
    if (!this_clock || time - margin_ns <= taken_ns) return kNotTrusted;
    until = time - margin_ns < until ? time - margin_ns : until;
  }
  return until;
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
  // Why the file could not be opened (as open_regular gives it), else 0.
  int open_error() const { return open_error_; }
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
  int open_error_ = 0;
};

}  // namespace rowstack::platform
