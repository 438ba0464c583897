// The scripted driver of the tests: runs the unchanged game with keys read
// from standard input, the time of day frozen, the files in a chosen folder,
// and every screen at which the game waits for keys written to standard
// output.
//
//   rowstack-script [--clock-ms N] [--dir DIR] [--image FILE] < keys

#include <charconv>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "game/main_program.h"
#include "platform/platform.h"
#include "platform/program_exit.h"
#include "platform/program_signals.h"
#include "platform/real_clock.h"
#include "platform/screen_image.h"
#include "platform/script_backend.h"

namespace {

struct Options {
  std::int64_t clock_ms = 0;
  std::filesystem::path dir = ".";
  std::optional<std::filesystem::path> image;
};

// The command line; nothing when it is not understood.
std::optional<Options> parse_options(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string_view name = argv[i];
    if (i + 1 >= argc) return std::nullopt;
    const std::string_view value = argv[++i];
    if (name == "--clock-ms") {
      const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), options.clock_ms);
      if (error != std::errc() || end != value.data() + value.size() || options.clock_ms < 0 ||
          options.clock_ms >= rowstack::platform::kMillisecondsPerDay) {
        return std::nullopt;
      }
    } else if (name == "--dir") {
      options.dir = value;
    } else if (name == "--image") {
      options.image = value;
    } else {
      return std::nullopt;
    }
  }
  return options;
}

// The game with its keys from standard input, then the screen's image when
// asked for; returns the exit code.
int play(const Options& options) {
  rowstack::platform::ScriptBackend backend(std::cin, &std::cout, options.clock_ms);
  rowstack::platform::Platform platform(backend, options.dir);
  rowstack::Game game(platform);
  const int exit_code = rowstack::run_program(game);
  platform.files.close_all();
  std::cout.flush();

  if (options.image) {
    const auto image = rowstack::platform::render_screen(platform.console.snapshot());
    if (!rowstack::platform::write_pbm(image, *options.image)) {
      std::cerr << "rowstack-script: cannot write " << options.image->string() << '\n';
      return 1;
    }
  }
  return exit_code;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    const std::optional<Options> options = parse_options(argc, argv);
    if (!options) {
      std::cerr << "usage: rowstack-script [--clock-ms N] [--dir DIR] [--image FILE] < keys\n"
                   "  N: the time of day in milliseconds after midnight, 0..86399999\n";
      return 2;
    }
    std::ios::sync_with_stdio(false);
    rowstack::platform::set_up_program_signals();
    return play(*options);
  } catch (...) {
    // The game's own failures end in run_program; this is what fails
    // around it (setting up, the screen's image).
    std::cout.flush();
    rowstack::platform::tell_cannot_go_on("rowstack-script:");
    return 1;
  }
}
