// The picture of a window too small for it, made by averaging.

#include "platform/window_shrink.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <numeric>
#include <vector>

namespace rowstack::platform {
namespace {

using Pixels = std::vector<std::uint8_t>;

Pixels shrunk(const Pixels& pixels, int width, int height, int to_width, int to_height) {
  Pixels result;
  shrink_picture(pixels, width, height, to_width, to_height, result);
  return result;
}

TEST(WindowShrink, EachPixelIsTheMeanOfWhatItCovers) {
  struct Case {
    Pixels pixels;
    int width, height, to_width, to_height;
    Pixels expected;
  };
  const std::vector<Case> cases = {
      // The same size: unchanged.
      {{0, 7, 255, 30, 128, 1}, 3, 2, 3, 2, {0, 7, 255, 30, 128, 1}},
      // Halved: the mean of each 2 x 2 square, to the nearest level.
      {{0, 255, 255, 255, 0, 0, 255, 0}, 4, 2, 2, 1, {64, 191}},
      // 3 to 2: each new pixel covers one old pixel and half of the middle one.
      {{0, 255, 255}, 3, 1, 2, 1, {85, 255}},
      {{0, 255, 255}, 1, 3, 1, 2, {85, 255}},
      // 5 to 2: two and a half old pixels each, the middle one shared.
      {{255, 0, 0, 0, 0}, 5, 1, 2, 1, {102, 0}},
      {{0, 0, 255, 0, 0}, 5, 1, 2, 1, {51, 51}},
      // Everything into one pixel; a half rounds up.
      {{0, 1}, 2, 1, 1, 1, {1}},
      {{10, 20, 30, 40, 50, 60}, 3, 2, 1, 1, {35}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(shrunk(c.pixels, c.width, c.height, c.to_width, c.to_height), c.expected)
        << c.width << "x" << c.height << " to " << c.to_width << "x" << c.to_height;
}

// Shrunk by 1.6 on each axis, as the screen is in a window of 400 x 300: a
// line one pixel wide, wherever it lies, stays a line of the same grey all
// along its length, as light in all as before. Dropping rows and columns
// would lose every line it dropped.
TEST(WindowShrink, ALineOnePixelWideKeepsItsLightWhereverItLies) {
  constexpr int kWidth = 64, kHeight = 48, kToWidth = 40, kToHeight = 30;
  // The sum of the new grey levels that a full column or row gives: its
  // white pixels, each worth (40 x 30) / (64 x 48) of a new pixel. Each new
  // pixel that it touches may be rounded by half a level.
  constexpr double kColumnLight = 255.0 * kHeight * kToWidth * kToHeight / (kWidth * kHeight);
  constexpr double kRowLight = 255.0 * kWidth * kToWidth * kToHeight / (kWidth * kHeight);
  for (int column = 0; column < kWidth; ++column) {
    Pixels pixels(kWidth * kHeight, 0);
    for (int y = 0; y < kHeight; ++y) pixels[y * kWidth + column] = 255;
    const Pixels result = shrunk(pixels, kWidth, kHeight, kToWidth, kToHeight);
    const Pixels first_row(result.begin(), result.begin() + kToWidth);
    for (int y = 1; y < kToHeight; ++y)
      EXPECT_EQ(Pixels(result.begin() + y * kToWidth, result.begin() + (y + 1) * kToWidth), first_row)
          << "column " << column << ", row " << y;
    const int light = std::accumulate(result.begin(), result.end(), 0);
    EXPECT_NEAR(light, kColumnLight, kToHeight) << "column " << column;
  }
  for (int row = 0; row < kHeight; ++row) {
    Pixels pixels(kWidth * kHeight, 0);
    for (int x = 0; x < kWidth; ++x) pixels[row * kWidth + x] = 255;
    const Pixels result = shrunk(pixels, kWidth, kHeight, kToWidth, kToHeight);
    for (int y = 0; y < kToHeight; ++y)
      for (int x = 1; x < kToWidth; ++x)
        EXPECT_EQ(result[y * kToWidth + x], result[y * kToWidth]) << "row " << row << ", at " << x << "," << y;
    const int light = std::accumulate(result.begin(), result.end(), 0);
    EXPECT_NEAR(light, kRowLight, kToWidth) << "row " << row;
  }
}

}  // namespace
}  // namespace rowstack::platform
