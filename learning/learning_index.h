#pragma once
// An in-memory index of one learning file: for every board, the sum of the
// weights of its records per cell, with the sum of all count fields and the
// last whole record. It is checked against the file's stamp before every use
// and brought up to date: the game's own appends, stamped under the file's
// lock, are read on from where the index ends, and any other change to the
// file has it rebuilt from the start, so that it gives what reading the file
// as it is now would give.
// A stamp is trusted only while no later change can carry it (see
// platform::trusted_until_ns): the kernel stamps every change with its
// clock's time, so the stamp must have been taken more than the racy margin
// (see platform/change_times.h) after each of the file's two times, or the
// time must still lie more than the margin ahead of the clock. A file whose
// times lie ahead (set ahead by a program, or a clock set back) is thus read
// once and trusted until the clock comes near them; it is then read again
// as after any change. Only where this kernel stamps the file's changes: on
// a network filesystem or FUSE another machine's clock may run ahead, and
// times ahead are not trusted there. A stamp taken within the margin is not
// trusted, and the file is read again at the next use.
// Stamps cannot tell apart the game's append and a change that shares its
// stamp: one by a program that ignores the lock, made during the append, or,
// where times are coarse, one of the same size made within a tick after; nor
// a change made after the clock was set back to within the margin of the
// file's times.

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
#include "learning/unconfirmed_records.h"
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

// What the index asks of the system about file times. Tests and benchmarks
// replace it to act out a filesystem whose times are coarse.
class StampTimes {
 public:
  virtual ~StampTimes() = default;
  // The time now, on the clock that file times follow.
  virtual std::int64_t now_ns() const;
  // How the file at `path` is stamped: how long after its last change a
  // stamp of it must be taken to show every later change, and whether the
  // clock that now_ns reads stamps its changes, so that its times ahead of
  // that clock can be trusted.
  struct FileClock {
    std::int64_t margin_ns = 0;
    bool this_clock = false;
  };
  virtual FileClock file_clock(const std::filesystem::path& path, const platform::FileStamp& stamp) const;
  // A stamp as the filesystem gives it: the system's own unchanged.
  virtual platform::FileStamp stamped(const platform::FileStamp& stamp) const { return stamp; }
};
const StampTimes& system_stamp_times();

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
  // The last whole record of the file, if any; its texts point into the
  // index, valid until it changes.
  std::optional<LearningRecord> last_record() const;

  // The game's own append of `written` bytes (all it asked when `complete`),
  // told while the file's lock is still held, with the stamps of the locked
  // file just before and just after the write. The append is trusted only
  // when the file was before as the index last saw it, is the same file after
  // and grew by exactly what was written; else the next refresh finds a stamp
  // it does not know and reads the file anew. An append made without the
  // lock has no stamps and is not trusted. A trusted append is read on from
  // the old end while the index's stamp is trusted; if it is not, the file
  // is read again, but that reading's trust goes by the last change of
  // others alone.
  void appended(const std::optional<platform::FileStamp>& before, const std::optional<platform::FileStamp>& after,
                std::uint64_t written, bool complete);

  void clear();
  std::size_t boards() const { return table_.boards(); }
  // The game's appends to the file that went out without its lock and are
  // yet to be found in it; what the index holds of the file's records and
  // its clearing leave them alone.
  UnconfirmedRecords& unconfirmed() { return unconfirmed_; }
  // The bytes the index holds in memory.
  std::size_t bytes() const { return table_.bytes(); }

  // How many bytes a read takes at a time, and how many threads may build
  // the whole index at once (tests change both).
  void set_chunk_size(std::size_t bytes) { chunk_size_ = bytes < 1 ? 1 : bytes; }
  void set_threads(unsigned threads) { threads_ = threads < 1 ? 1 : threads; }
  // The file times the index goes by (the system's unless a test says).
  void set_stamp_times(const StampTimes& times) {
    times_ = &times;
    margin_device_.reset();
    clear();
  }
  // How many times the file has been read from its start, whole or for one
  // board.
  std::uint64_t readings() const { return readings_; }
  // Changes with every refresh that finds the index not up to date, and
  // every clear: while it stays, so do the index's answers, and a lookup of
  // the same board may use its last answer again.
  std::uint64_t state() const { return state_; }

 private:
  bool bring_up_to_date(const std::filesystem::path& path, const platform::FileStamp& seen,
                        const std::optional<BoardKey>& board);
  void take_stamp(const std::filesystem::path& path, const platform::FileStamp& stamp, std::int64_t taken_ns,
                  bool on_own_appends);
  // The racy margin of the file's filesystem; also learns whether this
  // clock stamps its changes (this_clock_), from one look at its mount.
  std::int64_t margin_for(const std::filesystem::path& path, const platform::FileStamp& stamp);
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

  // Whether stamp_ still shows every later change, on the clock now.
  bool stamp_trusted() const {
    return trusted_until_ns_ == platform::kTrustedForever ||
           (trusted_until_ns_ != platform::kNotTrusted && times_->now_ns() < trusted_until_ns_);
  }

  bool valid_ = false;
  platform::FileStamp stamp_;  // the file as indexed
  // Until when stamp_ shows every later change (platform::trusted_until_ns).
  std::int64_t trusted_until_ns_ = platform::kNotTrusted;
  std::optional<platform::FileStamp> trusted_;  // the file after the game's own appends
  // The file's times at the last change not the game's own.
  std::int64_t others_modified_ns_ = 0;
  std::int64_t others_changed_ns_ = 0;
  std::size_t chunk_size_ = std::size_t{1} << 20;
  unsigned threads_ = 0;  // 0: as many as the machine has, up to 8
  const StampTimes* times_ = &system_stamp_times();
  std::uint64_t readings_ = 0;
  std::uint64_t state_ = 0;
  // The racy margin of the filesystem last asked about, by its device: the
  // mount table is read once per filesystem, not on every reading.
  std::optional<std::uint64_t> margin_device_;
  std::int64_t margin_ns_ = 0;
  bool this_clock_ = false;
  UnconfirmedRecords unconfirmed_;
};

