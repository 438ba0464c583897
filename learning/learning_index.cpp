#include "learning/learning_index.h"

#include "learning/learning_board_scan.h"
#include "learning/learning_chunks.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <functional>
#include <memory>
#include <new>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace rowstack {

namespace {

constexpr std::uint32_t kNoEntry = 0xFFFFFFFFu;
constexpr std::uint64_t kLow20 = (std::uint64_t{1} << 20) - 1;
constexpr std::uint64_t kCells42 = (std::uint64_t{1} << 42) - 1;

// The first entry of a slot, kNoEntry for an unused one.
std::uint32_t head_of(std::uint64_t high) { return static_cast<std::uint32_t>((high >> 20) - 1); }

// The home slot of a hash in a table of `size` (a power of two) slots: its
// top bits, so that records sorted by their top hash bits fill the table
// one region after another.
std::size_t home_slot(std::uint64_t hash, std::size_t size) {
  return size <= 1 ? 0 : static_cast<std::size_t>(hash >> (64 - std::countr_zero(size)));
}

std::uint64_t hash_key(std::uint64_t low, std::uint64_t high20) {
  std::uint64_t h = low ^ (high20 * 0x9E3779B97F4A7C15ull);
  h ^= h >> 33;
  h *= 0xFF51AFD7ED558CCDull;
  h ^= h >> 33;
  h *= 0xC4CEB9FE1A85EC53ull;
  h ^= h >> 33;
  return h;
}

// The packed board of 42 bytes at `p`, which may be read 48 bytes far.
std::optional<BoardKey> pack_board(const char* p) {
#if defined(__SSE2__)
  std::uint64_t x = 0, o = 0, blank = 0;
  for (int part = 0; part < 3; ++part) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * part));
    const auto mask = [&](char c) {
      return static_cast<std::uint64_t>(static_cast<std::uint32_t>(
          _mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(c)))));
    };
    x |= mask('X') << (16 * part);
    o |= mask('O') << (16 * part);
    blank |= mask(' ') << (16 * part);
  }
  x &= kCells42;
  o &= kCells42;
  blank &= kCells42;
  if ((x | o | blank) != kCells42) return std::nullopt;
  return BoardKey{x, o};
#else
  BoardKey key;
  for (int i = 0; i < 42; ++i) {
    const char c = p[i];
    if (c == 'X') {
      key.x_cells |= std::uint64_t{1} << i;
    } else if (c == 'O') {
      key.o_cells |= std::uint64_t{1} << i;
    } else if (c != ' ') {
      return std::nullopt;
    }
  }
  return key;
#endif
}

int cell_number(char column, char row) {
  if (column < 'A' || column > 'G' || row < '1' || row > '6') return -1;
  return 6 * (column - 'A') + (row - '1');
}

// Digits of a game-written number field from `p` up to `end` (sign allowed
// when `signed_field`); false when the field is not plain enough for the
// short way, which then leaves the line to the full reader.
bool plain_number(const char*& p, const char* end, bool signed_field, std::int64_t& value) {
  bool negative = false;
  if (signed_field && p < end && *p == '-') {
    negative = true;
    ++p;
  }
  const char* first = p;
  std::int64_t v = 0;
  while (p < end && *p >= '0' && *p <= '9' && p - first < 18) {
    v = v * 10 + (*p - '0');
    ++p;
  }
  if (p == first || (p < end && *p >= '0' && *p <= '9')) return false;
  value = negative ? -v : v;
  return true;
}

// The 42 marks of a key as the board text that it packs.
std::string board_text(const BoardKey& key) {
  std::string text(42, ' ');
  for (int i = 0; i < 42; ++i) {
    if ((key.x_cells >> i) & 1) text[static_cast<std::size_t>(i)] = 'X';
    if ((key.o_cells >> i) & 1) text[static_cast<std::size_t>(i)] = 'O';
  }
  return text;
}

}  // namespace

std::optional<BoardKey> board_key(std::string_view board) {
  if (board.size() != 42) return std::nullopt;
  char padded[48] = {};
  std::memcpy(padded, board.data(), 42);
  return pack_board(padded);
}

LearningFileIndex& LearningCache::for_file(const std::filesystem::path& path) {
  for (Named& named : files_) {
    if (named.path == path) return named.index;
  }
  Named& named = files_[next_];
  next_ = 1 - next_;
  named.path = path;
  named.index.clear();
  return named.index;
}

