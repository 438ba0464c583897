#pragma once
// Text files in the game's folder, opened by number as the game numbers them
// (1 for writing, 2 for reading). Every operation reports failure as a result
// and never throws: the game decides what a failure means.
//
// Files are plain bytes in both directions: lines are written with CR LF on
// every platform, and a reader accepts CR LF, LF CR, a lone CR or a lone LF as
// one line end; a byte 26 ends a file wherever it stands.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace rowstack::platform {

enum class FileMode { input, output, append };

// The longest text field a read keeps; the bytes beyond it are read over and
// dropped, so that a file without line ends cannot fill the memory.
inline constexpr std::size_t kMaxFieldBytes = std::size_t{1} << 20;

class FileTable {
 public:
  explicit FileTable(std::filesystem::path folder);
  ~FileTable();
  FileTable(const FileTable&) = delete;
  FileTable& operator=(const FileTable&) = delete;

  const std::filesystem::path& folder() const { return folder_; }

  // Opens `name` (relative to the folder) under `number`. Input needs an
  // existing file; output creates or empties it; append creates a missing file
  // and writes at its end. Fails on a number already open, a missing file for
  // input, a folder, a bad name or a refused access.
  bool open_file(std::string_view name, FileMode mode, int number);
  // Closes one file (nothing happens when the number is not open); false when
  // the last written bytes could not be stored.
  bool close_file(int number);
  void close_all();
  // Writes the text's bytes, then one blank when trailing_blank is 1, then
  // CR LF when end_line is 1. False when the number is not open for writing or
  // the write fails.
  bool print_to_file(int number, std::string_view text, int trailing_blank, int end_line);
  // The next comma-separated text field: a quoted field keeps every byte up to
  // the closing quote, an unquoted one loses its trailing blanks and tabs.
  // Nothing when the read fails (nothing left, or not open for input).
  std::optional<std::string> input_string_from_file(int number);
  // The next integer field (optional sign and decimal digits, empty reads as
  // 0). Nothing when the read fails: nothing left, not open for input, or a
  // value out of the signed 64-bit range.
  std::optional<std::int64_t> input_int64_from_file(int number);
  // -1 when nothing is left to read (or the number is not open for input),
  // else 0: the game's own truth values.
  int end_of_file(int number);
  // -1 when `name` is an existing file that is not a folder, else 0.
  int file_exists(std::string_view name) const;

 private:
  struct OpenFile;
  std::optional<std::filesystem::path> resolve(std::string_view name) const;
  OpenFile* input_file(int number);

  std::filesystem::path folder_;
  std::map<int, std::unique_ptr<OpenFile>> open_;
};

}  // namespace rowstack::platform
