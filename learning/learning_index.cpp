#include "learning/learning_index.h"

#include "learning/learning_board_scan.h"
#include "learning/learning_chunks.h"
#include "platform/change_times.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

namespace rowstack {

namespace {

// From this size on, even the first lookup indexes the whole file.
constexpr std::uint64_t kWholeAtOnceBytes = std::uint64_t{8} << 20;

// Whether `path` is `folder / name`, told without building that path: the
// lookup asks on every move.
bool is_joined(const std::string& path, const std::string& folder, std::string_view name) {
  // The name first: the game's two files share their folder.
  const bool separated = !folder.empty() && folder.back() != '/';
  if (path.size() != folder.size() + (separated ? 1 : 0) + name.size() || !std::string_view(path).ends_with(name)) {
    return false;
  }
  if (separated && path[folder.size()] != '/') return false;
  return std::string_view(path).starts_with(folder);
}

}  // namespace

std::int64_t StampTimes::now_ns() const { return platform::wall_clock_ns(); }

StampTimes::FileClock StampTimes::file_clock(const std::filesystem::path& path,
                                             const platform::FileStamp& stamp) const {
  const platform::FileTimes times = platform::file_times_at(path, stamp);
  return {platform::racy_margin_ns(times.times, platform::coarse_tick_ns()), times.by_this_kernel};
}

const StampTimes& system_stamp_times() {
  static const StampTimes times;
  return times;
}

void LearningCache::set_stamp_times(const StampTimes& times) {
  for (Named& named : files_) named.index.set_stamp_times(times);
}

LearningFileIndex& LearningCache::for_file(const std::filesystem::path& path) {
  LearningFileIndex* held = find(path);
  return held != nullptr ? *held : take_slot(path).index;
}

LearningFileIndex* LearningCache::find(const std::filesystem::path& path) {
  for (Named& named : files_) {
    if (named.path.native() == path.native()) return &named.index;
  }
  return nullptr;
}

LearningCache::File LearningCache::file_in(const std::filesystem::path& folder, std::string_view name) {
  for (Named& named : files_) {
    if (is_joined(named.path.native(), folder.native(), name)) return File{named.path, named.index};
  }
  Named& named = take_slot(folder / std::filesystem::path(std::string(name)));
  return File{named.path, named.index};
}

LearningCache::File LearningCache::file_in(const std::filesystem::path& folder, std::string_view name,
                                           LearningFileSlot& where) {
  if (where.slot < 0 || where.slots_taken != slots_taken_) {
    const File file = file_in(folder, name);
    where.slot = &file.index == &files_[0].index ? 0 : 1;
    where.slots_taken = slots_taken_;
    return file;
  }
  Named& named = files_[where.slot];
  return File{named.path, named.index};
}

LearningCache::Named& LearningCache::take_slot(const std::filesystem::path& path) {
  ++slots_taken_;
  Named& named = files_[next_];
  next_ = 1 - next_;
  named.path = path;
  named.index.clear();
  named.index.unconfirmed() = {};
  return named;
}

void LearningFileIndex::clear() {
  ++state_;
  table_.clear();
  count_sum_ = 0;
  last_line_.clear();
  pending_last_ = {};
  has_last_ = false;
  valid_ = false;
  trusted_until_ns_ = platform::kNotTrusted;
  trusted_.reset();
  one_board_.reset();
  one_sums_.fill(0);
}

namespace {

// Reads one line as the index takes it: false unless it is a whole record,
// whose count is then added to `count` and which goes to `put` when its
// board has a key and its cell a number.
template <typename Put>
bool take_record_line(std::string_view line, std::uint64_t& count, Put&& put) {
  const auto record = parse_learning_record(line);
  if (!record) return false;
  count += static_cast<std::uint64_t>(record->count);
  if (record->board_key && record->cell_index != kNoCell) put(*record);
  return true;
}

}  // namespace

void LearningFileIndex::take_line(std::string_view line) {
  const bool whole = take_record_line(line, count_sum_, [&](const LearningRecord& record) {
    if (one_board_) {
      add_weight_on(record, *one_board_, one_sums_);
    } else {
      table_.add(table_record(*record.board_key, record.cell_index, record.weight));
    }
  });
  if (whole) {
    pending_last_ = line;
    has_last_ = true;
  }
}

bool read_learning_lines(const platform::FileBytesReader& reader, std::uint64_t from, std::uint64_t to,
                         std::size_t chunk_size, const LineSink& sink) {
  return for_each_learning_chunk(reader, from, to, chunk_size,
                                 [&](const char* data, std::size_t start, std::size_t end) {
                                   for (std::size_t line_end; start < end; start = line_end + 1) {
                                     line_end = find_learning_line_end(data, start, end);
                                     if (line_end > start)
                                       sink.line(std::string_view(data + start, line_end - start));
                                   }
                                   sink.chunk_done();
                                 });
}

bool read_learning_records(const std::filesystem::path& path, std::size_t chunk_size,
                           const std::function<void(const LearningRecord&)>& take) {
  platform::FileBytesReader reader(path);
  const auto stamp = reader.is_open() ? reader.stamp() : std::nullopt;
  if (!stamp) return false;
  struct Sink : LineSink {
    const std::function<void(const LearningRecord&)>& take;
    explicit Sink(const std::function<void(const LearningRecord&)>& t) : take(t) {}
    void line(std::string_view text) const override {
      if (const auto record = parse_learning_record(text)) take(*record);
    }
  } sink(take);
  return read_learning_lines(reader, 0, stamp->size, chunk_size, sink);
}

bool LearningFileIndex::read_range(const platform::FileBytesReader& reader, std::uint64_t from,
                                   std::uint64_t to) {
  struct Sink : LineSink {
    LearningFileIndex& index;
    explicit Sink(LearningFileIndex& i) : index(i) {}
    void line(std::string_view text) const override { index.take_line(text); }
    void chunk_done() const override {
      // The last record's line is kept before its buffer is reused.
      if (!index.pending_last_.empty()) {
        index.last_line_.assign(index.pending_last_);
        index.pending_last_ = {};
      }
    }
  } sink(*this);
  const bool ok = read_learning_lines(reader, from, to, chunk_size_, sink);
  sink.chunk_done();
  return ok;
}

bool LearningFileIndex::refresh(const std::filesystem::path& path, std::optional<BoardKey> board) {
  const auto now = platform::stat_file(path);
  if (!now) {
    clear();
    return false;
  }
  return refresh(path, *now, board);
}

bool LearningFileIndex::refresh(const std::filesystem::path& path, const platform::FileStamp& now,
                                std::optional<BoardKey> board) {
  // A one-board index serves only its board; another board, or a count,
  // has the whole file indexed.
  const bool covers = valid_ && (!one_board_ || (board && *board == *one_board_));
  const platform::FileStamp seen = times_->stamped(now);
  if (covers && seen == stamp_ && stamp_trusted()) return true;
  ++state_;
  // Without the memory for the index, or when anything else stops its
  // building (on this thread or a builder's), the caller reads the file
  // through.
  try {
    return bring_up_to_date(path, seen, board);
  } catch (...) {
    clear();
    return false;
  }
}

std::int64_t LearningFileIndex::margin_for(const std::filesystem::path& path, const platform::FileStamp& stamp) {
  if (margin_device_ != stamp.device) {
    const StampTimes::FileClock clock = times_->file_clock(path, stamp);
    margin_ns_ = clock.margin_ns;
    this_clock_ = clock.this_clock;
    margin_device_ = stamp.device;
  }
  return margin_ns_;
}

void LearningFileIndex::take_stamp(const std::filesystem::path& path, const platform::FileStamp& stamp,
                                   std::int64_t taken_ns, bool on_own_appends) {
  // A reading cannot vouch for a change by another program made so near
  // the file's last change that it could share its stamp. The game's own
  // appends, stamped under the lock, are not such a change: a series that
  // appends every few milliseconds must not keep its stamps untrusted.
  if (!on_own_appends) {
    others_modified_ns_ = stamp.modified_ns;
    others_changed_ns_ = stamp.changed_ns;
  }
  stamp_ = stamp;
  const std::int64_t margin = margin_for(path, stamp);
  trusted_until_ns_ =
      platform::trusted_until_ns(others_modified_ns_, others_changed_ns_, taken_ns, margin, this_clock_);
}

bool LearningFileIndex::bring_up_to_date(const std::filesystem::path& path, const platform::FileStamp& seen,
                                         const std::optional<BoardKey>& board) {
  platform::FileBytesReader reader(path);
  const std::int64_t taken = times_->now_ns();
  const auto real = reader.is_open() ? reader.stamp() : std::nullopt;
  if (!real) {
    clear();
    return false;
  }
  const platform::FileStamp now = times_->stamped(*real);
  // Whether the file is what the index read and the game's appends since.
  const bool own_appends = trusted_ && now == *trusted_ && seen == now;
  const bool covers = valid_ && (!one_board_ || (board && *board == *one_board_));
  if (covers && own_appends && stamp_trusted()) {
    // Only the game's own lines were added: read on from the old end. The
    // new stamp is the game's own and stays trusted, however recent.
    const std::uint64_t from = stamp_.size;
    stamp_ = now;
    trusted_.reset();
    if (read_range(reader, from, now.size)) return true;
    clear();
    return false;
  }
  // Nothing known yet, or the same board on a file changed otherwise: the
  // fast search for that board alone. Else the whole file is indexed, and
  // at once for a large file: the next move's board has it indexed anyway,
  // and the threads that index it read it faster than one search does.
  const bool one =
      board && (!valid_ || (one_board_ && *board == *one_board_)) && now.size < kWholeAtOnceBytes;
  clear();
  take_stamp(path, now, taken, own_appends);
  ++readings_;
  if (!(one ? build_one_board(reader, now, *board) : build_whole(reader, now))) {
    clear();
    return false;
  }
  valid_ = true;
  return true;
}

bool LearningFileIndex::build_one_board(const platform::FileBytesReader& reader,
                                        const platform::FileStamp& now, const BoardKey& board) {
  // The board's sums by a search for its text, and the last record from the
  // file's end; appends are then read line by line for that board.
  one_board_ = board;
  if (!scan_learning_board(reader, now.size, board, chunk_size_, one_sums_)) return false;
  const auto last = last_learning_record_line(reader, now.size);
  if (!last) return false;
  last_line_ = *last;
  has_last_ = !last->empty();
  return true;
}

namespace {

// The first place in [from, to) where a line starts (the byte before it ends
// a line), or nothing; reads only up to that place.
std::optional<std::uint64_t> first_line_start(const platform::FileBytesReader& reader, std::uint64_t from,
                                              std::uint64_t to) {
  // A small read finds a line end near the start in a file of records; one
  // that finds none goes on in large reads through the junk.
  std::vector<char> block(4096);
  for (std::uint64_t at = from - 1; at + 1 < to;) {
    const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(block.size(), to - 1 - at));
    const auto got = reader.read_at(at, block.data(), want);
    if (!got || *got == 0) return std::nullopt;
    const std::size_t end = find_learning_line_end(block.data(), 0, *got);
    if (end < *got) return at + end + 1;
    at += *got;
    block.resize(std::size_t{1} << 20);
  }
  return std::nullopt;
}

// One builder thread's records on their way to the table, a small batch per
// part, so that a part is locked once for many records.
class PartBatches {
 public:
  PartBatches(BoardTable& table, std::mutex* locks)
      : table_(table), locks_(locks), records_(kBatch * BoardTable::kParts), counts_(BoardTable::kParts) {}
  void add(const TableRecord& r) {
    const std::size_t part = BoardTable::part_of(r);
    records_[part * kBatch + counts_[part]++] = r;
    if (counts_[part] == kBatch) flush(part);
  }
  void flush_all() {
    for (std::size_t part = 0; part < BoardTable::kParts; ++part) flush(part);
  }

