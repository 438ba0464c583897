#pragma once
// The game's random generator: a 24-bit linear congruential state that every
// draw re-seeds from the time of day first.

#include <cstdint>

#include "platform/backend.h"

namespace rowstack::platform {

inline constexpr std::uint32_t kRandomStartState = 327680;

class Random {
 public:
  explicit Random(Backend& clock);

  float timer_seconds();
  void randomize_seed(double x);
  float random_single();
  // A whole number 1..n, right after re-seeding from timer_seconds.
  std::int16_t random_draw(int n);

  std::uint32_t random_state() const { return random_state_; }
  void set_random_state(std::uint32_t state) { random_state_ = state & 0xFFFFFF; }
  void restart() { random_state_ = kRandomStartState; }

 private:
  Backend& clock_;
  std::uint32_t random_state_ = kRandomStartState;
};

}  // namespace rowstack::platform
