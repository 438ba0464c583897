// The font's box drawings and triangles: each drawn as itself rather than as
// its single-line or arrow look-alike, and the box drawings meeting each other
// at the cell edges so that boxes of any of them join.

#include "platform/font_8x16.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/screen_image.h"
#include "platform/text_screen.h"

namespace rowstack::platform {
namespace {

bool lit(const Glyph& glyph, int x, int y) { return (glyph[y] >> (7 - x)) & 1; }

// The unbroken runs of set bits in a line of pixels, and the pixels set.
struct Runs {
  int count = 0;
  int pixels = 0;
};

Runs runs(unsigned bits) {
  Runs result;
  for (unsigned before = 0; bits; before = bits & 1, bits >>= 1) {
    result.count += (bits & 1) && !before;
    result.pixels += bits & 1;
  }
  return result;
}

TEST(Font, DoubleLinesAndTrianglesDifferFromTheirLookAlikes) {
  struct Case {
    unsigned char byte;
    unsigned char look_alike;
  };
  const Case cases[] = {
      {0xB5, 0xB4}, {0xB6, 0xB4}, {0xB9, 0xB4},                // ╡ ╢ ╣ and ┤
      {0xB7, 0xBF}, {0xB8, 0xBF}, {0xBB, 0xBF},                // ╖ ╕ ╗ and ┐
      {0xBC, 0xD9}, {0xBD, 0xD9}, {0xBE, 0xD9},                // ╝ ╜ ╛ and ┘
      {0xC6, 0xC3}, {0xC7, 0xC3}, {0xCC, 0xC3},                // ╞ ╟ ╠ and ├
      {0xC8, 0xC0}, {0xD3, 0xC0}, {0xD4, 0xC0},                // ╚ ╙ ╘ and └
      {0xC9, 0xDA}, {0xD5, 0xDA}, {0xD6, 0xDA},                // ╔ ╒ ╓ and ┌
      {0xCA, 0xC1}, {0xCF, 0xC1}, {0xD0, 0xC1},                // ╩ ╧ ╨ and ┴
      {0xCB, 0xC2}, {0xD1, 0xC2}, {0xD2, 0xC2},                // ╦ ╤ ╥ and ┬
      {0xCE, 0xC5}, {0xD7, 0xC5}, {0xD8, 0xC5},                // ╬ ╫ ╪ and ┼
      {0xBA, 0xB3}, {0xCD, 0xC4},                              // ║ │, ═ ─
      {0x10, 0x1A}, {0x11, 0x1B}, {0x1E, 0x18}, {0x1F, 0x19},  // ► ◄ ▲ ▼ and → ← ↑ ↓
  };
  for (const Case& c : cases) {
    EXPECT_NE(kFont8x16[c.byte], kFont8x16[c.look_alike]) << int(c.byte);
  }
}

// The pixels lit along one edge of a glyph: the row's bits for the top and
// bottom edges, one bit per row for the left and right ones.
enum Edge { kTop, kBottom, kLeft, kRight };

unsigned edge_pixels(const Glyph& glyph, Edge edge) {
  if (edge == kTop) return glyph[0];
  if (edge == kBottom) return glyph[15];
  unsigned pixels = 0;
  for (int y = 0; y < 16; ++y) pixels = pixels << 1 | lit(glyph, edge == kLeft ? 0 : 7, y);
  return pixels;
}

TEST(Font, BoxDrawingsMeetTheStraightLinesAtTheCellEdges) {
  // Each arm, up, down, left, right: 0 none, 1 single, 2 double. An arm must
  // reach the cell edge exactly where the straight line of its kind does
  // (│ or ║ for the upper and lower edges, ─ or ═ for the side ones), so
  // that it joins whatever box drawing lies next to it; no arm, no pixel.
  struct Case {
    unsigned char byte;
    const char* arms;
  };
  const Case cases[] = {
      {0xB3, "1100"}, {0xB4, "1110"}, {0xB5, "1120"}, {0xB6, "2210"}, {0xB7, "0210"},
      {0xB8, "0120"}, {0xB9, "2220"}, {0xBA, "2200"}, {0xBB, "0220"}, {0xBC, "2020"},
      {0xBD, "2010"}, {0xBE, "1020"}, {0xBF, "0110"}, {0xC0, "1001"}, {0xC1, "1011"},
      {0xC2, "0111"}, {0xC3, "1101"}, {0xC4, "0011"}, {0xC5, "1111"}, {0xC6, "1102"},
      {0xC7, "2201"}, {0xC8, "2002"}, {0xC9, "0202"}, {0xCA, "2022"}, {0xCB, "0222"},
      {0xCC, "2202"}, {0xCD, "0022"}, {0xCE, "2222"}, {0xCF, "1022"}, {0xD0, "2011"},
      {0xD1, "0122"}, {0xD2, "0211"}, {0xD3, "2001"}, {0xD4, "1002"}, {0xD5, "0102"},
      {0xD6, "0201"}, {0xD7, "2211"}, {0xD8, "1122"}, {0xD9, "1010"}, {0xDA, "0101"},
  };
  const unsigned vertical[] = {0, edge_pixels(kFont8x16[0xB3], kTop), edge_pixels(kFont8x16[0xBA], kTop)};
  const unsigned horizontal[] = {0, edge_pixels(kFont8x16[0xC4], kLeft), edge_pixels(kFont8x16[0xCD], kLeft)};
  // A double line is two strokes, either side of where the single one runs.
  for (const unsigned* line : {vertical, horizontal}) {
    EXPECT_EQ(runs(line[1]).count, 1);
    EXPECT_EQ(runs(line[2]).count, 2);
    EXPECT_EQ(line[1] & line[2], 0u);
    EXPECT_GT(line[2], line[1]);             // a stroke on one side of it
    EXPECT_NE(line[2] & (line[1] - 1), 0u);  // and one on the other
  }
  for (const Case& c : cases) {
    const Glyph& glyph = kFont8x16[c.byte];
    const Edge edges[] = {kTop, kBottom, kLeft, kRight};
    for (int arm = 0; arm < 4; ++arm) {
      const int weight = c.arms[arm] - '0';
      const unsigned expected = arm < 2 ? vertical[weight] : horizontal[weight];
      EXPECT_EQ(edge_pixels(glyph, edges[arm]), expected) << int(c.byte) << " arm " << arm;
    }
  }
}

// The number of regions of white pixels, or of black ones, within the first
// `rows` x `columns` cells of the picture. White pixels join their four
// neighbours and black ones their eight, so that strokes that only touch
// at a corner leave a gap between them.
int regions(const ScreenImage& image, int rows, int columns, bool white) {
  const int width = columns * 8, height = rows * 16;
  std::vector<char> seen(width * height, 0);
  int count = 0;
  for (int start = 0; start < width * height; ++start) {
    if (seen[start] || image.white(start % width, start / width) != white) continue;
    ++count;
    std::vector<int> stack{start};
    seen[start] = 1;
    while (!stack.empty()) {
      const int x = stack.back() % width, y = stack.back() / width;
      stack.pop_back();
      for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
          const int nx = x + dx, ny = y + dy;
          if ((white && dx && dy) || nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
          const int n = ny * width + nx;
          if (!seen[n] && image.white(nx, ny) == white) {
            seen[n] = 1;
            stack.push_back(n);
          }
        }
      }
    }
  }
  return count;
}

TEST(Font, DoubleBoxOfFourCellsIsClosedOutlines) {
  // ╔═╦═╗ / ║ ║ ║ / ╠═╬═╣ / ║ ║ ║ / ╚═╩═╝ with a blank row and column around
  // it: an outer outline and the four inner ones, with the gap of the double
  // lines one channel between them. A break at any join merges two black
  // regions; a stroke across the channel cuts one in two.
  const std::string lines[] = {"\xC9\xCD\xCB\xCD\xBB", "\xBA \xBA \xBA", "\xCC\xCD\xCE\xCD\xB9",
                               "\xBA \xBA \xBA", "\xC8\xCD\xCA\xCD\xBC"};
  TextScreen screen;
  screen.print("", true);
  for (const std::string& line : lines) screen.print(" " + line, true);
  const ScreenImage image = render_screen(screen);
  EXPECT_EQ(regions(image, 7, 7, true), 5);
  // Outside, the channel, and the four cells.
  EXPECT_EQ(regions(image, 7, 7, false), 6);
}

TEST(Font, TrianglesAreSolidAndWidenFromTipToBase) {
  // Along the triangle's axis from its tip, each line across it is one
  // unbroken run no shorter than the one before, up to a base of at least
  // six pixels; an arrow's head narrows again into its stem.
  struct Case {
    unsigned char byte;
    bool vertical;  // ▲ ▼ point up or down; ► ◄ sideways
    bool tip_first; // the tip at the top or the left
  };
  const Case cases[] = {{0x1E, true, true}, {0x1F, true, false}, {0x10, false, false}, {0x11, false, true}};
  for (const Case& c : cases) {
    const Glyph& glyph = kFont8x16[c.byte];
    const int lines = c.vertical ? 16 : 8, length = c.vertical ? 8 : 16;
    int base = 0;
    bool past_base = false;
    for (int i = 0; i < lines; ++i) {
      const int line = c.tip_first ? i : lines - 1 - i;
      unsigned bits = 0;
      for (int j = 0; j < length; ++j) bits = bits << 1 | (c.vertical ? lit(glyph, j, line) : lit(glyph, line, j));
      const Runs across = runs(bits);
      past_base = past_base || (across.pixels == 0 && base > 0);
      if (past_base) {
        EXPECT_EQ(across.pixels, 0) << int(c.byte) << " line " << line;
        continue;
      }
      EXPECT_LE(across.count, 1) << int(c.byte) << " line " << line;
      EXPECT_GE(across.pixels, base) << int(c.byte) << " line " << line;
      base = across.pixels;
    }
    EXPECT_GE(base, 6) << int(c.byte);
  }
}

}  // namespace
}  // namespace rowstack::platform
