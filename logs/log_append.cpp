#include "logs/log_append.h"

#include <algorithm>

#include "logs/log_files.h"

namespace rowstack {

void append_to_log(Game& game, std::string_view name, std::string_view text) {
  platform::FileTable& files = game.files();
  const bool opened = files.open_file(name, platform::FileMode::append, kWriteFileNumber);
  files.print_to_file(kWriteFileNumber, text, 0, 0);
  platform::WriteOutcome outcome;
  if (opened && files.close_file(kWriteFileNumber, &outcome)) return;
  // The lines whose line end did not reach the file are lost.
  const std::size_t kept = std::min(outcome.written, text.size());
  const auto lost = static_cast<std::size_t>(
      std::count(text.begin() + static_cast<std::ptrdiff_t>(kept), text.end(), '\n'));
  files.tell_unsaved(name, opened ? outcome.error : files.open_error(), lost, {"line", "lines"});
}

}  // namespace rowstack
