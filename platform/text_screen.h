#pragma once
// The 80 x 30 text screen as characters: what each cell shows, the cursor and
// the held line end, with the print rules of the screen. It knows nothing of
// pixels or windows; screen_image.h turns it into the 640 x 480 picture.

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace rowstack::platform {

class TextScreen {
 public:
  static constexpr int kColumns = 80;
  static constexpr int kRows = 30;
  static constexpr unsigned char kBlank = 32;

  TextScreen();

  // The fresh display: all black, text area rows 1..29, cursor at 1,1, no
  // held line end, no cursor block.
  void reset();
  // All 30 rows black, cursor at row 1, column 1.
  void clear();

  // Prints the bytes of `text` at the cursor, then ends the line when
  // `end_line` is set. CR and LF end the line; byte 7 draws nothing and calls
  // `bell` (the caller pauses); every other byte is drawn as its glyph.
  void print(std::string_view text, bool end_line, const std::function<void()>& bell = {});
  // A print statement: every item wrap-checked and printed by the rules
  // above, then the line end unless the statement continues on the same
  // line. An item that fits where it starts is copied straight into its row.
  void print_statement(std::span<const std::string_view> items, bool end_line,
                       const std::function<void()>& bell = {});
  // Print statements of one item each, every one ending its line.
  void print_lines(std::span<const std::string_view> lines, const std::function<void()>& bell = {});
  // Ends the line first when an item of `item_length` bytes does not fit on
  // the rest of it; nothing while a line end is held or in column 1.
  void wrap_check(std::size_t item_length);
  // The blanks (after a CR when the column lies to the left) that bring the
  // cursor to `column` when printed.
  std::string tab_to_column(int column) const;
  // Cursor to column 1 of the next row, scrolling the text area at its bottom.
  void line_end();

  int cursor_row() const { return cursor_row_; }
  int cursor_column() const { return cursor_column_; }
  bool line_end_held() const { return held_; }
  void set_cursor(int row, int column, bool held);
  // The rows that printing uses and that scroll (1..29, or 30 alone at the
  // end of the program); the cursor goes to the area's first row, column 1.
  void set_text_area(int top, int bottom);

  // The byte shown in a cell (row and column from 1); a black cell holds 32.
  unsigned char cell(int row, int column) const { return cells_[row - 1][column - 1]; }
  // One row as 80 bytes, and with its trailing blanks removed.
  std::string row_text(int row) const;
  std::string row_text_trimmed(int row) const;

  // The inverted cursor block shown while a line input waits.
  void show_cursor_block(bool shown) { cursor_block_ = shown; }
  bool cursor_block_shown() const { return cursor_block_; }

  bool operator==(const TextScreen&) const = default;

 private:
  void blank_row(int row);

  std::array<std::array<unsigned char, kColumns>, kRows> cells_{};
  int cursor_row_ = 1;
  int cursor_column_ = 1;
  bool held_ = false;
  int area_top_ = 1;
  int area_bottom_ = kRows - 1;
  bool cursor_block_ = false;
};

}  // namespace rowstack::platform
