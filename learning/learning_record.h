#pragma once
// One line of a learning file: a board, a cell, a signed weight and a count,
// written as "board","cell",weight,count and CR LF. The writers produce only
// that form; the reader takes a line at a time so that a damaged line costs
// that line alone.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "board/types.h"

namespace rowstack {

// Each computer side's learning file.
inline constexpr std::string_view kLearningFileX = "RORUZO8Z8UDOZ1.TXT";
inline constexpr std::string_view kLearningFileO = "RORUZO8Z8UDOZ2.TXT";
constexpr std::string_view learning_file(Side side) { return side == side_x ? kLearningFileX : kLearningFileO; }

// The fields of one record as read; the texts point into the line read.
struct LearningRecord {
  std::string_view board;
  std::string_view cell;
  std::int64_t weight = 0;
  std::int64_t count = 0;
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

// Reads one line (its line end removed) as a record: two text fields, quoted
// or bare, then two integers, separated by commas, with the blanks that the
// field readers allow. Nothing unless the line is exactly one whole record
// with numbers inside the signed 64-bit range.
std::optional<LearningRecord> parse_learning_record(std::string_view line);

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
