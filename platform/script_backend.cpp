#include "platform/script_backend.h"

#include "platform/text_screen.h"

namespace rowstack::platform {

ScriptBackend::ScriptBackend(std::istream& keys, std::ostream* screens, std::int64_t clock_ms)
    : keys_(keys), screens_(screens), clock_ms_(clock_ms) {}

// One byte of the script per key, read only when the game asks for it.
// LF is Enter, so a script can be written one answer per line.
std::string ScriptBackend::next_key(std::chrono::milliseconds) {
  if (close_requested_) return "";
  const int byte = keys_.get();
  if (byte == std::char_traits<char>::eof()) {
    close_requested_ = true;
    return "";
  }
  return std::string(1, static_cast<char>(byte == 10 ? 13 : byte));
}

void ScriptBackend::waiting_for_keys(const TextScreen& screen) {
  ++screens_shown_;
  if (!screens_) return;
  *screens_ << "=== screen " << screens_shown_ << '\n';
  for (int row = 1; row <= TextScreen::kRows; ++row) *screens_ << screen.row_text_trimmed(row) << '\n';
  screens_->flush();
}

}  // namespace rowstack::platform
