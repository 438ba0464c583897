#pragma once
// What differs between the window that players use and the scripted driver
// of the tests: where keys come from, the window itself, pauses and the clock.
// The game never calls a backend directly; it goes through the Console, the
// FileTable and the Random of its Platform.

#include <chrono>
#include <cstdint>
#include <string>

namespace rowstack::platform {

class TextScreen;

class Backend {
 public:
  virtual ~Backend() = default;

  // The window. The scripted backend has none and ignores these.
  virtual void hide_window() {}
  virtual void show_window() {}
  virtual void set_screen_mode() {}
  virtual void center_window() {}

  // The oldest waiting key ("" when none arrives within `timeout`): one byte,
  // or 0 followed by a scan code for an extended key.
  virtual std::string next_key(std::chrono::milliseconds timeout) = 0;
  // Drops every key that is waiting (the end of the program, a restart).
  virtual void discard_waiting_keys() = 0;
  // Set once the user closed the window (or the script ran out of keys).
  virtual bool close_requested() const = 0;

  // A real pause of the program (delay_seconds, byte 7); instant in scripts.
  virtual void pause(std::chrono::duration<double> length) = 0;
  // The time of day in milliseconds since local midnight, 0..86399999.
  virtual std::int64_t milliseconds_since_midnight() = 0;

  // The game starts to wait for a line input or for the final key press;
  // the screen is complete at this moment.
  virtual void waiting_for_keys(const TextScreen& screen) { (void)screen; }
};

}  // namespace rowstack::platform
