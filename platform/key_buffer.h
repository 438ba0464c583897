#pragma once
// The keys that wait to be read: first in, first out, at most 15 of them.
// The window thread puts keys in while the game thread takes them out.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <string>

namespace rowstack::platform {

class KeyBuffer {
 public:
  static constexpr std::size_t kCapacity = 15;

  // Adds a key (one byte, or 0 and a scan code); a key that finds 15 waiting
  // is dropped and false returned.
  bool push(std::string key);
  // The oldest key, waiting up to `timeout` for one; "" when none came.
  std::string pop(std::chrono::milliseconds timeout = std::chrono::milliseconds(0));
  // Drops every waiting key.
  void clear();
  std::size_t size() const;

 private:
  mutable std::mutex mutex_;
  std::condition_variable arrived_;
  std::deque<std::string> keys_;
};

}  // namespace rowstack::platform
