#pragma once
// Text files in the game's folder, opened for writing by number as the game
// numbers them. Every operation reports failure as a result and never throws:
// the game decides what a failure means. Files are read through
// platform/file_bytes.h.
//
// Files are plain bytes: lines are written with CR LF on every platform.
//
// Only regular files are opened: a pipe, a device or a folder of that name
// cannot block the game, and counts as a file that cannot be opened. What is
// written between an open and its close goes out in a single write() at the
// close, so that a run of lines appended by one program is never interleaved
// with another program's.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/file_bytes.h"

namespace rowstack::platform {

enum class FileMode { output, append };

// What became of the bytes written to a file between its open and close.
struct WriteOutcome {
  int error = 0;            // 0 when all went out, else an errno value
  std::size_t wanted = 0;   // bytes given to print_to_file
  std::size_t written = 0;  // bytes the file took
  // In append mode, when the close was asked to find it, where the file
  // ended right after those bytes (0 when none went out): the place they
  // took, whoever else appends meanwhile.
  std::uint64_t ends_at = 0;
};

// The error code given for bytes written to a file that another program
// replaced (or removed) meanwhile: they went to a file that no name holds.
inline constexpr int kReplacedMeanwhile = -2;

// What the player counts a file's losses in, one and many: "line" and
// "lines", "record" and "records".
struct UnsavedUnit {
  std::string_view one;
  std::string_view many;
};

// The reason shown for an error code ("Not a regular file" for
// kNotRegularFile).
std::string file_error_text(int error);

class FileTable {
 public:
  explicit FileTable(std::filesystem::path folder);
  ~FileTable();
  FileTable(const FileTable&) = delete;
  FileTable& operator=(const FileTable&) = delete;

  const std::filesystem::path& folder() const { return folder_; }

  // Opens `name` (relative to the folder) under `number`. Output creates or
  // empties the file; append creates a missing file and writes at its end.
  // Fails on a number already open, anything but a regular file, a bad name
  // or a refused access; the reason is then kept for open_error().
  bool open_file(std::string_view name, FileMode mode, int number);
  // Why the last open_file failed (an errno value or kNotRegularFile).
  int open_error() const { return open_error_; }
  // Closes one file, writing what was printed to it; false when those bytes
  // could not all be stored, or when the number is not open (nothing is then
  // closed). `outcome`, when given, receives how many were stored (none for
  // a number not open), and with `find_end` where they end in an appended
  // file (one more call to the system).
  bool close_file(int number, WriteOutcome* outcome = nullptr, bool find_end = false);
  void close_all();
  // The stamp of the file open under `number`, by the open file itself, not
  // by its name; nothing when the number is not open.
  std::optional<FileStamp> stamp_of(int number) const;
  // Adds the text's bytes, then one blank when trailing_blank is 1, then
  // CR LF when end_line is 1, to what the close writes. False when the number
  // is not open.
  bool print_to_file(int number, std::string_view text, int trailing_blank, int end_line);
  // Counts `lost` items meant for `name` as not saved, `error` being why (as
  // open_error or a write outcome). The first loss of a name in a series is
  // told at once in one line on standard error, so that the player learns of
  // it while playing: "rowstack: NAME: REASON: LINES of this series not saved
  // from here on". Later losses are only counted, so that a full disk is not
  // a line a move.
  void tell_unsaved(std::string_view name, int error, std::size_t lost, const UnsavedUnit& unit);
  // One line on standard error for each name that lost anything since the
  // series began, in the order of their first losses, with all it lost:
  // "rowstack: NAME: N LINES not saved in this series". Then a new series
  // begins: the next loss is told at once again.
  void tell_unsaved_totals();
  // A new series begins without a word of the losses counted so far.
  void forget_notices() { unsaved_.clear(); }

 private:
  struct OpenFile;
  const std::filesystem::path* resolve(std::string_view name) const;
  // The file open under `number`; nothing when none is.
  OpenFile* open_under(int number) const;

  // What a name lost in the series so far.
  struct Unsaved {
    std::string name;
    std::size_t lost = 0;
    std::string one;
    std::string many;
  };

  std::filesystem::path folder_;
  // The names joined to the folder so far, each with its path.
  mutable std::vector<std::pair<std::string, std::filesystem::path>> resolved_;
  // Every number ever opened, with its file or, once closed, the object that
  // the number's next open takes up again.
  std::map<int, std::unique_ptr<OpenFile>> open_;
  int open_error_ = 0;
  std::vector<Unsaved> unsaved_;
};

}  // namespace rowstack::platform
