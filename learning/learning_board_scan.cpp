#include "learning/learning_board_scan.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "game/board_geometry.h"
#include "learning/learning_record.h"

namespace rowstack {

namespace {

// Reads, as records, the lines of data[from, to) that hold `board` somewhere
// and adds the weights of those whose board field is `board`; the range holds
// whole lines only, so every line around a hit lies inside it.
void add_lines_holding(const char* data, std::size_t from, std::size_t to, std::string_view board,
                       MoveScoreTable& sums) {
  std::size_t at = from;
  while (at < to) {
    const void* hit = ::memmem(data + at, to - at, board.data(), board.size());
    if (hit == nullptr) return;
    const std::size_t found = static_cast<std::size_t>(static_cast<const char*>(hit) - data);
    std::size_t first = found;
    while (first > from && !is_learning_line_end(static_cast<unsigned char>(data[first - 1]))) --first;
    const std::size_t end = find_learning_line_end(data, found + board.size(), to);
    // The board may also stand in another field: the whole line decides.
    const auto record = parse_learning_record(std::string_view(data + first, end - first));
    if (record && record->board == board) {
      if (const auto cell = cell_index_of(record->cell)) {
        auto& sum = sums[static_cast<std::size_t>(*cell)];
        sum = static_cast<std::int64_t>(static_cast<std::uint64_t>(sum) +
                                        static_cast<std::uint64_t>(record->weight));
      }
    }
    at = end + 1;
  }
}

}  // namespace

bool scan_learning_board(const LearningFileReader& reader, std::uint64_t to, std::string_view board,
                         std::size_t chunk_size, MoveScoreTable& sums) {
  // A chunk at a time, searched up to its last line end; the cut line is
  // carried into the next chunk, and a line longer than any record is passed
  // over, as the line reader does.
  chunk_size = static_cast<std::size_t>(
      std::clamp<std::uint64_t>(to > 0 ? to : 1, 1, std::max<std::size_t>(chunk_size, 1)));
  const std::unique_ptr<char[]> storage(new char[chunk_size + kMaxLearningLine + 64]);
  char* const buffer = storage.get();
  std::size_t carried = 0;
  bool skipping = false;
  std::uint64_t offset = 0;
  while (offset < to) {
    const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(chunk_size, to - offset));
    const auto got = reader.read_at(offset, buffer + carried, want);
    if (!got || *got == 0) return false;  // a read error, or the file shrank
    offset += *got;
    const bool at_end = offset >= to;
    const std::size_t size = carried + *got;
    carried = 0;
    std::size_t start = 0;
    if (skipping) {
      start = find_learning_line_end(buffer, 0, size);
      if (start == size) continue;
      skipping = false;
    }
    std::size_t whole = size;
    if (!at_end) {
      while (whole > start && !is_learning_line_end(static_cast<unsigned char>(buffer[whole - 1]))) --whole;
    }
    add_lines_holding(buffer, start, whole, board, sums);
    const std::size_t rest = size - whole;
    if (at_end) break;
    if (rest > kMaxLearningLine) {
      skipping = true;
    } else {
      std::memmove(buffer, buffer + whole, rest);
      carried = rest;
    }
  }
  return true;
}

std::optional<std::string> last_learning_record_line(const LearningFileReader& reader,
                                                     std::uint64_t to) {
  // Lines are taken from the end a block at a time; a line cut by the
  // block's start is read again whole with the block before it, unless it is
  // already too long to be a record, in which case its start is passed over.
  constexpr std::size_t kBlock = std::size_t{1} << 16;
  static_assert(kBlock > kMaxLearningLine + 1);
  const std::unique_ptr<char[]> storage(new char[kBlock]);
  char* const buffer = storage.get();
  std::uint64_t end = to;
  bool in_long_line = false;
  while (end > 0) {
    const std::uint64_t from = end > kBlock ? end - kBlock : 0;
    const std::size_t length = static_cast<std::size_t>(end - from);
    const auto got = reader.read_at(from, buffer, length);
    if (!got || *got != length) return std::nullopt;
    std::size_t pos = length;
    for (;;) {
      std::size_t first = pos;
      while (first > 0 && !is_learning_line_end(static_cast<unsigned char>(buffer[first - 1]))) --first;
      if (first == 0 && from > 0) {
        in_long_line = pos > kMaxLearningLine;
        end = in_long_line ? from : from + pos;
        break;
      }
      const std::string_view line(buffer + first, pos - first);
      if (!in_long_line && !line.empty() && parse_learning_record(line)) return std::string(line);
      in_long_line = false;
      if (first == 0) return std::string();
      pos = first - 1;
    }
  }
  return std::string();
}

}  // namespace rowstack
