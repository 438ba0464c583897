#pragma once
// The time of day of the real window backend: the local time in whole
// seconds taken at the moment the system clock's second changes, carried on
// by a monotonic millisecond counter, so that it never jumps with the wall
// clock and wraps at midnight.

#include <chrono>
#include <cstdint>

namespace rowstack::platform {

inline constexpr std::int64_t kMillisecondsPerDay = 86400000;

// The time of day from a reference taken at `reference_seconds` after local
// midnight and `elapsed_ms` counted since, modulo one day.
std::int64_t time_of_day_ms(std::int64_t reference_seconds, std::int64_t elapsed_ms);

class RealClock {
 public:
  // Waits (at most about a second) for the system clock's second to change
  // and takes the reference there.
  RealClock();

  // Milliseconds since local midnight, 0..86399999.
  std::int64_t milliseconds_since_midnight() const;

 private:
  std::int64_t reference_seconds_ = 0;
  std::chrono::steady_clock::time_point reference_tick_;
};

}  // namespace rowstack::platform
