#include "platform/window_display.h"

// GLEW must come before any other OpenGL header.
#include <GL/glew.h>
#include <GL/freeglut.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

#include "platform/screen_image.h"
#include "platform/window_keys.h"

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

// freeglut calls this on an error it cannot recover from and expects no
// return. Before the window is up nothing else runs; afterwards the game is
// first let to close its files.
void WindowDisplay::on_error(const char* format, va_list args, void* self) {
  auto& display = *static_cast<WindowDisplay*>(self);
  char message[512];
  std::vsnprintf(message, sizeof message, format, args);
  std::fprintf(stderr, "rowstack: %s: %s\n",
               display.running_ ? "window system failure" : "no usable display", message);
  std::fflush(stderr);
  if (display.running_) {
    display.backend_.request_close();
    if (display.before_fatal_exit_) display.before_fatal_exit_();
  }
  std::_Exit(1);
}

bool WindowDisplay::open(int& argc, char** argv) {
  glutInitErrorFuncUcall(&WindowDisplay::on_error, this);
  glutInit(&argc, argv);
  glutSetOption(GLUT_ACTION_ON_WINDOW_CLOSE, GLUT_ACTION_GLUTMAINLOOP_RETURNS);
  glutInitDisplayMode(GLUT_DOUBLE | GLUT_RGBA);
  glutInitWindowSize(width_, height_);
  window_ = glutCreateWindow("Untitled");
  window_open_ = true;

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

void WindowDisplay::on_tick(int, void* self) { static_cast<WindowDisplay*>(self)->tick(); }

// The refresh: carries out the window changes the game asked for, ends the
// loop once the game has finished, and otherwise redraws when the screen
// changed since the last picture. An unchanged screen costs one copy and one
// comparison, which keeps a waiting game cheap.
void WindowDisplay::tick() {
  if (backend_.game_finished()) {
    glutLeaveMainLoop();
    return;
  }
  if (window_open_) {
    if (glutGetWindow() != window_) glutSetWindow(window_);
    for (const WindowRequest request : backend_.take_window_requests()) carry_out(request);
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
      break;
    case WindowRequest::center:
      glutPositionWindow((glutGet(GLUT_SCREEN_WIDTH) - width_) / 2,
                         (glutGet(GLUT_SCREEN_HEIGHT) - height_) / 2);
      break;
  }
}

void WindowDisplay::refresh_image() {
  TextScreen screen = source_();
  if (shown_ && *shown_ == screen) return;
  expand_pixels(render_screen(screen), pixels_);
  shown_ = std::move(screen);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kImageWidth, kImageHeight, GL_LUMINANCE, GL_UNSIGNED_BYTE,
                  pixels_.data());
  glutPostRedisplay();
}

void WindowDisplay::on_display(void* self) { static_cast<WindowDisplay*>(self)->draw(); }

// The whole image stretched over the window; at the screen's own size of
// 640 x 480 every texel lands on one pixel.
void WindowDisplay::draw() {
  glViewport(0, 0, viewport_width_, viewport_height_);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(0, 1, 1, 0, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
  const float s = static_cast<float>(kImageWidth) / kTextureWidth;
  const float t = static_cast<float>(kImageHeight) / kTextureHeight;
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
  static_cast<WindowDisplay*>(self)->backend_.key_pressed(window_character_key(key));
}

void WindowDisplay::on_special(int key, int, int, void* self) {
  const std::string code = window_special_key(key);
  if (!code.empty()) static_cast<WindowDisplay*>(self)->backend_.key_pressed(code);
}

// The close box or the window manager's close key: the game ends at its next
// key wait; freeglut takes the window down and leaves the event loop.
void WindowDisplay::on_close(void* self) {
  auto& display = *static_cast<WindowDisplay*>(self);
  display.window_open_ = false;
  display.backend_.request_close();
}

}  // namespace rowstack::platform
