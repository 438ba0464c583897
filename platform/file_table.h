#pragma once
// Text files in the game's folder, opened by number as the game numbers them
// (1 for writing, 2 for reading). Every operation reports failure as a result
// and never throws: the game decides what a failure means.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace rowstack::platform {

enum class FileMode { input, output, append };

class FileTable {
 public:
  explicit FileTable(std::filesystem::path folder);
  ~FileTable();
  FileTable(const FileTable&) = delete;
  FileTable& operator=(const FileTable&) = delete;

  const std::filesystem::path& folder() const { return folder_; }

  bool open_file(std::string_view name, FileMode mode, int number);
  void close_file(int number);
  void close_all();
  bool print_to_file(int number, std::string_view text, int trailing_blank, int end_line);
  // The next field; nothing when the read fails (past the end, not open for
  // input, or an integer out of the signed 64-bit range).
  std::optional<std::string> input_string_from_file(int number);
  std::optional<std::int64_t> input_int64_from_file(int number);
  // -1 when nothing is left to read, else 0 (the game's own convention).
  int end_of_file(int number);
  int file_exists(std::string_view name) const;

 private:
  struct OpenFile;
  std::filesystem::path folder_;
  std::map<int, std::unique_ptr<OpenFile>> open_;
};

}  // namespace rowstack::platform
