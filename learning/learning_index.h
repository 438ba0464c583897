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
#include "platform/file_bytes.h"
#include "learning/learning_record.h"
#include "learning/zeroed_array.h"

namespace rowstack {

// The 42 marks of a board packed two bits a cell; boards holding anything
// but blanks, "X" and "O" have no key (no game board is such).
struct BoardKey {
  std::uint64_t x_cells = 0;
  std::uint64_t o_cells = 0;
  bool operator==(const BoardKey&) const = default;
};
std::optional<BoardKey> board_key(std::string_view board);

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
  std::size_t boards() const { return used_; }

  // How many bytes a read takes at a time (tests make it small).
  void set_chunk_size(std::size_t bytes) { chunk_size_ = bytes < 1 ? 1 : bytes; }

 private:
  // A board and its first entry; all zero when unused.
  struct Slot {
    std::uint64_t low;   // x cells, and the low 22 bits of the o cells
    std::uint64_t high;  // the other 20 bits of the o cells, first entry + 1
  };
  // A record read but not yet put in: its slot is fetched meanwhile.
  struct Waiting {
    std::uint64_t low;
    std::uint64_t high20;
    std::uint64_t hash;
    std::int64_t weight;
    int cell;
  };
  static constexpr std::size_t kWaiting = 16;
  // A record set aside while a whole file is read.
  struct Staged {
    std::uint64_t low;
    std::uint64_t high;  // the 20 bits of the o cells, the cell above them
    std::int64_t weight;
  };
  static constexpr int kPartBits = 8;
  static constexpr std::size_t kParts = std::size_t{1} << kPartBits;
  struct Entry {
    std::uint64_t sum;
    std::uint32_t next;
    std::uint8_t cell;
  };

  bool bring_up_to_date(const std::filesystem::path& path, const platform::FileStamp& seen,
                        const std::optional<BoardKey>& board);
  void take_stamp(const std::filesystem::path& path, const platform::FileStamp& stamp, std::int64_t taken_ns);
  bool build_whole(const platform::FileBytesReader& reader, const platform::FileStamp& now);
  bool build_one_board(const platform::FileBytesReader& reader, const platform::FileStamp& now, const BoardKey& board);
  bool read_range(const platform::FileBytesReader& reader, std::uint64_t from, std::uint64_t to);
  void take_line(std::string_view line);
  void put(const BoardKey& key, int cell, std::int64_t weight);
  void put_staged();
  void queue(const BoardKey& key, int cell, std::int64_t weight);
  void insert(const Waiting& record);
  void drain();
  std::uint32_t add_entry(std::int64_t weight, std::uint32_t next, int cell);
  void grow();
  const Slot* find(const BoardKey& key) const;

  ZeroedArray<Slot> slots_;
  std::size_t used_ = 0;
  ZeroedArray<Entry> entries_;
  std::size_t entries_used_ = 0;
  Waiting waiting_[kWaiting];
  std::size_t waiting_count_ = 0;
  ZeroedArray<Staged> staged_;
  std::size_t staged_room_ = 0;
  std::vector<std::size_t> staged_count_;
  std::uint64_t count_sum_ = 0;
  std::string last_line_;
  std::string_view pending_last_;
  bool has_last_ = false;

  // Set when the index holds only this board's sums (in one_sums_).
  std::optional<BoardKey> one_board_;
  MoveScoreTable one_sums_{};

  bool valid_ = false;
  platform::FileStamp stamp_;  // the file as indexed
  bool settled_ = false;       // whether stamp_ shows every later change
  std::optional<platform::FileStamp> trusted_;  // the file after the game's own appends
  std::optional<platform::FileStamp> append_from_;
  std::size_t chunk_size_ = std::size_t{1} << 20;
};

// Every learning file's index, owned by the game: one per file path.
class LearningCache {
 public:
  LearningFileIndex& for_file(const std::filesystem::path& path);

 private:
  struct Named {
    std::filesystem::path path;
    LearningFileIndex index;
  };
  Named files_[2];
  int next_ = 0;
};

}  // namespace rowstack
