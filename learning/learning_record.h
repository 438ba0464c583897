#pragma once
// One line of a learning file: a board, a cell, a signed weight and a count,
// written as "board","cell",weight,count and CR LF. The writers produce only
// that form; the reader takes a line at a time so that a damaged line costs
// that line alone. Every reader of the files (the index, the search for one
// board, the last record and the reading through without an index) reads a
// line's fields with parse_learning_record alone, so that they all agree on
// every line, damaged or not.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "board/game_state.h"
#include "board/packed_board.h"
#include "board/types.h"

namespace rowstack {

// Each computer side's learning file.
inline constexpr std::string_view kLearningFileX = "RORUZO8Z8UDOZ1.TXT";
inline constexpr std::string_view kLearningFileO = "RORUZO8Z8UDOZ2.TXT";
constexpr std::string_view learning_file(Side side) { return side == side_x ? kLearningFileX : kLearningFileO; }

// The fields of one record as read; the texts point into the line read.
// The board and the cell are also given in the game's own form: nothing, and
// kNoCell, where the text names none. Such a record still counts, but its
// weight goes to no board.
struct LearningRecord {
  std::string_view board;
  std::string_view cell;
  std::int64_t weight = 0;
  std::int64_t count = 0;
  std::optional<PackedBoard> board_key;
  Cell cell_index = kNoCell;
};

// A line longer than this is never a record: it is passed over whole.
inline constexpr std::size_t kMaxLearningLine = 4096;

// A number as the learning files hold it: decimal digits, a minus sign when
// negative, and no blank anywhere (unlike the screen's form).
std::string learning_number_text(std::int64_t value);

// The whole line of a record, CR LF included: what the writers append.
std::string learning_record_line(std::string_view board, std::string_view cell, std::int64_t weight,
                                 std::int64_t count);
// The same line added to the end of `out`.
void append_learning_record_line(std::string& out, std::string_view board, std::string_view cell,
                                 std::int64_t weight, std::int64_t count);

namespace learning_record_detail {

// The digits of a number field as the writers make it, from `p` up to `end`
// (a minus sign first when `signed_field`), at most 18 of them so that no
// value can overflow; false for any other field.
inline bool plain_number(const char*& p, const char* end, bool signed_field, std::int64_t& value) {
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

// A line exactly as the writers make it: a quoted board the game can have, a
// quoted cell name and plain numbers. Nothing for any other line, which the
// general reader then takes; for these lines both give the same record, and
// this way is the one every line of a large file goes.
inline std::optional<LearningRecord> written_record(std::string_view line) {
  if (line.size() < 53 || line.size() > 80 || line[0] != '"' || line[43] != '"' || line[44] != ',' ||
      line[45] != '"' || line[48] != '"' || line[49] != ',') {
    return std::nullopt;
  }
  // A quote inside the board or the cell would end its field early: a board
  // of blanks and marks and a cell name hold none.
  const std::string_view board(line.data() + 1, kCells);
  const std::string_view cell(line.data() + 46, 2);
  const Cell cell_index = cell_named(cell);
  const auto key = pack_board(board);
  const char* p = line.data() + 50;
  const char* end = line.data() + line.size();
  std::int64_t weight = 0, count = 0;
  if (cell_index == kNoCell || !key || !plain_number(p, end, true, weight) || p == end || *p != ',' ||
      !plain_number(++p, end, false, count) || p != end) {
    return std::nullopt;
  }
  return LearningRecord{board, cell, weight, count, key, cell_index};
}

// Any line, as parse_learning_record reads it.
std::optional<LearningRecord> general_record(std::string_view line);

}  // namespace learning_record_detail

// Reads one line (its line end removed) as a record: two text fields, quoted
// or bare (blanks and tabs before them skipped), then two integers (an
// optional sign and digits, blanks around them skipped), separated by commas.
// Nothing unless the line is exactly one whole record with numbers inside
// the signed 64-bit range.
inline std::optional<LearningRecord> parse_learning_record(std::string_view line) {
  std::optional<LearningRecord> record = learning_record_detail::written_record(line);
  if (!record) record = learning_record_detail::general_record(line);
  return record;
}

// Adds `added` to `sum` wrapping, as unsigned 64-bit numbers do: weights
// that overflow add up the same in every reader.
inline void add_wrapping(std::int64_t& sum, std::int64_t added) {
  sum = static_cast<std::int64_t>(static_cast<std::uint64_t>(sum) + static_cast<std::uint64_t>(added));
}

// Adds the record's weight to the sum of its cell in `sums`, wrapping, when
// its board is `board`.
inline void add_weight_on(const LearningRecord& record, const PackedBoard& board, MoveScoreTable& sums) {
  if (record.cell_index == kNoCell || record.board_key != board) return;
  add_wrapping(sums[static_cast<std::size_t>(record.cell_index)], record.weight);
}

// Every cell's sum of `added` added to `sums`, wrapping in the same way.
inline void add_wrapping(MoveScoreTable& sums, const MoveScoreTable& added) {
  for (std::size_t cell = 0; cell < sums.size(); ++cell) add_wrapping(sums[cell], added[cell]);
}

// A CR, an LF or a byte 26 ends a line; runs of them leave no empty record.
constexpr bool is_learning_line_end(unsigned char byte) { return byte == '\r' || byte == '\n' || byte == 26; }

// The first line end in data[start, size), or size: a vector scan, as every
// byte of a large file goes through it.
std::size_t find_learning_line_end(const char* data, std::size_t start, std::size_t size);

// Calls `take(line)` for every non-empty line of `bytes`, in order; the last
// line needs no line end.
template <typename Take>
void for_each_learning_line(std::string_view bytes, Take&& take) {
  std::size_t start = 0;
  const std::size_t size = bytes.size();
  while (start < size) {
    std::size_t end = start;
    while (end < size && !is_learning_line_end(static_cast<unsigned char>(bytes[end]))) ++end;
    if (end > start) take(bytes.substr(start, end - start));
    start = end + 1;
  }
}

}  // namespace rowstack