void LearningFileIndex::clear() {
  slots_.reset(0);
  entries_.reset(0);
  used_ = 0;
  entries_used_ = 0;
  waiting_count_ = 0;
  staged_.reset(0);
  staged_count_.clear();
  count_sum_ = 0;
  last_line_.clear();
  pending_last_ = {};
  has_last_ = false;
  valid_ = false;
  settled_ = false;
  trusted_.reset();
  append_from_.reset();
  one_board_.reset();
  one_sums_.fill(0);
}

const LearningFileIndex::Slot* LearningFileIndex::find(const BoardKey& key) const {
  if (slots_.empty()) return nullptr;
  const std::uint64_t low = key.x_cells | (key.o_cells << 42);
  const std::uint64_t high20 = key.o_cells >> 22;
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t i = home_slot(hash_key(low, high20), slots_.size());; i = (i + 1) & mask) {
    const Slot& slot = slots_[i];
    if (slot.high == 0) return nullptr;
    if (slot.low == low && (slot.high & kLow20) == high20) return &slot;
  }
}

void LearningFileIndex::grow() {
  ZeroedArray<Slot> old = std::move(slots_);
  const std::size_t size = old.empty() ? 1024 : old.size() * 2;
  slots_.reset(size);
  if (slots_.size() != size) throw std::bad_alloc();
  const std::size_t mask = size - 1;
  for (std::size_t k = 0; k < old.size(); ++k) {
    const Slot& slot = old[k];
    if (slot.high == 0) continue;
    std::size_t i = home_slot(hash_key(slot.low, slot.high & kLow20), size);
    while (slots_[i].high != 0) i = (i + 1) & mask;
    slots_[i] = slot;
  }
}

std::uint32_t LearningFileIndex::add_entry(std::int64_t weight, std::uint32_t next, int cell) {
  if (entries_used_ == entries_.size()) {
    const std::size_t size = entries_.empty() ? 1024 : entries_.size() * 2;
    entries_.resize_keeping(size, entries_used_);
    if (entries_.size() != size) throw std::bad_alloc();
  }
  entries_[entries_used_] = Entry{static_cast<std::uint64_t>(weight), next, static_cast<std::uint8_t>(cell)};
  return static_cast<std::uint32_t>(entries_used_++);
}

void LearningFileIndex::put(const BoardKey& key, int cell, std::int64_t weight) {
  if (one_board_) {
    if (key == *one_board_) {
      auto& sum = one_sums_[static_cast<std::size_t>(cell)];
      sum = static_cast<std::int64_t>(static_cast<std::uint64_t>(sum) + static_cast<std::uint64_t>(weight));
    }
    return;
  }
  if (staged_.empty()) {
    queue(key, cell, weight);
    return;
  }
  // A whole file is read: records are set aside by the top bits of their
  // hash and put in region by region, each region staying in the cache.
  const std::uint64_t low = key.x_cells | (key.o_cells << 42);
  const std::uint64_t high20 = key.o_cells >> 22;
  const std::uint64_t hash = hash_key(low, high20);
  const std::size_t part = static_cast<std::size_t>(hash >> (64 - kPartBits));
  if (staged_count_[part] == staged_room_) {
    queue(key, cell, weight);
    return;
  }
  staged_[part * staged_room_ + staged_count_[part]++] =
      Staged{low, high20 | (static_cast<std::uint64_t>(cell) << 20), weight};
}

void LearningFileIndex::put_staged() {
  drain();
  if (staged_.empty()) return;
  for (std::size_t part = 0; part < kParts; ++part) {
    const Staged* first = &staged_[part * staged_room_];
    for (std::size_t i = 0; i < staged_count_[part]; ++i) {
      const Staged& r = first[i];
      const std::uint64_t high20 = r.high & kLow20;
      if ((used_ + 1) * 10 > slots_.size() * 7) grow();
      insert(Waiting{r.low, high20, hash_key(r.low, high20), r.weight, static_cast<int>(r.high >> 20)});
    }
    staged_count_[part] = 0;
  }
  staged_.reset(0);
  staged_count_.clear();
}

