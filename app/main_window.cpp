// The program that players run: the game on its own thread, the window and
// its event loop on the main thread. The game's folder is the executable's
// folder, where it keeps its learning files and logs.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <optional>
#include <string>
#include <system_error>
#include <thread>

#include "game/main_program.h"
#include "platform/executable_folder.h"
#include "platform/platform.h"
#include "platform/program_exit.h"
#include "platform/program_signals.h"
#include "platform/real_clock.h"
#include "platform/window_backend.h"
#include "platform/window_display.h"

namespace {

// The game thread: the main program until its end, a close request or a
// failure that stops it, then every file closed before the window is told
// that the game has finished.
int play(rowstack::Game& game, rowstack::platform::WindowBackend& backend) {
  const int exit_code = rowstack::run_program(game);
  game.files().close_all();
  backend.mark_game_finished();
  return exit_code;
}

// Ends the program before the game has begun, with one line on standard
// error and exit code 1, as when the display fails: at once, since
// freeglut's own exit handler would call back into a window being taken
// down.
[[noreturn]] void cannot_start(const std::string& what, const std::error_code& why) {
  std::fprintf(stderr, "rowstack: %s: %s\n", what.c_str(), why.message().c_str());
  std::fflush(stderr);
  std::_Exit(1);
}

// Ends the program at once, with one line on standard error and exit code
// 1, when an exception that the game did not end in reaches the window's
// side: called in a handler.
[[noreturn]] void cannot_go_on() noexcept {
  rowstack::platform::tell_cannot_go_on("rowstack: the window");
  std::_Exit(1);
}

int run_window(int argc, char** argv) {
  using namespace rowstack;

  platform::set_up_program_signals();
  const std::filesystem::path folder = platform::executable_folder();
  std::error_code ignored;
  std::filesystem::current_path(folder, ignored);
  // Set up on the game's thread before its first reading (see below).
  std::optional<platform::RealClock> clock;
  platform::WindowBackend backend([&clock] { return clock->milliseconds_since_midnight(); });
  platform::Platform platform(backend, folder);
  Game game(platform);

  platform::WindowDisplay display(backend, [&platform] { return platform.console.snapshot(); });
  // A limit on memory or on the user's processes can leave no room for the
  // window or no thread for the game beside it.
  const std::error_code no_memory = std::make_error_code(std::errc::not_enough_memory);
  try {
    if (!display.open(argc, argv)) return 1;
  } catch (const std::bad_alloc&) {
    cannot_start("the window cannot open", no_memory);
  }
  int exit_code = 0;
  std::thread game_thread;
  try {
    game_thread = std::thread([&] {
      // The time of day is taken at the clock's next whole second, which
      // can be most of a second away: the game waits for it with the window
      // already up, and reads the clock only afterwards.
      try {
        clock.emplace();
        exit_code = play(game, backend);
      } catch (...) {
        cannot_go_on();
      }
    });
  } catch (const std::system_error& error) {
    cannot_start("the game cannot start beside its window", error.code());
  } catch (const std::bad_alloc&) {
    cannot_start("the game cannot start beside its window", no_memory);
  }
  try {
    display.set_finish_game([&] {
      game_thread.join();
      return exit_code;
    });
    display.run();
  } catch (...) {
    cannot_go_on();  // the game's thread runs on: no unwinding past it
  }
  // After a close request the game runs on unseen until its next key wait.
  game_thread.join();
  return exit_code;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return run_window(argc, argv);
  } catch (...) {
    cannot_go_on();
  }
}
