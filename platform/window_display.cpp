#include "platform/window_display.h"

// GLEW must come before any other OpenGL header.
#include <GL/glew.h>

#include <GL/freeglut.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

#include "platform/program_exit.h"
#include "platform/screen_image.h"
#include "platform/window_geometry.h"
#include "platform/window_keys.h"
#include "platform/window_shrink.h"

namespace rowstack::platform {

namespace {

constexpr int kImageWidth = ScreenImage::kWidth;
constexpr int kImageHeight = ScreenImage::kHeight;
static_assert(ScreenImage::kBytesPerRow * 8 == kImageWidth);
// A power-of-two texture holds the image in its top-left corner, so that
// drivers without non-power-of-two textures draw it too.
constexpr int kTextureWidth = 1024;
constexpr int kTextureHeight = 512;
constexpr unsigned kRefreshMilliseconds = 33;
// About a second of refreshes after centring, time enough for a window
// manager to frame the window that was just shown.
constexpr int kFrameWatchTicks = 30;

// Spreads the one-bit image to one byte per pixel, 0 black and 255 white,
// row by row from the top, as the luminance texture takes it.
void expand_pixels(const ScreenImage& image, std::vector<std::uint8_t>& pixels) {
  pixels.resize(kImageWidth * kImageHeight);
  auto out = pixels.begin();
  for (const std::uint8_t byte : image.bits)
    for (int bit = 7; bit >= 0; --bit) *out++ = ((byte >> bit) & 1) ? 255 : 0;
}

}  // namespace

WindowDisplay::WindowDisplay(WindowBackend& backend, ScreenSource source)
    : backend_(backend), source_(std::move(source)) {}

// Runs the body of one of freeglut's callbacks, which must not unwind
// through freeglut's C frames: an exception that escapes it (memory that
// ran out) ends the window as a failure of the window system does.
template <typename Callback>
void WindowDisplay::guarded(void* self, Callback callback) noexcept {
  auto& display = *static_cast<WindowDisplay*>(self);
  try {
    callback(display);
  } catch (...) {
    display.end_on_exception();
  }
}

// Called in a handler: one line naming the exception, then the game is let
// to reach its next key wait and close its files, and the process ends with
// exit code 1.
void WindowDisplay::end_on_exception() noexcept {
  tell_cannot_go_on("rowstack: the window");
  finish_game_now();
  std::_Exit(1);
}

// Before the process ends: once the game runs, it is let to reach its next
// key wait and close its files. Gives its exit code, or 1 where it had not
// begun or could not finish.
int WindowDisplay::finish_game_now() noexcept {
  backend_.request_close();
  int exit_code = 1;
  if (running_ && finish_game_) {
    try {
      exit_code = finish_game_();
    } catch (...) {
    }
  }
  std::fflush(nullptr);
  return exit_code;
}

// freeglut calls this on an error it cannot recover from and expects no
// return. Before the window is up nothing else runs; afterwards the game is
// first let to close its files.
void WindowDisplay::on_error(const char* format, va_list args, void* self) {
  auto& display = *static_cast<WindowDisplay*>(self);
  char message[512];
  std::vsnprintf(message, sizeof message, format, args);
  std::fprintf(stderr, "rowstack: %s: %s\n", display.running_ ? "window system failure" : "no usable display",
               message);
  std::fflush(stderr);
  display.finish_game_now();
  std::_Exit(1);
}

// The connection to the display is gone (the window killed from outside,
// the X server ended): nothing can be shown any more, so it ends the game
// as a close request does, at its next key wait with its files closed.
void WindowDisplay::end_on_connection_lost() {
  std::fputs("rowstack: the connection to the display was lost\n", stderr);
  std::fflush(stderr);
  std::_Exit(finish_game_now());
}

bool WindowDisplay::open(int& argc, char** argv) {
  glutInitErrorFuncUcall(&WindowDisplay::on_error, this);
  glutInit(&argc, argv);
  glutSetOption(GLUT_ACTION_ON_WINDOW_CLOSE, GLUT_ACTION_GLUTMAINLOOP_RETURNS);
  glutInitDisplayMode(GLUT_DOUBLE | GLUT_RGBA);
  glutInitWindowSize(width_, height_);
  window_ = glutCreateWindow("Untitled");
  window_open_ = true;
  hooks_.attach({.close_requested = [this] { backend_.request_close(); },
                 .window_destroyed =
                     [this] {
                       window_open_ = false;
                       backend_.request_close();
                     },
                 .connection_lost = [this] { end_on_connection_lost(); }},
                "rowstack");

  const GLenum glew = glewInit();
  if (glew != GLEW_OK) {
    std::fprintf(stderr, "rowstack: cannot load the OpenGL entry points: %s\n",
                 reinterpret_cast<const char*>(glewGetErrorString(glew)));
    return false;
  }

  glutDisplayFuncUcall(&WindowDisplay::on_display, this);
  glutReshapeFuncUcall(&WindowDisplay::on_reshape, this);
  glutKeyboardFuncUcall(&WindowDisplay::on_keyboard, this);
  glutSpecialFuncUcall(&WindowDisplay::on_special, this);
  glutCloseFuncUcall(&WindowDisplay::on_close, this);

  GLuint texture = 0;
  glGenTextures(1, &texture);
  texture_ = texture;
  glBindTexture(GL_TEXTURE_2D, texture_);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  const std::vector<std::uint8_t> black(kTextureWidth * kTextureHeight, 0);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_LUMINANCE, kTextureWidth, kTextureHeight, 0, GL_LUMINANCE,
               GL_UNSIGNED_BYTE, black.data());
  return true;
}