 private:
  static constexpr std::size_t kBatch = 128;
  void flush(std::size_t part) {
    if (counts_[part] == 0) return;
    const std::lock_guard<std::mutex> hold(locks_[part]);
    table_.add_to_part(part, &records_[part * kBatch], counts_[part]);
    counts_[part] = 0;
  }
  BoardTable& table_;
  std::mutex* locks_;
  std::vector<TableRecord> records_;
  std::vector<std::size_t> counts_;
};

}  // namespace

bool LearningFileIndex::build_whole(const platform::FileBytesReader& reader, const platform::FileStamp& now) {
  // The file is cut into one stretch per thread at line starts; each thread
  // reads its stretch and adds its records to the table part by part. The
  // table grows with the boards found, whatever the file's length.
  const std::uint64_t size = now.size;
  // A thread for every MiB at least, unless told otherwise.
  const unsigned threads = static_cast<unsigned>(
      threads_ != 0 ? std::clamp<std::uint64_t>(size, 1, threads_)
                    : std::clamp<std::uint64_t>(size >> 20, 1,
                                                std::clamp(std::thread::hardware_concurrency(), 1u, 8u)));
  const auto bound = [&](unsigned k) {
    return size / threads * k + std::min<std::uint64_t>(k, size % threads);
  };

  // Where each stretch's first line starts: nothing when no line starts in
  // it (it lies inside one line too long to be a record).
  std::vector<std::optional<std::uint64_t>> starts(threads);
  std::vector<std::uint64_t> counts(threads, 0);
  std::vector<std::string> lasts(threads);  // each stretch's last whole record
  std::atomic<bool> failed{false};
  // What each stretch threw, if anything.
  std::vector<std::exception_ptr> thrown(threads);
  // Runs work(k) for every stretch k. Where a thread cannot start (a limit
  // on processes or on memory), its stretch is read on this one after the
  // first: the index comes out the same, only later. Whatever a stretch
  // throws (memory running short or anything else) is thrown again on this
  // thread once all have ended, where it stops the index as a lack of
  // memory does.
  const auto in_threads = [&](auto&& work) {
    const auto guarded = [&](unsigned k) {
      try {
        work(k);
      } catch (...) {
        thrown[k] = std::current_exception();
      }
    };
    std::vector<std::thread> pool;
    std::vector<unsigned> not_started;
    pool.reserve(threads);
    not_started.reserve(threads);
    for (unsigned k = 1; k < threads; ++k) {
      try {
        pool.emplace_back(guarded, k);
      } catch (const std::system_error&) {
        not_started.push_back(k);
      } catch (const std::bad_alloc&) {
        not_started.push_back(k);
      }
    }
    guarded(0u);
    for (const unsigned k : not_started) guarded(k);
    for (std::thread& t : pool) t.join();
    for (const std::exception_ptr& stopped : thrown) {
      if (stopped) std::rethrow_exception(stopped);
    }
  };
  in_threads([&](unsigned k) {
    starts[k] = k == 0 ? std::optional<std::uint64_t>(0) : first_line_start(reader, bound(k), bound(k + 1));
  });

  const std::unique_ptr<std::mutex[]> locks(new std::mutex[BoardTable::kParts]);
  in_threads([&](unsigned k) {
    if (!starts[k]) return;
    // A stretch ends where the next line start of a later stretch is. A
    // line reaching further than one record's length past the stretch's end
    // is no record, and reading that far past it is enough to tell.
    std::uint64_t next = size;
    for (unsigned j = k + 1; j < threads; ++j) {
      if (starts[j]) {
        next = *starts[j];
        break;
      }
    }
    const std::uint64_t end = std::min<std::uint64_t>(next, bound(k + 1) + kMaxLearningLine + 1);
    PartBatches batches(table_, locks.get());
    const auto put = [&](const LearningRecord& record) {
      batches.add(table_record(*record.board_key, record.cell_index, record.weight));
    };
    // Summed here and stored once: the threads' totals share a cache
    // line, and a store to it for every line would bounce it between cores.
    std::uint64_t count = 0;
    const bool read = for_each_learning_chunk(
        reader, *starts[k], end, chunk_size_, [&](const char* data, std::size_t start, std::size_t stop) {
          std::string_view last;
          for (std::size_t line_end; start < stop; start = line_end + 1) {
            line_end = find_learning_line_end(data, start, stop);
            const std::string_view line(data + start, line_end - start);
            if (line_end > start && take_record_line(line, count, put)) last = line;
          }
          // Kept before the chunk's bytes are reused.
          if (!last.empty()) lasts[k].assign(last);
        });
    counts[k] = count;
    batches.flush_all();
    if (!read) failed = true;
  });
  if (failed) return false;
  for (const std::uint64_t c : counts) count_sum_ += c;
  for (unsigned k = threads; k-- > 0;) {
    if (!lasts[k].empty()) {
      last_line_ = std::move(lasts[k]);
      has_last_ = true;
      break;
    }
  }
  return true;
}

