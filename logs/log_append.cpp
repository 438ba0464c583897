#include "logs/log_append.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

#include "logs/log_files.h"
#include "platform/file_bytes.h"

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

void empty_log(Game& game, std::string_view name) {
  platform::FileTable& files = game.files();
  if (files.open_file(name, platform::FileMode::output, kWriteFileNumber)) {
    files.close_file(kWriteFileNumber);
    return;
  }
  // Only a log that still holds lines is told: in front of this series'
  // lines they would pass for its own. A folder or nothing in its place
  // holds none, and the appends tell what they cannot store.
  const int error = files.open_error();
  const auto left = platform::stat_file(files.folder() / name);
  if (!left || left->size == 0) return;
  std::fprintf(stderr, "rowstack: %.*s: %s: lines of earlier series not emptied\n", static_cast<int>(name.size()),
               name.data(), platform::file_error_text(error).c_str());
  std::fflush(stderr);
}

}  // namespace rowstack
