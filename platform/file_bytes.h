#pragma once
// Raw read access to a file's bytes, for readers that keep an index of a file
// in memory: which file it is and how far it reaches (its stamp), and a range
// of its bytes. Reads only; every failure is a result.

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
  bool same_file(const FileStamp& other) const {
    return device == other.device && inode == other.inode;
  }
};

// A file opened for reading its bytes; closed when it goes out of scope.
class FileBytesReader {
 public:
  explicit FileBytesReader(const std::filesystem::path& path);
  ~FileBytesReader();
  FileBytesReader(const FileBytesReader&) = delete;
  FileBytesReader& operator=(const FileBytesReader&) = delete;

  bool is_open() const { return fd_ >= 0; }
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
