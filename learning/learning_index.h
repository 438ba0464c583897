#pragma once
// An in-memory index of one learning file: for every board, the sum of the
// weights of its records per cell, with the sum of all count fields and the
// last whole record. It is checked against the file's stamp before every use
// and brought up to date: the game's own appends are read on from where the
// index ends, and any other change to the file has it rebuilt from the start,
// so that it always gives what reading the file as it is now would give. A
// stamp taken so soon after a change that a second change could carry the
// same one is not trusted: the file is read again at the next use.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "board/game_state.h"
#include "learning/board_table.h"
#include "learning/learning_record.h"
#include "platform/file_bytes.h"

namespace rowstack {

// Receives the non-empty lines of a learning file in order; `chunk_done`
// comes before the bytes of the lines handed so far are reused.
struct LineSink {
  virtual ~LineSink() = default;
  virtual void line(std::string_view text) const = 0;
  virtual void chunk_done() const {}
};

// Hands every non-empty line of the bytes [from, to) of an open file to
// `sink`, reading `chunk_size` bytes at a time; a line longer than any record
// is passed over. False on a read error or when the file is shorter than `to`.
bool read_learning_lines(const platform::FileBytesReader& reader, std::uint64_t from, std::uint64_t to,
                         std::size_t chunk_size, const LineSink& sink);

// Reads the file at `path` line by line and hands every whole record to
// `take`; false when the file cannot be read.
bool read_learning_records(const std::filesystem::path& path, std::size_t chunk_size,
                           const std::function<void(const LearningRecord&)>& take);

class LearningFileIndex {
 public:
  // Brings the index up to date with the file at `path`, for a lookup of
  // `board` or, without one, for everything. Until another board is asked
  // for, the index holds that one board's answer alone, found by a fast
  // search of the file. False (and an empty index) when the file cannot be
  // read or the index finds no memory.
  // `now` is the file's stamp as a stat of the path gave it just before.
  bool refresh(const std::filesystem::path& path, const platform::FileStamp& now,
               std::optional<BoardKey> board = std::nullopt);
  // The same after a stat of its own.
  bool refresh(const std::filesystem::path& path, std::optional<BoardKey> board = std::nullopt);

  // Adds to `scores` the weights of the records whose board is `key` (the
  // board of the last refresh, if it named one), in two's-complement
  // wrap-around.
  void add_weights(const BoardKey& key, MoveScoreTable& scores) const;
  // The sum of the count fields of all whole records, wrapping like the
  // weights; valid after a refresh for everything.
  std::int64_t count_total() const { return static_cast<std::int64_t>(count_sum_); }
  // The last whole record of the file, if any.
  std::optional<LearningRecord> last_record() const;

  // The game's own append: called around it so that the next refresh reads
  // only the new lines. `growth` is the number of bytes written.
  void before_append(const std::filesystem::path& path);
  void after_append(const std::filesystem::path& path, std::uint64_t growth, bool complete);

  void clear();
  std::size_t boards() const { return table_.boards(); }
  // The bytes the index holds in memory.
  std::size_t bytes() const { return table_.bytes(); }

  // How many bytes a read takes at a time, and how many threads may build
  // the whole index at once (tests change both).
  void set_chunk_size(std::size_t bytes) { chunk_size_ = bytes < 1 ? 1 : bytes; }
  void set_threads(unsigned threads) { threads_ = threads < 1 ? 1 : threads; }

 private:
  bool bring_up_to_date(const std::filesystem::path& path, const platform::FileStamp& seen,
                        const std::optional<BoardKey>& board);
  void take_stamp(const std::filesystem::path& path, const platform::FileStamp& stamp, std::int64_t taken_ns);
  bool build_whole(const platform::FileBytesReader& reader, const platform::FileStamp& now);
  bool build_one_board(const platform::FileBytesReader& reader, const platform::FileStamp& now,
                       const BoardKey& board);
  bool read_range(const platform::FileBytesReader& reader, std::uint64_t from, std::uint64_t to);
  void take_line(std::string_view line);

  BoardTable table_;
  std::uint64_t count_sum_ = 0;
  std::string last_line_;
  std::string_view pending_last_;
  bool has_last_ = false;

  // Set when the index holds only this board's sums (in one_sums_).
  std::optional<BoardKey> one_board_;
  MoveScoreTable one_sums_{};

  bool valid_ = false;
  platform::FileStamp stamp_;                   // the file as indexed
  bool settled_ = false;                        // whether stamp_ shows every later change
  std::optional<platform::FileStamp> trusted_;  // the file after the game's own appends
  std::optional<platform::FileStamp> append_from_;
  std::size_t chunk_size_ = std::size_t{1} << 20;
  unsigned threads_ = 0;  // 0: as many as the machine has, up to 8
};

// Every learning file's index, one per file path: made by learning_cache_of
// and held by the Game.
class LearningCache {
 public:
  LearningFileIndex& for_file(const std::filesystem::path& path);

  // The path and the index of the file `name` in `folder`; the path is made
  // once, not on every lookup.
  struct File {
    const std::filesystem::path& path;
    LearningFileIndex& index;
  };
  File file_in(const std::filesystem::path& folder, std::string_view name);

 private:
  struct Named {
    std::filesystem::path path;
    LearningFileIndex index;
  };
  Named& take_slot(const std::filesystem::path& path);
  Named files_[2];
  int next_ = 0;
};

}  // namespace rowstack
