// The print rules of the text screen: line ends, the held line end, the wrap
// check, tab, scrolling of rows 1..29 and the bottom row; and the statement
// and line printers, which must leave the screen as those rules do.

#include "platform/text_screen.h"

#include <gtest/gtest.h>

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace rowstack::platform {
namespace {

std::string repeat(char c, int n) { return std::string(n, c); }

TEST(TextScreen, PrintsAtTheCursorAndEndsTheLine) {
  TextScreen screen;
  screen.print("ABC", false);
  EXPECT_EQ(screen.row_text_trimmed(1), "ABC");
  EXPECT_EQ(screen.cursor_column(), 4);
  screen.print("DE", true);
  EXPECT_EQ(screen.row_text_trimmed(1), "ABCDE");
  EXPECT_EQ(screen.cursor_row(), 2);
  EXPECT_EQ(screen.cursor_column(), 1);
}

TEST(TextScreen, FreshScreenHoldsBlanks) {
  TextScreen screen;
  for (int row = 1; row <= TextScreen::kRows; ++row) {
    EXPECT_EQ(screen.row_text(row), repeat(' ', 80));
  }
}

TEST(TextScreen, EightyCharacterLineWithLineEndLeavesNoEmptyLine) {
  TextScreen screen;
  screen.print(repeat('A', 80), true);
  screen.print("B", true);
  EXPECT_EQ(screen.row_text(1), repeat('A', 80));
  EXPECT_EQ(screen.row_text_trimmed(2), "B");
}

TEST(TextScreen, EightyCharactersWithoutLineEndHoldTheLineEnd) {
  TextScreen screen;
  screen.print(repeat('A', 80), false);
  EXPECT_TRUE(screen.line_end_held());
  EXPECT_EQ(screen.cursor_row(), 1);
  EXPECT_EQ(screen.cursor_column(), 80);
  screen.print("", false);  // an empty text keeps the hold
  EXPECT_TRUE(screen.line_end_held());
  screen.print("B", false);
  EXPECT_FALSE(screen.line_end_held());
  EXPECT_EQ(screen.row_text(1), repeat('A', 80));
  EXPECT_EQ(screen.row_text_trimmed(2), "B");
}

TEST(TextScreen, StatementEndAfterHeldLineEndMakesOneLineEnd) {
  // 80 characters as an item, then the statement's line end: no empty line.
  TextScreen screen;
  screen.print(repeat('A', 80), false);
  screen.print("", true);
  EXPECT_FALSE(screen.line_end_held());
  EXPECT_EQ(screen.cursor_row(), 2);
  EXPECT_EQ(screen.cursor_column(), 1);
  screen.print("B", true);
  EXPECT_EQ(screen.row_text_trimmed(2), "B");
}

TEST(TextScreen, LongTextBreaksAtColumnEighty) {
  TextScreen screen;
  screen.print(repeat('A', 80) + "BCDEF", false);
  EXPECT_EQ(screen.row_text(1), repeat('A', 80));
  EXPECT_EQ(screen.row_text_trimmed(2), "BCDEF");
  EXPECT_FALSE(screen.line_end_held());
}

TEST(TextScreen, CarriageReturnAndLineFeedEndTheLine) {
  TextScreen screen;
  screen.print("A\rB\nC", true);
  EXPECT_EQ(screen.row_text_trimmed(1), "A");
  EXPECT_EQ(screen.row_text_trimmed(2), "B");
  EXPECT_EQ(screen.row_text_trimmed(3), "C");
  EXPECT_EQ(screen.cursor_row(), 4);
  // A CR as the last byte is a line end of its own before the statement's.
  screen.print("D\r", true);
  EXPECT_EQ(screen.cursor_row(), 6);
}

TEST(TextScreen, BellDrawsNothingAndCallsBack) {
  TextScreen screen;
  int bells = 0;
  screen.print("A\aB", false, [&] { ++bells; });
  EXPECT_EQ(bells, 1);
  EXPECT_EQ(screen.row_text_trimmed(1), "AB");
}

TEST(TextScreen, ControlBytesOtherThanLineEndsAreDrawn) {
  TextScreen screen;
  screen.print("\x1b\xff", false);
  EXPECT_EQ(screen.cell(1, 1), 27);
  EXPECT_EQ(screen.cell(1, 2), 255);
  EXPECT_EQ(screen.cursor_column(), 3);
}

TEST(TextScreen, WrapCheck) {
  struct Case {
    int start_column;
    std::size_t item_length;
    int row_after, column_after;
  };
  const Case cases[] = {
      {75, 10, 2, 1},   // does not fit: next row
      {71, 10, 1, 71},  // fits exactly up to column 80
      {1, 100, 1, 1},   // column 1: left to break at column 80
      {80, 1, 1, 80},   // one character in the last column fits
      {80, 2, 2, 1},
  };
  for (const Case& c : cases) {
    TextScreen screen;
    screen.print(repeat('x', c.start_column - 1), false);
    screen.wrap_check(c.item_length);
    EXPECT_EQ(screen.cursor_row(), c.row_after) << c.start_column << " " << c.item_length;
    EXPECT_EQ(screen.cursor_column(), c.column_after) << c.start_column << " " << c.item_length;
  }
}

TEST(TextScreen, ItemEndingInColumnEightyHoldsAndWrapCheckWaits) {
  TextScreen screen;
  screen.print(repeat('x', 70), false);
  screen.wrap_check(10);
  screen.print(repeat('y', 10), false);
  EXPECT_TRUE(screen.line_end_held());
  screen.wrap_check(5);  // nothing while held
  EXPECT_EQ(screen.cursor_row(), 1);
  screen.print("zzzzz", false);
  EXPECT_EQ(screen.row_text_trimmed(2), "zzzzz");
}

TEST(TextScreen, TabToColumn) {
  struct Case {
    int cursor_column, column;
    std::string text;
  };
  const Case cases[] = {
      {1, 11, std::string(10, ' ')},
      {1, 90, std::string(9, ' ')},  // 90 is column 10
      {20, 5, "\r" + std::string(4, ' ')},
      {20, 20, ""},
      {1, 0, ""},  // counts as column 1
      {5, -3, "\r"},
      {1, 160, ""},  // 160 modulo 80 is 0, counted as 1
      {1, 80, std::string(79, ' ')},
  };
  for (const Case& c : cases) {
    TextScreen screen;
    screen.print(repeat('x', c.cursor_column - 1), false);
    EXPECT_EQ(screen.tab_to_column(c.column), c.text) << c.cursor_column << " -> " << c.column;
  }
}

TEST(TextScreen, TabPrintedLeftOfCursorContinuesOnNextRow) {
  TextScreen screen;
  screen.print(repeat('x', 19), false);
  screen.print(screen.tab_to_column(5), false);
  screen.print("Y", false);
  EXPECT_EQ(screen.row_text_trimmed(2), "    Y");
}

// Rows 1..29 labelled, and a marker on row 30.
TextScreen full_screen() {
  TextScreen screen;
  screen.set_text_area(30, 30);
  screen.print("BOTTOM", false);
  screen.set_text_area(1, 29);
  for (int row = 1; row <= 29; ++row) screen.print("row " + std::to_string(row), row < 29);
  return screen;
}

TEST(TextScreen, LineEndOnRow29ScrollsRowsAboveAndLeavesRow30) {
  TextScreen screen = full_screen();
  EXPECT_EQ(screen.cursor_row(), 29);
  screen.print("", true);
  EXPECT_EQ(screen.row_text_trimmed(1), "row 2");
  EXPECT_EQ(screen.row_text_trimmed(28), "row 29");
  EXPECT_EQ(screen.row_text_trimmed(29), "");
  EXPECT_EQ(screen.row_text_trimmed(30), "BOTTOM");
  EXPECT_EQ(screen.cursor_row(), 29);
  EXPECT_EQ(screen.cursor_column(), 1);
}

TEST(TextScreen, LongTextOnRow29ScrollsAsItBreaks) {
  TextScreen screen = full_screen();
  screen.print("\r" + repeat('A', 85), false);
  EXPECT_EQ(screen.row_text_trimmed(27), "row 29");
  EXPECT_EQ(screen.row_text(28), repeat('A', 80));
  EXPECT_EQ(screen.row_text_trimmed(29), "AAAAA");
  EXPECT_EQ(screen.row_text_trimmed(30), "BOTTOM");
}

TEST(TextScreen, ClearBlanksAllThirtyRows) {
  TextScreen screen = full_screen();
  screen.clear();
  for (int row = 1; row <= 30; ++row) EXPECT_EQ(screen.row_text_trimmed(row), "") << row;
  EXPECT_EQ(screen.cursor_row(), 1);
  EXPECT_EQ(screen.cursor_column(), 1);
}

TEST(TextScreen, BottomRowAloneAsTextArea) {
  TextScreen screen = full_screen();
  screen.set_text_area(30, 30);
  screen.line_end();
  EXPECT_EQ(screen.row_text_trimmed(30), "");
  screen.print("END", false);
  EXPECT_EQ(screen.row_text_trimmed(30), "END");
  EXPECT_EQ(screen.row_text_trimmed(29), "row 29");
  EXPECT_EQ(screen.row_text_trimmed(1), "row 1");
}

// A statement by the general rules: every item wrap-checked and printed,
// then the line end as an empty print with it.
void general_statement(TextScreen& screen, std::span<const std::string_view> items, bool end_line,
                       const std::function<void()>& bell) {
  for (std::string_view item : items) {
    screen.wrap_check(item.size());
    screen.print(item, false, bell);
  }
  if (end_line) screen.print("", true, bell);
}

// What a screen shows and where its cursor stands, for failure messages.
std::string described(const TextScreen& screen) {
  std::string text;
  for (int row = 1; row <= TextScreen::kRows; ++row) {
    const std::string row_text = screen.row_text_trimmed(row);
    if (!row_text.empty()) text += std::to_string(row) + ": " + row_text + "\n";
  }
  return text + "cursor " + std::to_string(screen.cursor_row()) + "," +
         std::to_string(screen.cursor_column()) + (screen.line_end_held() ? " held" : "");
}

// An item as a trace shows it, its line ends and bells written as \r, \n
// and \a.
std::string shown(std::string_view item) {
  std::string text = "[";
  for (char c : item) {
    text += c == '\r' ? "\\r" : c == '\n' ? "\\n" : c == '\a' ? "\\a" : std::string(1, c);
  }
  return text + "]";
}

// Where a statement starts: column 1, mid-row, a held line end after an
// 80-character item (and one set mid-row), and mid-row on the last row of
// the text area.
struct Start {
  const char* name;
  std::function<void(TextScreen&)> set_up;
};
const std::vector<Start>& starts() {
  static const std::vector<Start> all = {
      {"column 1", [](TextScreen&) {}},
      {"column 75", [](TextScreen& s) { s.print(repeat('.', 74), false); }},
      {"held line end", [](TextScreen& s) { s.print(repeat('.', 80), false); }},
      {"held line end in column 40", [](TextScreen& s) { s.set_cursor(3, 40, true); }},
      {"row 29, column 60", [](TextScreen& s) { s.set_cursor(29, 60, false); }},
  };
  return all;
}

// Item lists: fitting items, an item that needs the wrap, 79, 80 and 81
// characters, line ends and a bell inside an item, empty items and none.
const std::vector<std::vector<std::string_view>>& item_lists() {
  static const std::string r79 = repeat('R', 79), r80 = repeat('E', 80), r81 = repeat('L', 81);
  static const std::vector<std::vector<std::string_view>> all = {
      {"ABC", "DEF"},
      {"0123456789", "X"},
      {r79},
      {r80},
      {r81},
      {"AB", r80, "CD"},
      {"A\rB", "C"},
      {"A\nB"},
      {"x\ay", "z"},
      {"ABCD\r"},
      {"", "", "Q"},
      {""},
      {},
  };
  return all;
}

// A way of printing onto a screen, given what a bell calls.
using Printing = std::function<void(TextScreen&, const std::function<void()>&)>;

// Prints onto two screens set up alike, the one by `fast` and the other by
// `general`, and expects the same screens and the same bells.
void expect_same_screens(const Start& start, const Printing& fast, const Printing& general) {
  TextScreen fast_screen, general_screen;
  start.set_up(fast_screen);
  start.set_up(general_screen);
  int fast_bells = 0, general_bells = 0;
  fast(fast_screen, [&] { ++fast_bells; });
  general(general_screen, [&] { ++general_bells; });
  EXPECT_EQ(described(fast_screen), described(general_screen));
  EXPECT_TRUE(fast_screen == general_screen);
  EXPECT_EQ(fast_bells, general_bells);
}

std::string listed(std::span<const std::string_view> items) {
  std::string text;
  for (std::string_view item : items) text += " " + shown(item);
  return text;
}

TEST(TextScreen, StatementsLeaveTheScreenAsTheGeneralRulesDo) {
  for (const Start& start : starts()) {
    for (const auto& items : item_lists()) {
      for (bool end_line : {false, true}) {
        SCOPED_TRACE(std::string(start.name) + (end_line ? ", line end" : "") + ", items" + listed(items));
        expect_same_screens(
            start,
            [&](TextScreen& screen, const std::function<void()>& bell) {
              screen.print_statement(items, end_line, bell);
            },
            [&](TextScreen& screen, const std::function<void()>& bell) {
              general_statement(screen, items, end_line, bell);
            });
      }
    }
  }
}

TEST(TextScreen, LinesLeaveTheScreenAsOneStatementEachDoes) {
  const std::string r71 = repeat('B', 71), r80 = repeat('E', 80), r81 = repeat('L', 81);
  const std::vector<std::vector<std::string_view>> line_lists = {
      {"A", "BC"},
      {"", "", r71, "", "", r71, "", ""},
      {r80, "after"},
      {r81, "after"},
      {"A\rB", "x\ay", "C\n"},
      {"", ""},
      {},
  };
  for (const Start& start : starts()) {
    for (const auto& lines : line_lists) {
      SCOPED_TRACE(std::string(start.name) + ", lines" + listed(lines));
      expect_same_screens(
          start,
          [&](TextScreen& screen, const std::function<void()>& bell) { screen.print_lines(lines, bell); },
          [&](TextScreen& screen, const std::function<void()>& bell) {
            for (const std::string_view& line : lines) {
              general_statement(screen, std::span(&line, 1), true, bell);
            }
          });
    }
  }
}

}  // namespace
}  // namespace rowstack::platform
