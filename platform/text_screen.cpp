#include "platform/text_screen.h"

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace rowstack::platform {

namespace {

// Whether any byte of the text is below 14, where the line ends and the bell
// lie: sixteen bytes at a time where the machine has the instructions for it,
// else eight, a byte below 14 borrowing into its high bit; the last block
// overlaps the one before it.
bool has_low_byte(std::string_view text) {
  const std::size_t size = text.size();
#if defined(__SSE2__)
  if (size >= 16) {
    const __m128i thirteen = _mm_set1_epi8(13);
    const auto low_in = [&](std::size_t at) {
      const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + at));
      // A byte is at most 13 exactly when the smaller of it and 13 is itself.
      return _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(bytes, thirteen), bytes)) != 0;
    };
    for (std::size_t at = 0; at + 16 < size; at += 16) {
      if (low_in(at)) return true;
    }
    return low_in(size - 16);
  }
#endif
  constexpr std::uint64_t kOnes = 0x0101010101010101ull;
  constexpr std::uint64_t kHighs = 0x8080808080808080ull;
  const auto low_in = [&](std::size_t at) {
    std::uint64_t bytes;
    std::memcpy(&bytes, text.data() + at, 8);
    return ((bytes - kOnes * 14) & ~bytes & kHighs) != 0;
  };
  if (size < 8) {
    for (char c : text) {
      if (static_cast<unsigned char>(c) < 14) return true;
    }
    return false;
  }
  for (std::size_t at = 0; at + 8 < size; at += 8) {
    if (low_in(at)) return true;
  }
  return low_in(size - 8);
}

}  // namespace

TextScreen::TextScreen() { reset(); }

// Back to the state of a freshly selected display.
// Nothing of the previous screen survives.
void TextScreen::reset() {
  for (int row = 1; row <= kRows; ++row) blank_row(row);
  area_top_ = 1;
  area_bottom_ = kRows - 1;
  cursor_row_ = 1;
  cursor_column_ = 1;
  held_ = false;
  cursor_block_ = false;
}

// Blanks every row, row 30 included, and homes the cursor.
// The text area stays as it is.
void TextScreen::clear() {
  std::memset(cells_.data(), kBlank, sizeof cells_);
  cursor_row_ = 1;
  cursor_column_ = 1;
  held_ = false;
}

void TextScreen::blank_row(int row) { cells_[row - 1].fill(kBlank); }

// Column 1 of the next row; at the bottom of the text area the area scrolls
// up by one row and its last row is blanked. Rows outside the area never move.
void TextScreen::line_end() {
  held_ = false;
  cursor_column_ = 1;
  if (cursor_row_ + 1 <= area_bottom_) {
    ++cursor_row_;
    return;
  }
  for (int row = area_top_; row < area_bottom_; ++row) cells_[row - 1] = cells_[row];
  blank_row(area_bottom_);
  cursor_row_ = area_bottom_;
}

// The print rules: a held line end is made before the next non-empty text;
// a text whose last byte fills column 80 holds its line end instead of making
// it, so that an 80-character line with its line end leaves no empty line.
void TextScreen::print(std::string_view text, bool end_line, const std::function<void()>& bell) {
  if (held_) {
    if (!text.empty()) {
      held_ = false;
      line_end();
    } else if (end_line) {
      held_ = false;
      line_end();
      return;
    }
  }
  // Most texts are plain bytes that end before the row does: copied at once.
  // Line ends and the bell are all below 14; any such byte takes the byte
  // by byte way.
  if (text.size() <= static_cast<std::size_t>(kColumns - cursor_column_) && !has_low_byte(text)) {
    if (!text.empty()) std::memcpy(&cells_[cursor_row_ - 1][cursor_column_ - 1], text.data(), text.size());
    cursor_column_ += static_cast<int>(text.size());
    if (end_line) line_end();
    return;
  }
  bool ended_at_last_byte = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    ended_at_last_byte = false;
    if (byte == 13 || byte == 10) {
      line_end();
      continue;
    }
    if (byte == 7) {
      if (bell) bell();
      continue;
    }
    cells_[cursor_row_ - 1][cursor_column_ - 1] = byte;
    ++cursor_column_;
    if (cursor_column_ > kColumns) {
      const bool last = i + 1 == text.size();
      if (!last || end_line) {
        line_end();
        ended_at_last_byte = last;
      } else {
        cursor_column_ = kColumns;
        held_ = true;
      }
    }
  }
  if (end_line && !ended_at_last_byte) line_end();
}

void TextScreen::print_statement(std::span<const std::string_view> items, bool end_line,
                                 const std::function<void()>& bell) {
  for (std::string_view item : items) {
    // With no line end held, an item without line ends or bells that fits
    // on the rest of the row needs no wrap: it is copied as it stands.
    if (!held_ && item.size() <= static_cast<std::size_t>(kColumns - cursor_column_) && !has_low_byte(item)) {
      if (!item.empty()) std::memcpy(&cells_[cursor_row_ - 1][cursor_column_ - 1], item.data(), item.size());
      cursor_column_ += static_cast<int>(item.size());
      continue;
    }
    wrap_check(item.size());
    print(item, false, bell);
  }
  // Printing nothing with a line end makes the line end, held or not.
  if (end_line) line_end();
}

void TextScreen::print_lines(std::span<const std::string_view> lines, const std::function<void()>& bell) {
  for (const std::string_view& line : lines) {
    // As print_statement does with one item, for the lines of a screen that
    // start in column 1.
    if (!held_ && line.size() <= static_cast<std::size_t>(kColumns - cursor_column_) && !has_low_byte(line)) {
      if (!line.empty()) std::memcpy(&cells_[cursor_row_ - 1][cursor_column_ - 1], line.data(), line.size());
      line_end();
      continue;
    }
    print_statement(std::span(&line, 1), true, bell);
  }
}

// An item that would run past column 80 starts on the next row; an item
// longer than a whole line is left to break at column 80.
void TextScreen::wrap_check(std::size_t item_length) {
  if (held_ || cursor_column_ == 1) return;
  if (static_cast<std::size_t>(cursor_column_) + item_length - 1 > kColumns) line_end();
}

// Columns past 80 wrap round (90 is 10); 0 and below count as 1. A column
// left of the cursor is reached on the next row.
std::string TextScreen::tab_to_column(int column) const {
  if (column > kColumns) column %= kColumns;
  if (column < 1) column = 1;
  if (column >= cursor_column_) return std::string(column - cursor_column_, ' ');
  return "\r" + std::string(column - 1, ' ');
}

void TextScreen::set_cursor(int row, int column, bool held) {
  cursor_row_ = row;
  cursor_column_ = column;
  held_ = held;
}

void TextScreen::set_text_area(int top, int bottom) {
  area_top_ = top;
  area_bottom_ = bottom;
  set_cursor(top, 1, false);
}

std::string TextScreen::row_text(int row) const {
  const auto& cells = cells_[row - 1];
  return std::string(cells.begin(), cells.end());
}

std::string TextScreen::row_text_trimmed(int row) const {
  std::string text = row_text(row);
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

}  // namespace rowstack::platform