void LearningFileIndex::queue(const BoardKey& key, int cell, std::int64_t weight) {
  // Records wait a few lines while their slot is fetched into the cache.
  if (waiting_count_ == kWaiting) drain();
  if ((used_ + kWaiting + 1) * 10 > slots_.size() * 7) {
    drain();
    grow();
  }
  const std::uint64_t low = key.x_cells | (key.o_cells << 42);
  const std::uint64_t high20 = key.o_cells >> 22;
  const std::uint64_t hash = hash_key(low, high20);
  __builtin_prefetch(&slots_[home_slot(hash, slots_.size())], 1);
  waiting_[waiting_count_++] = Waiting{low, high20, hash, weight, cell};
}

void LearningFileIndex::drain() {
  for (std::size_t i = 0; i < waiting_count_; ++i) insert(waiting_[i]);
  waiting_count_ = 0;
}

void LearningFileIndex::insert(const Waiting& r) {
  const std::size_t mask = slots_.size() - 1;
  std::size_t i = home_slot(r.hash, slots_.size());
  for (;; i = (i + 1) & mask) {
    Slot& slot = slots_[i];
    if (slot.high == 0) break;
    if (slot.low == r.low && (slot.high & kLow20) == r.high20) {
      const std::uint32_t head = head_of(slot.high);
      for (std::uint32_t e = head; e != kNoEntry; e = entries_[e].next) {
        if (entries_[e].cell == r.cell) {
          entries_[e].sum += static_cast<std::uint64_t>(r.weight);
          return;
        }
      }
      const std::uint32_t added = add_entry(r.weight, head, r.cell);
      slot.high = r.high20 | (std::uint64_t{added + 1u} << 20);
      return;
    }
  }
  const std::uint32_t added = add_entry(r.weight, kNoEntry, r.cell);
  slots_[i] = Slot{r.low, r.high20 | (std::uint64_t{added + 1u} << 20)};
  ++used_;
}

void LearningFileIndex::take_line(std::string_view line) {
  // The short way for a line as the writers make it: quoted 42-mark board,
  // quoted cell name, plain numbers. Anything else goes the full way.
  if (line.size() >= 53 && line.size() <= 80 && line[0] == '"' && line[43] == '"' &&
      line[44] == ',' && line[45] == '"' && line[48] == '"' && line[49] == ',') {
    const int cell = cell_number(line[46], line[47]);
    const auto key = pack_board(line.data() + 1);
    const char* p = line.data() + 50;
    const char* end = line.data() + line.size();
    std::int64_t weight = 0, count = 0;
    if (cell >= 0 && key && plain_number(p, end, true, weight) && p < end && *p == ',' &&
        plain_number(++p, end, false, count) && p == end) {
      put(*key, cell, weight);
      count_sum_ += static_cast<std::uint64_t>(count);
      pending_last_ = line;
      has_last_ = true;
      return;
    }
  }
  const auto record = parse_learning_record(line);
  if (!record) return;
  count_sum_ += static_cast<std::uint64_t>(record->count);
  pending_last_ = line;
  has_last_ = true;
  if (record->cell.size() != 2) return;
  const int cell = cell_number(record->cell[0], record->cell[1]);
  const auto key = board_key(record->board);
  if (cell >= 0 && key) put(*key, cell, record->weight);
}


