/*
 * Checks that cell names and indices translate both ways, that only exact names count as cells,
 * and that a colour swap leaves blanks and other characters alone.
 */
#include "board/board_geometry.h"

#include <gtest/gtest.h>

namespace rowstack {
namespace {

TEST(BoardGeometry, CellNamesAndIndicesRoundTrip) {
  for (int i = 0; i < kCells; ++i) {
    EXPECT_EQ(cell_index_of(cell_name(i)), i);
  }
  EXPECT_EQ(cell_name(0), "A1");
  EXPECT_EQ(cell_name(5), "A6");
  // Indices climb a column before moving on: six rows make B1 6.
  EXPECT_EQ(cell_name(6), "B1");
  EXPECT_EQ(cell_name(41), "G6");
}

TEST(BoardGeometry, OnlyExactUpperCaseNamesAreCells) {
  for (const char* bad : {"", "a1", "H1", "A0", "A7", "A1 ", " A1", "A"}) {
    EXPECT_FALSE(cell_index_of(bad).has_value()) << '"' << bad << '"';
    EXPECT_EQ(cell_named(bad), kNoCell) << '"' << bad << '"';
  }
  EXPECT_EQ(cell_name(kNoCell), "");
}

TEST(BoardGeometry, ColourSwapExchangesOnlyTheMarks) { EXPECT_EQ(colour_swap("XO X-O"), "OX O-X"); }

}  // namespace
}  // namespace rowstack