void LearningFileIndex::appended(const std::optional<platform::FileStamp>& before,
                                 const std::optional<platform::FileStamp>& after, std::uint64_t written,
                                 bool complete) {
  // The file as the index (with the game's earlier appends) shows it.
  const std::optional<platform::FileStamp> known = trusted_ ? trusted_ : std::optional(stamp_);
  trusted_.reset();
  if (!complete || !before || !after) return;
  const platform::FileStamp from = times_->stamped(*before);
  const platform::FileStamp to = times_->stamped(*after);
  if (!to.same_file(from) || to.size != from.size + written) return;
  if (valid_ && from == *known) {
    trusted_ = to;
  } else if (from.size == 0) {
    // An empty file, as the game's first append finds the file it makes:
    // its content is known whatever its times say.
    clear();
    valid_ = true;
    stamp_ = from;
    trusted_until_ns_ = platform::kTrustedForever;
    others_modified_ns_ = others_changed_ns_ = 0;
    trusted_ = to;
  }
}

void LearningFileIndex::add_weights(const BoardKey& key, MoveScoreTable& scores) const {
  if (one_board_) {
    if (key != *one_board_) return;
    add_wrapping(scores, one_sums_);
    return;
  }
  table_.add_sums(key, scores);
}

std::optional<LearningRecord> LearningFileIndex::last_record() const {
  if (!has_last_) return std::nullopt;
  return parse_learning_record(last_line_);
}

}  // namespace rowstack
