#pragma once
// A game over a quiet platform for unit tests: no keys, a fixed clock, and
// its files in a fresh temporary folder that is removed afterwards.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "board/game.h"
#include "platform/platform.h"
#include "tests/support/fake_backend.h"

namespace rowstack::testing {

// The lines of a text, without their LFs.
inline std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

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
  explicit TestGame(std::int64_t clock_ms = 0) : backend({}, clock_ms) {}
  TempFolder folder;
  FakeBackend backend;
  platform::Platform platform{backend, folder.path()};
  Game game{platform};
};

}  // namespace rowstack::testing