void WindowDisplay::run() {
  running_ = true;
  glutTimerFuncUcall(kRefreshMilliseconds, &WindowDisplay::on_tick, 0, this);
  glutMainLoop();
  running_ = false;
  window_open_ = false;
  // The loop also returns when the window was closed: the game then stops at
  // its next key wait.
  if (!backend_.game_finished()) backend_.request_close();
}

void WindowDisplay::on_tick(int, void* self) {
  guarded(self, [](WindowDisplay& display) { display.tick(); });
}

// The refresh: carries out the window changes the game asked for, ends the
// loop once the game has finished, and otherwise redraws when the screen
// changed since the last picture. An unchanged screen costs one copy and one
// comparison, which keeps a waiting game cheap. After a close request the
// window is left as it is.
void WindowDisplay::tick() {
  if (backend_.game_finished()) {
    glutLeaveMainLoop();
    return;
  }
  if (window_open_ && !backend_.close_requested()) {
    if (glutGetWindow() != window_) glutSetWindow(window_);
    for (const WindowRequest request : backend_.take_window_requests()) carry_out(request);
    follow_frame();
    refresh_image();
  }
  glutTimerFuncUcall(kRefreshMilliseconds, &WindowDisplay::on_tick, 0, this);
}

void WindowDisplay::carry_out(WindowRequest request) {
  switch (request) {
    case WindowRequest::hide:
      glutHideWindow();
      break;
    case WindowRequest::show:
      glutShowWindow();
      break;
    case WindowRequest::screen_mode:
      width_ = kImageWidth;
      height_ = kImageHeight;
      glutReshapeWindow(width_, height_);
      // freeglut leaves the size that the window was created with in the
      // hints that window managers read.
      hooks_.set_size_hint(width_, height_);
      break;
    case WindowRequest::center:
      centre();
      break;
  }
}

// Centres what the user sees: the window with the frame that the window
// manager reports, whose corner is where the window manager puts a moved
// window's frame.
void WindowDisplay::centre() {
  centred_frame_ = hooks_.frame_extents();
  const Point corner = centred_frame_corner(glutGet(GLUT_SCREEN_WIDTH), glutGet(GLUT_SCREEN_HEIGHT), width_,
                                            height_, centred_frame_);
  glutPositionWindow(corner.x, corner.y);
  frame_watch_ticks_ = kFrameWatchTicks;
}

