#include "platform/real_clock.h"

#include <ctime>
#include <thread>

namespace rowstack::platform {

std::int64_t time_of_day_ms(std::int64_t reference_seconds, std::int64_t elapsed_ms) {
  const std::int64_t ms = (reference_seconds * 1000 + elapsed_ms) % kMillisecondsPerDay;
  return ms < 0 ? ms + kMillisecondsPerDay : ms;
}

RealClock::RealClock() {
  // Polls in steps of a millisecond: the reference lands within about one
  // millisecond of the second's start, and the wait ends within a second.
  const std::time_t start = std::time(nullptr);
  std::time_t now = start;
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
  while (now == start && std::chrono::steady_clock::now() < give_up) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    now = std::time(nullptr);
  }
  reference_tick_ = std::chrono::steady_clock::now();
  std::tm local{};
  if (localtime_r(&now, &local) != nullptr) {
    reference_seconds_ = std::int64_t{local.tm_hour} * 3600 + local.tm_min * 60 + local.tm_sec;
  }
}

std::int64_t RealClock::milliseconds_since_midnight() const {
  const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now() - reference_tick_);
  return time_of_day_ms(reference_seconds_, elapsed.count());
}

}  // namespace rowstack::platform
