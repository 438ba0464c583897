#include "platform/console.h"

#include <chrono>
#include <functional>
#include <optional>

#include "platform/entry_rules.h"
#include "platform/program_exit.h"

namespace rowstack::platform {

namespace {

using std::chrono::milliseconds;

constexpr std::chrono::duration<double> kBellPause{0.25};
constexpr milliseconds kInputPoll{10};
constexpr milliseconds kEndPoll{100};

// The value of an entry for each kind of target; nothing when not valid.
std::optional<std::string> entry_value(std::string_view entry, const std::string&) {
  return text_entry_value(entry);
}
std::optional<std::int16_t> entry_value(std::string_view entry, const std::int16_t&) {
  const auto value = integer_entry_value(entry, 16);
  if (!value) return std::nullopt;
  return static_cast<std::int16_t>(*value);
}
std::optional<std::int64_t> entry_value(std::string_view entry, const std::int64_t&) {
  return integer_entry_value(entry, 64);
}

// Bytes that a line input ignores: LF, 11, 12 and 28..31.
bool ignored_key(unsigned char byte) {
  return byte == 10 || byte == 11 || byte == 12 || (byte >= 28 && byte <= 31);
}

}  // namespace

Console::Console(Backend& backend) : backend_(backend) {}

void Console::hide_window() { backend_.hide_window(); }
void Console::show_window() { backend_.show_window(); }
void Console::center_window() { backend_.center_window(); }

// Selects the display and starts it afresh.
// The backend resizes its window to the 640 x 480 picture.
void Console::set_screen_mode() {
  backend_.set_screen_mode();
  std::lock_guard lock(mutex_);
  screen_.reset();
}

void Console::delay_seconds(double seconds) { backend_.pause(std::chrono::duration<double>(seconds)); }

void Console::clear_screen() {
  std::lock_guard lock(mutex_);
  screen_.clear();
}

// Prints under the screen lock; a byte 7 pauses with the lock released so
// that the display keeps refreshing.
void Console::print_string(std::string_view text, int end_line) {
  std::unique_lock lock(mutex_);
  screen_.print(text, end_line != 0, bell_under(lock));
}

std::function<void()> Console::bell_under(std::unique_lock<std::mutex>& lock) {
  return [this, &lock] {
    lock.unlock();
    backend_.pause(kBellPause);
    lock.lock();
  };
}

std::string Console::tab_to_column(std::int16_t column) {
  std::lock_guard lock(mutex_);
  return screen_.tab_to_column(column);
}

// A blank stands where a minus sign would, so numbers line up.
std::string Console::str_of_int64(std::int64_t value) {
  return std::string(NumberText{}.add_number(value).view());
}

NumberText Console::number_item(std::int64_t value) {
  NumberText item;
  item.add_number(value) += ' ';
  return item;
}

// The whole statement under one hold of the screen lock, released only for
// the pause of a bell, as print_string does.
void Console::print_statement(std::initializer_list<std::string_view> items, bool end_line) {
  std::unique_lock lock(mutex_);
  screen_.print_statement(std::span(items.begin(), items.size()), end_line, bell_under(lock));
}

void Console::print_lines(std::span<const std::string_view> lines) {
  std::unique_lock lock(mutex_);
  screen_.print_lines(lines, bell_under(lock));
}

// One typed line. The entry is checked after every key and a key that makes
// it invalid is taken back; taking a character back restores the screen of
// the entry's start and prints the rest again, which also undoes a scroll
// that the echo made. A close request ends the wait at once, leaving the
// screen as it is and the target untouched.
template <typename Target>
void Console::read_line(Target& target) {
  TextScreen start;
  {
    std::lock_guard lock(mutex_);
    screen_.show_cursor_block(true);
    start = screen_;
  }
  backend_.waiting_for_keys(start);

  std::string entry;
  auto reprint = [&] {
    std::lock_guard lock(mutex_);
    screen_ = start;
    screen_.print(entry, false);
  };
  auto add = [&](char byte) {
    if (entry.size() >= kMaxEntry) return;
    entry.push_back(byte);
    {
      std::lock_guard lock(mutex_);
      screen_.print(std::string_view(&byte, 1), false);
    }
    if (!entry_value(entry, target)) {
      entry.pop_back();
      reprint();
    }
  };

  while (true) {
    if (backend_.close_requested()) return;
    const std::string key = backend_.next_key(kInputPoll);
    if (key.size() != 1) continue;  // none yet, or an extended key
    const auto byte = static_cast<unsigned char>(key[0]);
    if (byte == 13) break;
    if (byte == 8) {
      if (!entry.empty()) {
        entry.pop_back();
        reprint();
      }
    } else if (byte == 9) {
      for (std::size_t blanks = 8 - entry.size() % 8; blanks > 0; --blanks) add(' ');
    } else if (byte == 7) {
      backend_.pause(kBellPause);
    } else if (!ignored_key(byte)) {
      add(key[0]);
    }
  }

  target = *entry_value(entry, target);
  std::lock_guard lock(mutex_);
  screen_.show_cursor_block(false);
  screen_.line_end();
}

void Console::input_statement(std::string& target) { read_line(target); }
void Console::input_statement(std::int16_t& target) { read_line(target); }
void Console::input_statement(std::int64_t& target) { read_line(target); }

// The prompt text and "? " go out without a wrap check.
// A close request during the input stops the game here.
template <typename Target>
void Console::ask(std::string_view text, Target& target) {
  print_string(text, 0);
  print_string("? ", 0);
  input_statement(target);
  if (close_requested()) stop_program_thread();
}

void Console::prompt(std::string_view text, std::string& target) { ask(text, target); }
void Console::prompt(std::string_view text, std::int16_t& target) { ask(text, target); }
void Console::prompt(std::string_view text, std::int64_t& target) { ask(text, target); }

bool Console::close_requested() const { return backend_.close_requested(); }

void Console::stop_program_thread() {
  if (before_end_) before_end_();
  throw ProgramExit{0};
}

// The message goes on row 30 alone, leaving rows 1..29 as they are; keys
// typed before it are dropped so that only a fresh key ends the program.
void Console::end_program() {
  if (before_end_) before_end_();
  {
    std::lock_guard lock(mutex_);
    screen_.show_cursor_block(false);
    screen_.set_text_area(TextScreen::kRows, TextScreen::kRows);
    screen_.line_end();
    screen_.print("Press any key to continue", false);
  }
  backend_.discard_waiting_keys();
  backend_.waiting_for_keys(snapshot());
  while (!backend_.close_requested()) {
    if (!backend_.next_key(kEndPoll).empty()) break;
  }
  throw ProgramExit{0};
}

void Console::restart_display() {
  {
    std::lock_guard lock(mutex_);
    screen_.reset();
  }
  backend_.discard_waiting_keys();
}

TextScreen Console::snapshot() const {
  std::lock_guard lock(mutex_);
  return screen_;
}

}  // namespace rowstack::platform
