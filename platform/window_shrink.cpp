#include "platform/window_shrink.h"

#include <algorithm>
#include <cstddef>

namespace rowstack::platform {

namespace {

struct Share {
  int source = 0;
  long long weight = 0;
};

// How much of each old pixel along one axis falls in each new one. On a
// line of length * to_length units, new pixel n covers [n, n + 1) x length
// and old pixel o covers [o, o + 1) x to_length; the shares of one new
// pixel add up to `length`.
std::vector<std::vector<Share>> shares_along(int length, int to_length) {
  std::vector<std::vector<Share>> shares(static_cast<std::size_t>(to_length));
  for (int n = 0; n < to_length; ++n) {
    const long long begin = static_cast<long long>(n) * length;
    const long long end = begin + length;
    for (int o = static_cast<int>(begin / to_length); o < length; ++o) {
      const long long old_begin = static_cast<long long>(o) * to_length;
      if (old_begin >= end) break;
      const long long overlap = std::min(end, old_begin + to_length) - std::max(begin, old_begin);
      if (overlap > 0) shares[static_cast<std::size_t>(n)].push_back({o, overlap});
    }
  }
  return shares;
}

}  // namespace

void shrink_picture(const std::vector<std::uint8_t>& pixels, int width, int height, int to_width, int to_height,
                    std::vector<std::uint8_t>& shrunk) {
  const auto across = shares_along(width, to_width);
  const auto down = shares_along(height, to_height);
  // Each old row narrowed first, its sums kept whole (times `width`).
  std::vector<long long> narrowed(static_cast<std::size_t>(height) * to_width);
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* row = pixels.data() + static_cast<std::size_t>(y) * width;
    for (int x = 0; x < to_width; ++x) {
      long long sum = 0;
      for (const Share& share : across[static_cast<std::size_t>(x)]) sum += share.weight * row[share.source];
      narrowed[static_cast<std::size_t>(y) * to_width + x] = sum;
    }
  }
  const long long area = static_cast<long long>(width) * height;
  shrunk.resize(static_cast<std::size_t>(to_width) * to_height);
  for (int y = 0; y < to_height; ++y) {
    for (int x = 0; x < to_width; ++x) {
      long long sum = 0;
      for (const Share& share : down[static_cast<std::size_t>(y)])
        sum += share.weight * narrowed[static_cast<std::size_t>(share.source) * to_width + x];
      shrunk[static_cast<std::size_t>(y) * to_width + x] = static_cast<std::uint8_t>((sum + area / 2) / area);
    }
  }
}

}  // namespace rowstack::platform