bool read_learning_lines(const platform::FileBytesReader& reader, std::uint64_t from, std::uint64_t to,
                         std::size_t chunk_size, const LineSink& sink) {
  return for_each_learning_chunk(reader, from, to, chunk_size, [&](const char* data, std::size_t start,
                                                                   std::size_t end) {
    for (std::size_t line_end; start < end; start = line_end + 1) {
      line_end = find_learning_line_end(data, start, end);
      if (line_end > start) sink.line(std::string_view(data + start, line_end - start));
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
  drain();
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
  if (covers && settled_ && now == stamp_) return true;
  // Without the memory for the index, the caller reads the file through.
  try {
    return bring_up_to_date(path, now, board);
  } catch (const std::bad_alloc&) {
    clear();
    return false;
  }
}

void LearningFileIndex::take_stamp(const std::filesystem::path& path, const platform::FileStamp& stamp,
                                   std::int64_t taken_ns) {
  stamp_ = stamp;
  settled_ = platform::stamp_settled(stamp, taken_ns, platform::change_time_resolution_ns(path, stamp));
}

bool LearningFileIndex::bring_up_to_date(const std::filesystem::path& path, const platform::FileStamp& seen,
                                         const std::optional<BoardKey>& board) {
  platform::FileBytesReader reader(path);
  const std::int64_t taken = platform::wall_clock_ns();
  const auto now = reader.is_open() ? reader.stamp() : std::nullopt;
  if (!now) {
    clear();
    return false;
  }
  const bool covers = valid_ && (!one_board_ || (board && *board == *one_board_));
  if (covers && settled_ && trusted_ && *now == *trusted_ && seen == *now && now->size >= stamp_.size) {
    // Only the game's own lines were added: read on from the old end.
    const std::uint64_t from = stamp_.size;
    take_stamp(path, *now, taken);
    trusted_.reset();
    if (read_range(reader, from, now->size)) return true;
    clear();
    return false;
  }
  // Nothing known yet, or the same board on a file changed otherwise: the
  // fast search for that board alone. Else the whole file is indexed.
  const bool one = board && (!valid_ || (one_board_ && *board == *one_board_));
  clear();
  take_stamp(path, *now, taken);
  if (!(one ? build_one_board(reader, *now, *board) : build_whole(reader, *now))) {
    clear();
    return false;
  }
  valid_ = true;
  return true;
}

bool LearningFileIndex::build_one_board(const platform::FileBytesReader& reader, const platform::FileStamp& now,
                                        const BoardKey& board) {
  // The board's sums by a search for its text, and the last record from the
  // file's end; appends are then read line by line for that board.
  one_board_ = board;
  if (!scan_learning_board(reader, now.size, board_text(board), chunk_size_, one_sums_)) return false;
  const auto last = last_learning_record_line(reader, now.size);
  if (!last) return false;
  last_line_ = *last;
  has_last_ = !last->empty();
  return true;
}

bool LearningFileIndex::build_whole(const platform::FileBytesReader& reader, const platform::FileStamp& now) {
  // Room for a file of game-written lines (about 56 bytes each).
  std::size_t want = 1024;
  while (want * 7 < now.size / 56 * 8 && want < (std::size_t{1} << 30)) want *= 2;
  slots_.reset(want);
  entries_.reset(static_cast<std::size_t>(now.size / 56) + 1024);
  if (now.size / 56 >= kParts * 64) {
    staged_room_ = static_cast<std::size_t>(now.size / 56 / kParts * 5 / 4 + 64);
    staged_.reset(staged_room_ * kParts);
    staged_count_.assign(kParts, 0);
  }
  const bool read = read_range(reader, 0, now.size);
  put_staged();
  return read;
}

void LearningFileIndex::before_append(const std::filesystem::path& path) {
  append_from_.reset();
  if (!valid_ || !settled_) return;
  const auto now = platform::stat_file(path);
  if (!now) return;
  // The append can be trusted only when the file is still as the index (or
  // its earlier trusted appends) left it.
  if (*now == stamp_ || (trusted_ && *now == *trusted_)) append_from_ = *now;
}

void LearningFileIndex::after_append(const std::filesystem::path& path, std::uint64_t growth,
                                     bool complete) {
  const std::optional<platform::FileStamp> from = append_from_;
  append_from_.reset();
  trusted_.reset();
  if (!from || !complete) return;
  const std::int64_t taken = platform::wall_clock_ns();
  const auto now = platform::stat_file(path);
  // A stamp that a second change could share is no proof of the append.
  if (now && now->same_file(*from) && now->size == from->size + growth &&
      platform::stamp_settled(*now, taken, platform::change_time_resolution_ns(path, *now))) {
    trusted_ = *now;
  }
}

void LearningFileIndex::add_weights(const BoardKey& key, MoveScoreTable& scores) const {
  if (one_board_) {
    if (key != *one_board_) return;
    for (std::size_t cell = 0; cell < scores.size(); ++cell) {
      scores[cell] = static_cast<std::int64_t>(static_cast<std::uint64_t>(scores[cell]) +
                                               static_cast<std::uint64_t>(one_sums_[cell]));
    }
    return;
  }
  const Slot* slot = find(key);
  if (slot == nullptr) return;
  for (std::uint32_t e = head_of(slot->high); e != kNoEntry; e = entries_[e].next) {
    auto& score = scores[entries_[e].cell];
    score = static_cast<std::int64_t>(static_cast<std::uint64_t>(score) + entries_[e].sum);
  }
}

std::optional<LearningRecord> LearningFileIndex::last_record() const {
  if (!has_last_) return std::nullopt;
  return parse_learning_record(last_line_);
}

}  // namespace rowstack
