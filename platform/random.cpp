#include "platform/random.h"

#include <bit>
#include <cmath>

#include "platform/real_clock.h"

namespace rowstack::platform {

namespace {

constexpr std::uint32_t kMultiplier = 0xFD43FD;
constexpr std::uint32_t kIncrement = 0xC39EC3;
constexpr std::uint32_t kStateMask = 0xFFFFFF;

// The low byte after `steps` steps of the generator: the low byte of a step
// depends on the low byte before it alone. The step x -> a x + c is composed
// with itself by squaring, so any count takes eight rounds.
std::uint32_t step_low_byte(std::uint32_t low, std::uint64_t steps) {
  std::uint32_t a = kMultiplier & 0xFF;
  std::uint32_t c = kIncrement & 0xFF;
  std::uint32_t total_a = 1;
  std::uint32_t total_c = 0;
  for (steps %= 256; steps != 0; steps >>= 1) {
    if (steps & 1) {
      total_a = (a * total_a) & 0xFF;
      total_c = (a * total_c + c) & 0xFF;
    }
    c = ((a + 1) * c) & 0xFF;
    a = (a * a) & 0xFF;
  }
  return (total_a * low + total_c) & 0xFF;
}

}  // namespace

std::int16_t scale_draw(float r, int n) {
  // Separate float statements: the product is rounded to single precision
  // before the floor, never kept wider.
  const volatile float product = r * static_cast<float>(n);
  const float whole = std::floor(static_cast<float>(product));
  return static_cast<std::int16_t>(static_cast<int>(whole) + 1);
}

Random::Random(Backend& clock) : clock_(clock) {}

float Random::timer_seconds() {
  const std::int64_t ms =
      ((clock_.milliseconds_since_midnight() % kMillisecondsPerDay) + kMillisecondsPerDay) %
      kMillisecondsPerDay;
  const double seconds = static_cast<double>(ms) / 1000.0;
  // nearbyint rounds half to even in the default rounding mode.
  const double ticks = std::nearbyint(seconds * 18.2);
  return static_cast<float>(ticks / 18.2);
}

void Random::randomize_seed(double x) {
  const std::uint32_t high = static_cast<std::uint32_t>(std::bit_cast<std::uint64_t>(x) >> 32);
  const std::uint32_t folded = ((high >> 16) ^ high) & 0xFFFF;
  random_state_ = (random_state_ & 0xFF) | (folded << 8);
}

float Random::random_single() {
  random_state_ = (random_state_ * kMultiplier + kIncrement) & kStateMask;
  return static_cast<float>(random_state_) / 16777216.0f;
}

std::int16_t Random::random_draw(int n) { return random_draw(n, timer_seconds()); }

std::int16_t Random::random_draw(int n, float seconds) {
  randomize_seed(static_cast<double>(seconds));
  return scale_draw(random_single(), n);
}

void Random::skip_draws(std::uint64_t count, float seconds) {
  if (count == 0) return;
  randomize_seed(static_cast<double>(seconds));
  const std::uint32_t low = step_low_byte(random_state_ & 0xFF, count - 1);
  random_state_ = (random_state_ & ~std::uint32_t{0xFF}) | low;
  random_single();
}

}  // namespace rowstack::platform
