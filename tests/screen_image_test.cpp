// The screen as pixels: glyphs of the font in white on black, the cursor
// block, and the PBM file that the window test compares with.

#include "platform/screen_image.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/font_8x16.h"
#include "tests/support/test_platform.h"

namespace rowstack::platform {
namespace {

bool blank(const Glyph& glyph) {
  for (auto row : glyph) {
    if (row) return false;
  }
  return true;
}

TEST(Font, BlankCellsAreBlackAndPrintableCharactersAreDrawn) {
  EXPECT_TRUE(blank(kFont8x16[32]));
  EXPECT_TRUE(blank(kFont8x16[0]));
  for (int byte = 33; byte < 127; ++byte) EXPECT_FALSE(blank(kFont8x16[byte])) << byte;
  EXPECT_FALSE(blank(kFont8x16[219]));  // the full block
  for (auto row : kFont8x16[219]) EXPECT_EQ(row, 0xFF);
  EXPECT_NE(kFont8x16['O'], kFont8x16['0']);
  EXPECT_NE(kFont8x16['X'], kFont8x16['x']);
}

TEST(ScreenImage, BlankScreenIsBlack) {
  const ScreenImage image = render_screen(TextScreen());
  for (auto byte : image.bits) ASSERT_EQ(byte, 0);
}

// True when the 8 x 16 cell at row, column shows `glyph`, inverted or not.
bool cell_shows(const ScreenImage& image, int row, int column, const Glyph& glyph, bool inverted) {
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 8; ++x) {
      const bool set = (glyph[y] >> (7 - x)) & 1;
      if (image.white((column - 1) * 8 + x, (row - 1) * 16 + y) != (set != inverted)) return false;
    }
  }
  return true;
}

TEST(ScreenImage, EachCellShowsItsGlyph) {
  TextScreen screen;
  screen.print("X", true);
  screen.print(std::string(79, ' ') + "O", false);
  const ScreenImage image = render_screen(screen);
  EXPECT_TRUE(cell_shows(image, 1, 1, kFont8x16['X'], false));
  EXPECT_TRUE(cell_shows(image, 2, 80, kFont8x16['O'], false));
  EXPECT_TRUE(cell_shows(image, 2, 79, kFont8x16[' '], false));
}

TEST(ScreenImage, CursorBlockInvertsTheCursorCell) {
  TextScreen screen;
  screen.print("AB", false);
  screen.show_cursor_block(true);
  ScreenImage image = render_screen(screen);
  EXPECT_TRUE(cell_shows(image, 1, 3, kFont8x16[' '], true));
  EXPECT_TRUE(cell_shows(image, 1, 2, kFont8x16['B'], false));
  screen.show_cursor_block(false);
  image = render_screen(screen);
  EXPECT_TRUE(cell_shows(image, 1, 3, kFont8x16[' '], false));
}

TEST(ScreenImage, PbmFileLooksLikeTheWindow) {
  TextScreen screen;
  screen.print("A", false);
  const ScreenImage image = render_screen(screen);
  const rowstack::testing::TempFolder folder;
  const auto file = folder.path() / "screen.pbm";
  ASSERT_TRUE(write_pbm(image, file));
  std::ifstream in(file, std::ios::binary);
  const std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::string header = "P4\n640 480\n";
  ASSERT_EQ(data.size(), header.size() + 80 * 480);
  EXPECT_EQ(data.substr(0, header.size()), header);
  // PBM's 1 is black: the black background is all ones, the glyph's white
  // pixels are zeros.
  for (int y = 0; y < 16; ++y) {
    EXPECT_EQ(static_cast<unsigned char>(data[header.size() + y * 80]),
              static_cast<unsigned char>(~kFont8x16['A'][y]));
  }
  EXPECT_EQ(static_cast<unsigned char>(data.back()), 0xFF);
  EXPECT_FALSE(write_pbm(image, "/nonexistent-folder/x.pbm"));
}

}  // namespace
}  // namespace rowstack::platform
