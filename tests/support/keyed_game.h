#pragma once
// A game driven by a script of keys, for tests of the whole flow: the keys are
// typed one by one, the program is closed once they run out, and the backend
// watches the game (see FakeBackend).

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "tests/support/test_platform.h"

namespace rowstack::testing {

// A game over a key script in its own temporary folder.
struct KeyedGame {
  explicit KeyedGame(std::string_view keys, std::int64_t clock_ms = 45'296'789)
      : backend(FakeBackend::keys_of(keys), clock_ms) {
    backend.watch(game);
  }
  TempFolder folder;
  FakeBackend backend;
  platform::Platform platform{backend, folder.path()};
  Game game{platform};
};

// Each entry typed and ended with Enter.
inline std::string typed(std::initializer_list<std::string_view> entries) {
  std::string keys;
  for (std::string_view entry : entries) {
    keys += entry;
    keys += '\r';
  }
  return keys;
}

}  // namespace rowstack::testing
