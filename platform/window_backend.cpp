#include "platform/window_backend.h"

#include <algorithm>
#include <thread>
#include <utility>

namespace rowstack::platform {

WindowBackend::WindowBackend(Clock milliseconds_since_midnight)
    : clock_(std::move(milliseconds_since_midnight)) {}

// The window changes are queued for the event loop, which alone may call
// freeglut; it takes them in the order the game made them.
void WindowBackend::post(WindowRequest request) {
  std::lock_guard lock(requests_mutex_);
  requests_.push_back(request);
}

void WindowBackend::hide_window() { post(WindowRequest::hide); }
void WindowBackend::show_window() { post(WindowRequest::show); }
void WindowBackend::set_screen_mode() { post(WindowRequest::screen_mode); }
void WindowBackend::center_window() { post(WindowRequest::center); }

std::vector<WindowRequest> WindowBackend::take_window_requests() {
  std::lock_guard lock(requests_mutex_);
  return std::exchange(requests_, {});
}

// Waits up to `timeout` for a key, in short slices so that a close request
// ends the wait soon even when the game asked for a long one.
std::string WindowBackend::next_key(std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    if (close_requested_.load()) return "";
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    const std::string key = keys_.pop(std::clamp(left, std::chrono::milliseconds(0), kCloseCheck));
    if (!key.empty() || left <= kCloseCheck) return key;
  }
}

void WindowBackend::discard_waiting_keys() { keys_.clear(); }

bool WindowBackend::close_requested() const { return close_requested_.load(); }

void WindowBackend::pause(std::chrono::duration<double> length) { std::this_thread::sleep_for(length); }

std::int64_t WindowBackend::milliseconds_since_midnight() { return clock_(); }

// A key from the event loop; the buffer drops it when 15 keys are waiting.
void WindowBackend::key_pressed(const std::string& key) { keys_.push(key); }

void WindowBackend::request_close() { close_requested_.store(true); }

}  // namespace rowstack::platform
