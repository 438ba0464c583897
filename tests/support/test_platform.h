#pragma once
// A game over a quiet platform for unit tests: no keys, a fixed clock, and
// its files in a fresh temporary folder that is removed afterwards.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

#include "board/game.h"
#include "platform/backend.h"
#include "platform/platform.h"

namespace rowstack::testing {

class QuietBackend : public platform::Backend {
 public:
  explicit QuietBackend(std::int64_t clock_ms = 0) : clock_ms_(clock_ms) {}
  std::string next_key(std::chrono::milliseconds) override { return ""; }
  void discard_waiting_keys() override {}
  bool close_requested() const override { return false; }
  void pause(std::chrono::duration<double>) override {}
  std::int64_t milliseconds_since_midnight() override { return clock_ms_; }
  void set_clock(std::int64_t ms) { clock_ms_ = ms; }

 private:
  std::int64_t clock_ms_;
};

class TempFolder {
 public:
  TempFolder() {
    std::random_device seed;
    path_ = std::filesystem::temp_directory_path() / ("rowstack-test-" + std::to_string(seed()));
    std::filesystem::create_directories(path_);
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

  std::string read(const std::string& name) const {
    std::ifstream in(path_ / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  void write(const std::string& name, const std::string& bytes) const {
    std::ofstream(path_ / name, std::ios::binary) << bytes;
  }
  bool exists(const std::string& name) const { return std::filesystem::exists(path_ / name); }

 private:
  std::filesystem::path path_;
};

// A fresh game whose files live in its own temporary folder.
struct TestGame {
  explicit TestGame(std::int64_t clock_ms = 0) : backend(clock_ms) {}
  TempFolder folder;
  QuietBackend backend;
  platform::Platform platform{backend, folder.path()};
  Game game{platform};
};

}  // namespace rowstack::testing
