#pragma once
// What the window needs of X beneath freeglut: the close requests that
// freeglut would otherwise act on by itself or miss (the window manager's
// delete message, Ctrl+Break, Alt+F4 with no window manager, the window
// destroyed from outside, the lost connection), caught as the events arrive; the frame that a window manager
// draws around the window; and the window's class name and size hints.

#include <functional>

#include "platform/window_geometry.h"

namespace rowstack::platform {

class X11WindowHooks {
 public:
  struct Handlers {
    // The window manager's delete message (close box, Alt+F4), Ctrl+Break, or
    // Alt+F4 reaching the window itself.
    std::function<void()> close_requested;
    // The window was destroyed by another program.
    std::function<void()> window_destroyed;
    // The connection to the display is gone; must not return.
    std::function<void()> connection_lost;
  };

  // Hooks the window of the current OpenGL context, the one freeglut has
  // just made, and names its class `class_name`. The handlers run inside
  // Xlib's reading of events on the event loop's thread and may make no X
  // call. False when there is no such window.
  bool attach(Handlers handlers, const char* class_name);

  // What the window manager reports of the window's frame; all zero when it
  // reports nothing.
  FrameExtents frame_extents() const;

  // Gives the window's size hints (WM_NORMAL_HINTS) the size `width` x
  // `height`, keeping the rest of them.
  void set_size_hint(int width, int height);

  // What the event hooks keep; opaque outside the X code.
  struct State;

 private:
  // Owned by the display connection, which frees it when it closes.
  State* state_ = nullptr;
};

}  // namespace rowstack::platform
