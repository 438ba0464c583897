#include "platform/window_backend.h"

#include <thread>
#include <utility>

namespace rowstack::platform {

WindowBackend::WindowBackend(Clock milliseconds_since_midnight)
    : clock_(std::move(milliseconds_since_midnight)) {}

// The window changes are queued for the event loop, which alone may call
// freeglut; it takes them in the order the game made them.
void WindowBackend::post(WindowRequest request) {
  std::lock_guard lock(mutex_);
  requests_.push_back(request);
}

void WindowBackend::hide_window() { post(WindowRequest::hide); }
void WindowBackend::show_window() { post(WindowRequest::show); }
void WindowBackend::set_screen_mode() { post(WindowRequest::screen_mode); }
void WindowBackend::center_window() { post(WindowRequest::center); }

std::vector<WindowRequest> WindowBackend::take_window_requests() {
  std::lock_guard lock(mutex_);
  return std::exchange(requests_, {});
}

// Waits up to `timeout` for a key; a close request ends the wait at once, so
// that a waiting line input returns without its full timeout.
std::string WindowBackend::next_key(std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  key_arrived_.wait_for(lock, timeout, [this] { return !keys_.empty() || close_requested_.load(); });
  return keys_.pop();
}

void WindowBackend::discard_waiting_keys() {
  std::lock_guard lock(mutex_);
  keys_.clear();
}

bool WindowBackend::close_requested() const { return close_requested_.load(); }

void WindowBackend::pause(std::chrono::duration<double> length) {
  std::this_thread::sleep_for(length);
}

std::int64_t WindowBackend::milliseconds_since_midnight() { return clock_(); }

// A key from the event loop; the buffer drops it when 15 keys are waiting.
void WindowBackend::key_pressed(const std::string& key) {
  {
    std::lock_guard lock(mutex_);
    keys_.push(key);
  }
  key_arrived_.notify_all();
}

void WindowBackend::request_close() {
  {
    std::lock_guard lock(mutex_);
    close_requested_.store(true);
  }
  key_arrived_.notify_all();
}

}  // namespace rowstack::platform
