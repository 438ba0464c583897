#include "platform/text_screen.h"

#include <algorithm>
#include <cstring>

namespace rowstack::platform {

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
  for (int row = 1; row <= kRows; ++row) blank_row(row);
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
  const auto low_byte = [](char c) { return static_cast<unsigned char>(c) < 14; };
  if (text.size() <= static_cast<std::size_t>(kColumns - cursor_column_) &&
      std::none_of(text.begin(), text.end(), low_byte)) {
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
