#pragma once
// A picture made smaller by averaging: each pixel of the smaller picture is
// the mean of the part of the larger one that it covers, so that text drawn
// below its own size keeps every stroke, as a shade of grey.

#include <cstdint>
#include <vector>

namespace rowstack::platform {

// `pixels` holds `width` x `height` grey levels, one byte each, row by row
// from the top; `shrunk` gets `to_width` x `to_height` of them, each
// rounded to the nearest level. The new size is at least 1 and at most the
// old one on each axis.
void shrink_picture(const std::vector<std::uint8_t>& pixels, int width, int height, int to_width, int to_height,
                    std::vector<std::uint8_t>& shrunk);

}  // namespace rowstack::platform
