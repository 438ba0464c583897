#include "platform/screen_image.h"

#include <fstream>
#include <string>

#include "platform/font_8x16.h"

namespace rowstack::platform {

// Draws every cell's glyph; a cell is exactly one byte of a pixel row since
// the glyphs are 8 pixels wide, so a glyph row is copied as one byte.
ScreenImage render_screen(const TextScreen& screen) {
  ScreenImage image;
  for (int row = 1; row <= TextScreen::kRows; ++row) {
    for (int column = 1; column <= TextScreen::kColumns; ++column) {
      const Glyph& glyph = kFont8x16[screen.cell(row, column)];
      const bool inverted =
          screen.cursor_block_shown() && row == screen.cursor_row() && column == screen.cursor_column();
      for (int y = 0; y < 16; ++y) {
        const auto bits = static_cast<std::uint8_t>(inverted ? ~glyph[y] : glyph[y]);
        image.bits[((row - 1) * 16 + y) * ScreenImage::kBytesPerRow + (column - 1)] = bits;
      }
    }
  }
  return image;
}

// The header, then the rows of inverted bits (1 is black in PBM).
// The stream is checked after the last byte so a full disk is reported.
bool write_pbm(const ScreenImage& image, const std::filesystem::path& file) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out << "P4\n" << ScreenImage::kWidth << ' ' << ScreenImage::kHeight << '\n';
  std::string data(image.bits.size(), '\0');
  for (std::size_t i = 0; i < image.bits.size(); ++i) data[i] = static_cast<char>(~image.bits[i]);
  out.write(data.data(), static_cast<std::streamsize>(data.size()));
  out.flush();
  return static_cast<bool>(out);
}

}  // namespace rowstack::platform
