#pragma once
// The window that players see: freeglut opens it and runs its event loop on
// the main thread, OpenGL draws the one-bit screen image into it as a texture
// from a consistent copy of the text screen, about 30 times a second while
// the copy changes (shrunk by averaging in a window too small for it), and
// keys and close requests go to the WindowBackend.

#include <cstdarg>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "platform/text_screen.h"
#include "platform/window_backend.h"
#include "platform/window_x11.h"

namespace rowstack::platform {

class WindowDisplay {
 public:
  // A consistent copy of the game's screen, taken while the game runs on.
  using ScreenSource = std::function<TextScreen()>;

  WindowDisplay(WindowBackend& backend, ScreenSource source);
  WindowDisplay(const WindowDisplay&) = delete;
  WindowDisplay& operator=(const WindowDisplay&) = delete;

  // Opens the display, creates the window (640 x 400, double-buffered,
  // "Untitled"; the game's screen mode makes it 640 x 480, its size hints
  // too) and loads the OpenGL entry points. Without a usable display
  // it reports so in one line on standard error and ends the process with
  // exit code 1; a failure to load the entry points is reported the same
  // way and gives false.
  bool open(int& argc, char** argv);

  // Runs before the process ends because the window system failed or the
  // connection to it was lost once the game is running: it lets the game
  // reach its next key wait and close its files, and gives the game's exit
  // code.
  void set_finish_game(std::function<int()> finish) { finish_game_ = std::move(finish); }

  // The event loop: returns once the game has finished. After a close
  // request the window stays as it is, its picture no longer changing,
  // until then.
  void run();

 private:
  static void on_error(const char* format, va_list args, void* self);
  static void on_display(void* self);
  static void on_reshape(int width, int height, void* self);
  static void on_keyboard(unsigned char key, int x, int y, void* self);
  static void on_special(int key, int x, int y, void* self);
  static void on_close(void* self);
  static void on_tick(int value, void* self);

  void tick();
  void carry_out(WindowRequest request);
  void centre();
  void follow_frame();
  void refresh_image();
  void upload_picture(int width, int height);
  void draw();
  [[noreturn]] void end_on_connection_lost();
  template <typename Callback>
  static void guarded(void* self, Callback callback) noexcept;
  [[noreturn]] void end_on_exception() noexcept;
  int finish_game_now() noexcept;

  WindowBackend& backend_;
  ScreenSource source_;
  std::function<int()> finish_game_;
  X11WindowHooks hooks_;
  bool running_ = false;
  int window_ = 0;
  bool window_open_ = false;
  // The frame by which the window was last centred, and for how many more
  // refreshes a change of it (the window manager framing the window anew
  // after it was shown) moves the window to the centre again.
  FrameExtents centred_frame_;
  int frame_watch_ticks_ = 0;
  int width_ = 640;  // the size last asked of the window
  int height_ = 400;
  int viewport_width_ = 640;
  int viewport_height_ = 400;
  unsigned texture_ = 0;
  // The size of the picture in the texture's top-left corner; 0 x 0 once
  // the screen changed and it is out of date.
  int texture_width_ = 0;
  int texture_height_ = 0;
  std::optional<TextScreen> shown_;
  std::vector<std::uint8_t> pixels_;
  std::vector<std::uint8_t> shrunk_pixels_;
};

}  // namespace rowstack::platform
