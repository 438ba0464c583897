#pragma once
// The game's text screen and keyboard: printing by the screen's rules, the
// line input, the final key wait and the end of the program. All calls come
// from the game thread; a display thread may take snapshots at any time.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <mutex>
#include <span>
#include <string>
#include <string_view>

#include "platform/backend.h"
#include "platform/fixed_text.h"
#include "platform/text_screen.h"

namespace rowstack::platform {

class Console {
 public:
  // The longest entry a line input takes.
  static constexpr std::size_t kMaxEntry = 255;

  explicit Console(Backend& backend);

  // What the end of the program does before it waits for its key (the
  // Platform closes every open file here).
  void set_before_end(std::function<void()> before_end) { before_end_ = std::move(before_end); }

  // Window and display.
  void hide_window();
  void show_window();
  void set_screen_mode();
  void delay_seconds(double seconds);
  void center_window();
  void clear_screen();

  // Printing.
  void print_string(std::string_view text, int end_line);
  std::string tab_to_column(std::int16_t column);
  static std::string str_of_int64(std::int64_t value);
  // A print statement: every item wrap-checked and printed, then the line end
  // unless the statement continues on the same line.
  void print_statement(std::initializer_list<std::string_view> items, bool end_line = true);
  // Print statements of one item each, every one ending its line (an empty
  // item stands for an empty statement), under one hold of the screen.
  void print_lines(std::span<const std::string_view> lines);
  // A number as a print item: str_of_int64 and one trailing blank.
  static NumberText number_item(std::int64_t value);

  // Keyboard. A prompt prints its text and "? " without wrap check, reads the
  // line, and stops the program when a close was requested meanwhile.
  void input_statement(std::string& target);
  void input_statement(std::int16_t& target);
  void input_statement(std::int64_t& target);
  void prompt(std::string_view text, std::string& target);
  void prompt(std::string_view text, std::int16_t& target);
  void prompt(std::string_view text, std::int64_t& target);
  bool close_requested() const;

  // The end: both throw ProgramExit with exit code 0.
  [[noreturn]] void stop_program_thread();
  [[noreturn]] void end_program();
  // The display and keyboard part of a restart (the game clears its state).
  void restart_display();

  // A consistent copy of the screen for the display and the tests.
  TextScreen snapshot() const;

 private:
  template <typename Target>
  void read_line(Target& target);
  template <typename Target>
  void ask(std::string_view text, Target& target);

  Backend& backend_;
  std::function<void()> before_end_;
  mutable std::mutex mutex_;
  // What a bell does while `lock` holds the screen: the pause, with the lock
  // released so that the display keeps refreshing.
  std::function<void()> bell_under(std::unique_lock<std::mutex>& lock);
  TextScreen screen_;
};

}  // namespace rowstack::platform
