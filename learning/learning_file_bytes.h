#pragma once
// Raw access to a learning file's bytes for the in-memory index: which file
// it is and how far it reaches (its stamp), a range of its bytes, and whether
// it ends with a line end. Reads only; every failure is a result.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace rowstack {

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

// A learning file opened for reading; closed when it goes out of scope.
class LearningFileReader {
 public:
  explicit LearningFileReader(const std::filesystem::path& path);
  ~LearningFileReader();
  LearningFileReader(const LearningFileReader&) = delete;
  LearningFileReader& operator=(const LearningFileReader&) = delete;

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

// True when the file is missing or empty, or its last byte ends a line: a new
// record may then start right at its end.
bool learning_file_ends_a_line(const std::filesystem::path& path);

}  // namespace rowstack
