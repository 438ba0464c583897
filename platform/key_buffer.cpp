#include "platform/key_buffer.h"

#include <utility>

namespace rowstack::platform {

// Appends a key unless the buffer is full, and wakes a waiting reader.
// A full buffer drops the new key, never an old one.
bool KeyBuffer::push(std::string key) {
  {
    std::lock_guard lock(mutex_);
    if (keys_.size() >= kCapacity) return false;
    keys_.push_back(std::move(key));
  }
  arrived_.notify_one();
  return true;
}

// Takes the oldest key, waiting for one at most `timeout`.
// The wait ends early as soon as a key is pushed.
std::string KeyBuffer::pop(std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  if (!arrived_.wait_for(lock, timeout, [this] { return !keys_.empty(); })) return "";
  std::string key = std::move(keys_.front());
  keys_.pop_front();
  return key;
}

void KeyBuffer::clear() {
  std::lock_guard lock(mutex_);
  keys_.clear();
}

std::size_t KeyBuffer::size() const {
  std::lock_guard lock(mutex_);
  return keys_.size();
}

}  // namespace rowstack::platform
