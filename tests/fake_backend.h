#pragma once
// A backend for the platform tests: keys from a list (extended keys too),
// a close request once the list is used up, and a record of what the console
// asked of it.

#include <deque>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/text_screen.h"

namespace rowstack::testing {

class FakeBackend : public platform::Backend {
 public:
  explicit FakeBackend(std::vector<std::string> keys = {}) : keys_(keys.begin(), keys.end()) {}

  // Each byte of `text` is one key.
  static std::vector<std::string> keys_of(std::string_view text) {
    std::vector<std::string> keys;
    for (char c : text) keys.emplace_back(1, c);
    return keys;
  }

  std::string next_key(std::chrono::milliseconds) override {
    if (keys_.empty()) {
      closed_ = true;
      return "";
    }
    std::string key = keys_.front();
    keys_.pop_front();
    return key;
  }
  void discard_waiting_keys() override {
    ++discards;
    if (drop_on_discard) keys_.clear();
  }
  bool close_requested() const override { return closed_; }
  void pause(std::chrono::duration<double> length) override { pauses.push_back(length.count()); }
  std::int64_t milliseconds_since_midnight() override { return 0; }
  void waiting_for_keys(const platform::TextScreen& screen) override { waits.push_back(screen); }

  std::deque<std::string> keys_;
  bool closed_ = false;
  bool drop_on_discard = false;
  int discards = 0;
  std::vector<double> pauses;
  std::vector<platform::TextScreen> waits;
};

}  // namespace rowstack::testing
