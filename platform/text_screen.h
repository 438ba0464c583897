#pragma once
// The 80 x 30 text screen as characters: what each cell shows, the cursor and
// the held line end, with the print rules of the screen. It knows nothing of
// pixels or windows; screen_image.h turns it into the 640 x 480 picture.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace rowstack::platform {

class TextScreen {
 public:
  static constexpr int kColumns = 80;
  static constexpr int kRows = 30;

  TextScreen();

  // set_screen_mode: all black, text area rows 1..29, cursor at 1,1, no hold.
  void reset();
  // All 30 rows black, cursor at row 1, column 1.
  void clear();

  // The print rules. Byte 7 is not handled here (the Console pauses on it).
  void print(std::string_view text, bool end_line);
  void wrap_check(std::size_t item_length);
  std::string tab_to_column(int column) const;
  void line_end();

  int cursor_row() const { return cursor_row_; }
  int cursor_column() const { return cursor_column_; }
  bool line_end_held() const { return held_; }
  void set_cursor(int row, int column, bool held);
  // The rows that printing uses and that scroll: 1..29, or 30 alone at the end.
  void set_text_area(int top, int bottom);

  // The byte shown in a cell (row and column from 1); a black cell holds 32.
  unsigned char cell(int row, int column) const;
  // One row as 80 bytes, and with its trailing blanks removed.
  std::string row_text(int row) const;
  std::string row_text_trimmed(int row) const;

  // The inverted cursor block shown while a line input waits.
  void show_cursor_block(bool shown) { cursor_block_ = shown; }
  bool cursor_block_shown() const { return cursor_block_; }

  bool operator==(const TextScreen&) const = default;

 private:
  void put(unsigned char byte);
  void scroll_text_area();

  std::array<std::array<unsigned char, kColumns>, kRows> cells_{};
  int cursor_row_ = 1;
  int cursor_column_ = 1;
  bool held_ = false;
  int area_top_ = 1;
  int area_bottom_ = 29;
  bool cursor_block_ = false;
};

}  // namespace rowstack::platform
