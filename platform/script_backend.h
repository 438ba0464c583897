#pragma once
// The backend of the scripted runs: keys come from a stream one byte at a
// time as the game reads them, the clock stands still, pauses take no time,
// and every screen at which the game waits for keys is written out as text.

#include <cstdint>
#include <istream>
#include <ostream>

#include "platform/backend.h"

namespace rowstack::platform {

class ScriptBackend : public Backend {
 public:
  // `keys`: one key per byte, LF standing for Enter. `screens`: where each
  // waiting screen goes (none when null). `clock_ms`: the frozen time of day.
  ScriptBackend(std::istream& keys, std::ostream* screens, std::int64_t clock_ms);

  // The next scripted key; when the script is used up that is a close
  // request and "" is returned.
  std::string next_key(std::chrono::milliseconds timeout) override;
  // Scripted keys never count as waiting, so nothing is dropped.
  void discard_waiting_keys() override {}
  bool close_requested() const override { return close_requested_; }
  void pause(std::chrono::duration<double>) override {}
  std::int64_t milliseconds_since_midnight() override { return clock_ms_; }
  // Writes "=== screen K" and the 30 rows without their trailing blanks.
  void waiting_for_keys(const TextScreen& screen) override;

  int screens_shown() const { return screens_shown_; }

 private:
  std::istream& keys_;
  std::ostream* screens_;
  std::int64_t clock_ms_;
  bool close_requested_ = false;
  int screens_shown_ = 0;
};

}  // namespace rowstack::platform
