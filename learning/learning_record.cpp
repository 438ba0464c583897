#include "learning/learning_record.h"

#include <cstring>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace rowstack {

namespace {

// Writes the number's text at `to` (at most 20 characters) and returns its
// end: through the unsigned magnitude, so that the most negative value has
// one.
char* put_learning_number(char* to, std::int64_t value) {
  std::uint64_t magnitude =
      value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  char digits[20];
  int n = 0;
  do {
    digits[n++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (value < 0) *to++ = '-';
  while (n > 0) *to++ = digits[--n];
  return to;
}

}  // namespace

std::string learning_number_text(std::int64_t value) {
  char text[20];
  return std::string(text, put_learning_number(text, value));
}

std::string learning_record_line(std::string_view board, std::string_view cell, std::int64_t weight,
                                 std::int64_t count) {
  std::string line;
  append_learning_record_line(line, board, cell, weight, count);
  return line;
}

void append_learning_record_line(std::string& out, std::string_view board, std::string_view cell,
                                 std::int64_t weight, std::int64_t count) {
  // Made whole in place: a run adds a record for every move it holds.
  const std::size_t start = out.size();
  out.resize(start + board.size() + cell.size() + 2 * 20 + 9);
  char* to = out.data() + start;
  const auto put = [&to](std::string_view part) {
    std::memcpy(to, part.data(), part.size());
    to += part.size();
  };
  put("\"");
  put(board);
  put("\",\"");
  put(cell);
  put("\",");
  to = put_learning_number(to, weight);
  put(",");
  to = put_learning_number(to, count);
  put("\r\n");
  out.resize(static_cast<std::size_t>(to - out.data()));
}

namespace {

// A cursor over one line; every step reports failure instead of reading on.
struct LineReader {
  std::string_view line;
  std::size_t at = 0;

  bool done() const { return at >= line.size(); }
  char peek() const { return line[at]; }
  void skip(std::string_view set) {
    while (!done() && set.find(peek()) != std::string_view::npos) ++at;
  }

  // A text field ended by a comma: quoted (every byte up to the closing
  // quote kept, the bytes after it up to the comma dropped) or bare (up to
  // the comma, trailing blanks and tabs removed).
  std::optional<std::string_view> text_field() {
    skip(" \t");
    if (!done() && peek() == '"') {
      const std::size_t close = line.find('"', at + 1);
      if (close == std::string_view::npos) return std::nullopt;
      const std::string_view field = line.substr(at + 1, close - at - 1);
      const std::size_t comma = line.find(',', close + 1);
      if (comma == std::string_view::npos) return std::nullopt;
      at = comma + 1;
      return field;
    }
    const std::size_t comma = line.find(',', at);
    if (comma == std::string_view::npos) return std::nullopt;
    std::size_t end = comma;
    while (end > at && (line[end - 1] == ' ' || line[end - 1] == '\t')) --end;
    const std::string_view field = line.substr(at, end - at);
    at = comma + 1;
    return field;
  }

  // An integer field: blanks, an optional sign, at least one digit, blanks;
  // then a comma (when `last` is false) or the end of the line.
  std::optional<std::int64_t> int_field(bool last) {
    skip(" ");
    bool negative = false;
    if (!done() && (peek() == '-' || peek() == '+')) {
      negative = peek() == '-';
      ++at;
    }
    const std::uint64_t limit =
        static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) + (negative ? 1 : 0);
    std::uint64_t magnitude = 0;
    std::size_t digits = 0;
    while (!done() && peek() >= '0' && peek() <= '9') {
      const unsigned digit = static_cast<unsigned>(peek() - '0');
      if (magnitude > (limit - digit) / 10) return std::nullopt;
      magnitude = magnitude * 10 + digit;
      ++digits;
      ++at;
    }
    if (digits == 0) return std::nullopt;
    skip(" ");
    if (last) {
      if (!done()) return std::nullopt;
    } else {
      if (done() || peek() != ',') return std::nullopt;
      ++at;
    }
    return negative ? static_cast<std::int64_t>(0 - magnitude) : static_cast<std::int64_t>(magnitude);
  }
};

}  // namespace

// The first line end (CR, LF or byte 26) in data[start, size), or size.
std::size_t find_learning_line_end(const char* data, std::size_t start, std::size_t size) {
  std::size_t i = start;
#if defined(__SSE2__)
  const __m128i lf = _mm_set1_epi8('\n');
  const __m128i cr = _mm_set1_epi8('\r');
  const __m128i eof = _mm_set1_epi8(26);
  for (; i + 16 <= size; i += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
    const __m128i hit = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, lf), _mm_cmpeq_epi8(bytes, cr)),
                                     _mm_cmpeq_epi8(bytes, eof));
    const int mask = _mm_movemask_epi8(hit);
    if (mask != 0) return i + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(mask)));
  }
#endif
  for (; i < size; ++i) {
    if (is_learning_line_end(static_cast<unsigned char>(data[i]))) return i;
  }
  return size;
}

std::optional<LearningRecord> learning_record_detail::general_record(std::string_view line) {
  if (line.size() > kMaxLearningLine) return std::nullopt;
  LineReader reader{line};
  const auto board = reader.text_field();
  if (!board) return std::nullopt;
  const auto cell = reader.text_field();
  if (!cell) return std::nullopt;
  const auto weight = reader.int_field(false);
  if (!weight) return std::nullopt;
  const auto count = reader.int_field(true);
  if (!count) return std::nullopt;
  return LearningRecord{*board, *cell, *weight, *count, pack_board(*board), cell_named(*cell)};
}

}  // namespace rowstack
