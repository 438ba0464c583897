#pragma once
// The backend of the real window. The game thread calls it through the
// Console; the window's event loop on the main thread feeds it keys and the
// close request and carries out the window changes that the game asked for.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/key_buffer.h"

namespace rowstack::platform {

// A change of the window that only the event loop's thread may make.
enum class WindowRequest { hide, show, screen_mode, center };

class WindowBackend : public Backend {
 public:
  using Clock = std::function<std::int64_t()>;
  explicit WindowBackend(Clock milliseconds_since_midnight);

  // Game thread.
  void hide_window() override;
  void show_window() override;
  void set_screen_mode() override;
  void center_window() override;
  std::string next_key(std::chrono::milliseconds timeout) override;
  void discard_waiting_keys() override;
  bool close_requested() const override;
  void pause(std::chrono::duration<double> length) override;
  std::int64_t milliseconds_since_midnight() override;

  // Event loop thread.
  void key_pressed(const std::string& key);
  void request_close();
  std::vector<WindowRequest> take_window_requests();

  // The game thread has returned and closed its files.
  void mark_game_finished() { game_finished_.store(true); }
  bool game_finished() const { return game_finished_.load(); }

 private:
  void post(WindowRequest request);

  // How soon a waiting game notices a close request.
  static constexpr std::chrono::milliseconds kCloseCheck{10};

  Clock clock_;
  KeyBuffer keys_;
  std::mutex requests_mutex_;
  std::vector<WindowRequest> requests_;
  std::atomic<bool> close_requested_{false};
  std::atomic<bool> game_finished_{false};
};

}  // namespace rowstack::platform
