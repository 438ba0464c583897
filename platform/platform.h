#pragma once
// Everything the game stands on: the text screen and keyboard, the text files
// of its folder and the random generator with the clock that re-seeds it.

#include <filesystem>

#include "platform/backend.h"
#include "platform/console.h"
#include "platform/file_table.h"
#include "platform/random.h"

namespace rowstack::platform {

struct Platform {
  Platform(Backend& backend_, const std::filesystem::path& folder)
      : backend(backend_), console(backend_), files(folder), random(backend_) {
    console.set_before_end([this] { files.close_all(); });
  }
  Platform(const Platform&) = delete;
  Platform& operator=(const Platform&) = delete;

  // The platform's part of a restart for a new series: the display starts
  // afresh, waiting keys are dropped, every file is closed and the random
  // generator is back at its start state. The game clears its own variables.
  void restart_program() {
    console.restart_display();
    files.close_all();
    random.restart();
  }

  Backend& backend;
  Console console;
  FileTable files;
  Random random;
};

}  // namespace rowstack::platform
