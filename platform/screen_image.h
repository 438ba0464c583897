#pragma once
// The 640 x 480 one-bit picture of the text screen, as the window shows it:
// each cell an 8 x 16 glyph in white on black, the cursor block (while a
// line input waits) drawn as the inverted cursor cell.

#include <array>
#include <cstdint>
#include <filesystem>

#include "platform/text_screen.h"

namespace rowstack::platform {

struct ScreenImage {
  static constexpr int kWidth = 640;
  static constexpr int kHeight = 480;
  static constexpr int kBytesPerRow = kWidth / 8;

  // Row by row from the top, 8 pixels per byte, the leftmost in the high bit;
  // a bit is 1 where the pixel is white (text) and 0 where it is black.
  std::array<std::uint8_t, kBytesPerRow * kHeight> bits{};

  // True where the pixel at x (0..639), y (0..479) is white.
  bool white(int x, int y) const { return (bits[y * kBytesPerRow + x / 8] >> (7 - x % 8)) & 1; }

  bool operator==(const ScreenImage&) const = default;
};

ScreenImage render_screen(const TextScreen& screen);

// Writes the image as a binary PBM (P4) file. PBM marks black pixels with 1,
// so the file's bits are the image's inverted and it looks like the window.
// False when the file cannot be written.
bool write_pbm(const ScreenImage& image, const std::filesystem::path& file);

}  // namespace rowstack::platform