// A side's learned weights on a board, with what they were read from: a
// lookup that finds the same index, unchanged, for the same board uses them
// again.
// Where the cache keeps a file, remembered by a caller that asks for the
// same file again and again: its slot, and how many slots had been taken
// then (the slot serves for as long as no other file takes one).
struct LearningFileSlot {
  int slot = -1;
  std::uint64_t slots_taken = 0;
};

struct LearnedWeights {
  MoveScoreTable sums{};
  const LearningFileIndex* index = nullptr;
  std::uint64_t index_state = 0;
  Board board{};
  LearningFileSlot file;  // the side's learning file in the cache
};

// Every learning file's index, one per file path, and each side's last
// learned weights: made by learning_cache_of and held by the Game.
class LearningCache {
 public:
  LearningFileIndex& for_file(const std::filesystem::path& path);
  // The index of the file at `path` when the cache holds one, else null.
  LearningFileIndex* find(const std::filesystem::path& path);
  // The file times every index of the cache goes by.
  void set_stamp_times(const StampTimes& times);

  // The path and the index of the file `name` in `folder`; the path is made
  // once, not on every lookup.
  struct File {
    const std::filesystem::path& path;
    LearningFileIndex& index;
  };
  File file_in(const std::filesystem::path& folder, std::string_view name);
  // The same, first trying the slot that `where` remembers (and updating it).
  File file_in(const std::filesystem::path& folder, std::string_view name, LearningFileSlot& where);

  LearnedWeights& learned(Side side) { return learned_[side]; }
  const LearnedWeights& learned(Side side) const { return learned_[side]; }

 private:
  struct Named {
    std::filesystem::path path;
    LearningFileIndex index;
  };
  Named& take_slot(const std::filesystem::path& path);
  Named files_[2];
  int next_ = 0;
  std::uint64_t slots_taken_ = 0;
  PerSide<LearnedWeights> learned_{};
};

}  // namespace rowstack
