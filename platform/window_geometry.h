#pragma once
// Where the window goes on the desktop and where its picture goes in the
// window: plain arithmetic, kept apart from freeglut so that it can be
// tested without a display.

namespace rowstack::platform {

// The border that a window manager draws around the window, in pixels; all
// zero where there is none.
struct FrameExtents {
  int left = 0;
  int right = 0;
  int top = 0;
  int bottom = 0;
  bool operator==(const FrameExtents&) const = default;
};

struct Point {
  int x = 0;
  int y = 0;
  bool operator==(const Point&) const = default;
};

// The top-left corner of the frame that centres what the user sees, the
// window and its frame together, on the desktop: (desktop - size) / 2 on
// each axis, the remainder dropped, which is the window's own corner when
// there is no frame.
constexpr Point centred_frame_corner(int desktop_width, int desktop_height, int width, int height,
                                     const FrameExtents& frame) {
  return {(desktop_width - (width + frame.left + frame.right)) / 2,
          (desktop_height - (height + frame.top + frame.bottom)) / 2};
}

// A picture's place in the window, counted from the window's top-left.
struct PicturePlace {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  bool operator==(const PicturePlace&) const = default;
};

// The picture keeps its proportions in a window of any size: it is scaled
// by the largest whole factor that fits, so that every pixel of it becomes
// a square of pixels and text stays sharp, or shrunk to the largest size
// that fits when not even the factor 1 does; it is centred, the rest of the
// window left black.
constexpr PicturePlace fit_picture(int window_width, int window_height, int picture_width,
                                   int picture_height) {
  if (window_width <= 0 || window_height <= 0 || picture_width <= 0 || picture_height <= 0) return {};
  int width = 0;
  int height = 0;
  const int factor = window_width / picture_width < window_height / picture_height
                         ? window_width / picture_width
                         : window_height / picture_height;
  if (factor >= 1) {
    width = picture_width * factor;
    height = picture_height * factor;
  } else if (static_cast<long long>(window_width) * picture_height <=
             static_cast<long long>(window_height) * picture_width) {
    // The width binds.
    width = window_width;
    height = static_cast<int>(static_cast<long long>(window_width) * picture_height / picture_width);
  } else {
    height = window_height;
    width = static_cast<int>(static_cast<long long>(window_height) * picture_width / picture_height);
  }
  return {(window_width - width) / 2, (window_height - height) / 2, width, height};
}

}  // namespace rowstack::platform