// A window that was just shown gets its frame some time later; once the
// frame differs from the one it was centred by, it is centred again.
void WindowDisplay::follow_frame() {
  if (frame_watch_ticks_ == 0) return;
  --frame_watch_ticks_;
  if (hooks_.frame_extents() != centred_frame_) centre();
}

void WindowDisplay::refresh_image() {
  TextScreen screen = source_();
  if (shown_ && *shown_ == screen) return;
  expand_pixels(render_screen(screen), pixels_);
  shown_ = std::move(screen);
  texture_width_ = 0;
  texture_height_ = 0;
  glutPostRedisplay();
}

// Puts the picture into the texture at the size it is drawn: its own size
// when it is drawn at a whole factor, otherwise shrunk to the window by
// averaging, so that one texel falls on one pixel either way. Only a new
// screen or a new size is uploaded.
void WindowDisplay::upload_picture(int width, int height) {
  if (pixels_.empty() || (width == texture_width_ && height == texture_height_)) return;
  const bool shrunk = width < kImageWidth || height < kImageHeight;
  if (shrunk) shrink_picture(pixels_, kImageWidth, kImageHeight, width, height, shrunk_pixels_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_LUMINANCE, GL_UNSIGNED_BYTE,
                  shrunk ? shrunk_pixels_.data() : pixels_.data());
  texture_width_ = width;
  texture_height_ = height;
}

void WindowDisplay::on_display(void* self) {
  guarded(self, [](WindowDisplay& display) {
    if (display.window_open_) display.draw();
  });
}

// The image in its proportions on black (fit_picture); at the screen's own
// size of 640 x 480 every texel lands on one pixel, in a larger window on a
// square of pixels, and in a smaller one the shrunk picture's texels land on
// one pixel each.
void WindowDisplay::draw() {
  glViewport(0, 0, viewport_width_, viewport_height_);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  const PicturePlace place = fit_picture(viewport_width_, viewport_height_, kImageWidth, kImageHeight);
  if (place.width == 0 || place.height == 0) {
    glutSwapBuffers();
    return;
  }
  const int picture_width = place.width < kImageWidth ? place.width : kImageWidth;
  const int picture_height = place.height < kImageHeight ? place.height : kImageHeight;
  upload_picture(picture_width, picture_height);
  // OpenGL counts the viewport's rows from the bottom.
  glViewport(place.left, viewport_height_ - place.top - place.height, place.width, place.height);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(0, 1, 1, 0, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
  const float s = static_cast<float>(picture_width) / kTextureWidth;
  const float t = static_cast<float>(picture_height) / kTextureHeight;
  glBegin(GL_QUADS);
  glTexCoord2f(0, 0);
  glVertex2f(0, 0);
  glTexCoord2f(s, 0);
  glVertex2f(1, 0);
  glTexCoord2f(s, t);
  glVertex2f(1, 1);
  glTexCoord2f(0, t);
  glVertex2f(0, 1);
  glEnd();
  glDisable(GL_TEXTURE_2D);
  glutSwapBuffers();
}

void WindowDisplay::on_reshape(int width, int height, void* self) {
  auto& display = *static_cast<WindowDisplay*>(self);
  display.viewport_width_ = width;
  display.viewport_height_ = height;
  glutPostRedisplay();
}

void WindowDisplay::on_keyboard(unsigned char key, int, int, void* self) {
  guarded(self, [key](WindowDisplay& display) { display.backend_.key_pressed(window_character_key(key)); });
}

void WindowDisplay::on_special(int key, int, int, void* self) {
  guarded(self, [key](WindowDisplay& display) {
    const std::string code = window_special_key(key);
    if (!code.empty()) display.backend_.key_pressed(code);
  });
}

// freeglut's own close: its window is going, so the game ends at its next
// key wait. The window manager's close message never gets here (the event
// hooks take it first); this remains for a close that freeglut sees some
// other way.
void WindowDisplay::on_close(void* self) {
  auto& display = *static_cast<WindowDisplay*>(self);
  display.window_open_ = false;
  display.backend_.request_close();
}

}  // namespace rowstack::platform
