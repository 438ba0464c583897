#pragma once
// The game's random generator: a 24-bit linear congruential state that every
// draw re-seeds from the time of day first. Single precision is kept where
// the draws depend on it, so that every draw gives the same whole number on
// every machine.

#include <cstdint>

#include "platform/backend.h"

namespace rowstack::platform {

inline constexpr std::uint32_t kRandomStartState = 327680;

// floor(r x n) + 1 with the product rounded to single precision before the
// floor, as the draws are defined (a double product can differ by one).
std::int16_t scale_draw(float r, int n);

class Random {
 public:
  explicit Random(Backend& clock);

  // The time of day in seconds, in whole ticks of 1/18.2 s.
  float timer_seconds();
  // Sets the upper 16 bits of the state from the upper half of x's double
  // bits; the low byte of the former state stays.
  void randomize_seed(double x);
  // Steps the state and returns it as a fraction 0 <= r < 1.
  float random_single();
  // A whole number 1..n, right after re-seeding from timer_seconds.
  std::int16_t random_draw(int n);
  // The same draw re-seeded from a time of day already read, for a run of
  // draws that shares one reading of the clock.
  std::int16_t random_draw(int n, float seconds);
  // Leaves the state where `count` draws re-seeded from `seconds` would, in
  // constant time: every re-seed sets the same upper bits and keeps the low
  // byte, whose steps repeat every 256 draws, so only the last draw's start
  // matters. Whatever `n` the draws have, they step the state alike.
  void skip_draws(std::uint64_t count, float seconds);

  std::uint32_t random_state() const { return random_state_; }
  void set_random_state(std::uint32_t state) { random_state_ = state & 0xFFFFFF; }
  void restart() { random_state_ = kRandomStartState; }

 private:
  Backend& clock_;
  std::uint32_t random_state_ = kRandomStartState;
};

}  // namespace rowstack::platform
