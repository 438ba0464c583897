// The print rules of the text screen: line ends, the held line end, the wrap
// check, tab, scrolling of rows 1..29 and the bottom row.

#include "platform/text_screen.h"

#include <gtest/gtest.h>

#include <string>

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

}  // namespace
}  // namespace rowstack::platform
