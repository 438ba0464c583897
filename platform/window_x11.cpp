#include "platform/window_x11.h"

#include <GL/glx.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
// Last: it defines min and max as macros.
#include <X11/Xlibint.h>
#undef min
#undef max

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>
#include <utility>

namespace rowstack::platform {

using WireToEvent = Bool (*)(Display*, XEvent*, xEvent*);

struct X11WindowHooks::State {
  Display* display = nullptr;
  Window window = 0;
  Atom wm_protocols = 0;
  Atom wm_delete_window = 0;
  Atom frame_extents = 0;
  // Keys by key code: those that give Pause (a close request with Control
  // held), those that give Break unshifted and those that give F4 (a close
  // request with Alt held, when no window manager takes Alt+F4 first).
  std::array<bool, 256> pause_keys{};
  std::array<bool, 256> break_keys{};
  std::array<bool, 256> f4_keys{};
  Handlers handlers;
  // Set once the window was destroyed from outside; the errors about it that
  // follow (freeglut still draws into it and at last destroys it) are
  // expected and ignored.
  bool destroyed = false;
  XErrorHandler previous_error_handler = nullptr;
  // The converters that were in place, by event type; they convert first.
  std::array<WireToEvent, LASTEvent> previous{};
};

namespace {

using State = X11WindowHooks::State;

// The state hangs on the display's list of extension data, which Xlib keeps
// per connection, so the event hooks (which get only the display) find it
// without any global. It is told apart from the other entries by this
// release function.
int release_state(XExtData* entry) {
  delete reinterpret_cast<State*>(entry->private_data);
  entry->private_data = nullptr;
  return 0;
}

State* state_of(Display* display) {
  XEDataObject object;
  object.display = display;
  for (XExtData* entry = *XEHeadOfExtensionList(object); entry != nullptr; entry = entry->next)
    if (entry->free_private == &release_state) return reinterpret_cast<State*>(entry->private_data);
  return nullptr;
}

// The close requests that freeglut would not pass on as such.
bool is_delete_message(const State& state, const XClientMessageEvent& message) {
  return message.message_type == state.wm_protocols && message.format == 32 &&
         static_cast<Atom>(message.data.l[0]) == state.wm_delete_window;
}

bool is_close_key(const State& state, const XKeyEvent& key) {
  if (key.keycode >= state.pause_keys.size()) return false;
  return state.break_keys[key.keycode] || (state.pause_keys[key.keycode] && (key.state & ControlMask)) ||
         (state.f4_keys[key.keycode] && (key.state & Mod1Mask));
}

// Runs on every ClientMessage, KeyPress and DestroyNotify as Xlib reads it,
// after the converter that was in place. The window manager's
// WM_DELETE_WINDOW message would make freeglut destroy the window, freeglut
// passes no Pause or Break key on, and without a window manager Alt+F4 would
// reach the game as the F4 key: each becomes the close request
// here and are kept from freeglut, so the window stays. The window's
// destruction by another program passes on as well as being noted.
Bool on_wire_event(Display* display, XEvent* event, xEvent* wire) {
  State* state = state_of(display);
  const int type = wire->u.u.type & 0x7f;
  const WireToEvent previous = state != nullptr && type < LASTEvent ? state->previous[type] : nullptr;
  if (!(previous != nullptr ? previous : _XWireToEvent)(display, event, wire)) return False;
  if (state == nullptr || event->xany.window != state->window) return True;
  switch (event->type) {
    case ClientMessage:
      if (!is_delete_message(*state, event->xclient)) return True;
      state->handlers.close_requested();
      return False;
    case KeyPress:
      if (!is_close_key(*state, event->xkey)) return True;
      state->handlers.close_requested();
      return False;
    case DestroyNotify:
      if (event->xdestroywindow.window != state->window) return True;
      state->destroyed = true;
      state->handlers.window_destroyed();
      return True;
    default:
      return True;
  }
}

int on_x_error(Display* display, XErrorEvent* error) {
  State* state = state_of(display);
  if (state != nullptr && state->destroyed && error->resourceid == state->window) return 0;
  const XErrorHandler previous = state != nullptr ? state->previous_error_handler : nullptr;
  return (previous != nullptr ? previous : _XDefaultError)(display, error);
}

// Xlib's own handler prints several lines and exits before the game could
// close its files; the exit handler below takes over instead.
int quiet_io_error(Display*) { return 0; }

void on_connection_lost(Display*, void* state) {
  static_cast<State*>(state)->handlers.connection_lost();
  std::_Exit(1);
}

void find_close_keys(State& state) {
  int first = 0;
  int last = 0;
  XDisplayKeycodes(state.display, &first, &last);
  if (first < 0 || last > 255 || last < first) return;
  int per_key = 0;
  KeySym* symbols =
      XGetKeyboardMapping(state.display, static_cast<KeyCode>(first), last - first + 1, &per_key);
  if (symbols == nullptr) return;
  for (int code = first; code <= last; ++code) {
    for (int level = 0; level < per_key; ++level) {
      const KeySym symbol = symbols[(code - first) * per_key + level];
      if (symbol == XK_Pause) state.pause_keys[code] = true;
      if (symbol == XK_Break && level == 0) state.break_keys[code] = true;
      if (symbol == XK_F4 && level == 0) state.f4_keys[code] = true;
    }
  }
  XFree(symbols);
}

}  // namespace

bool X11WindowHooks::attach(Handlers handlers, const char* class_name) {
  Display* display = glXGetCurrentDisplay();
  const GLXDrawable window = glXGetCurrentDrawable();
  if (display == nullptr || window == 0) return false;

  auto* entry = static_cast<XExtData*>(std::calloc(1, sizeof(XExtData)));
  if (entry == nullptr) return false;
  auto* state = new State;
  state->display = display;
  state->window = window;
  state->wm_protocols = XInternAtom(display, "WM_PROTOCOLS", False);
  state->wm_delete_window = XInternAtom(display, "WM_DELETE_WINDOW", False);
  state->frame_extents = XInternAtom(display, "_NET_FRAME_EXTENTS", False);
  state->handlers = std::move(handlers);
  find_close_keys(*state);
  XEDataObject object;
  object.display = display;
  entry->number = XAddExtension(display)->extension;
  entry->free_private = &release_state;
  entry->private_data = reinterpret_cast<XPointer>(state);
  XAddToExtensionList(XEHeadOfExtensionList(object), entry);
  state_ = state;

  for (const int type : {ClientMessage, KeyPress, DestroyNotify})
    state->previous[type] = XESetWireToEvent(display, type, &on_wire_event);
  state->previous_error_handler = XSetErrorHandler(&on_x_error);
  XSetIOErrorHandler(&quiet_io_error);
  XSetIOErrorExitHandler(display, &on_connection_lost, state);

  std::string name(class_name);
  XClassHint hint;
  hint.res_name = name.data();
  hint.res_class = name.data();
  XSetClassHint(display, window, &hint);
  return true;
}

FrameExtents X11WindowHooks::frame_extents() const {
  FrameExtents extents;
  if (state_ == nullptr) return extents;
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  const int status = XGetWindowProperty(state_->display, state_->window, state_->frame_extents, 0, 4, False,
                                        XA_CARDINAL, &type, &format, &count, &after, &data);
  if (status == Success && type == XA_CARDINAL && format == 32 && count == 4 && data != nullptr) {
    // Format 32 comes as longs, whatever their size; a frame wider than any
    // screen is no frame to centre by.
    const auto* values = reinterpret_cast<const long*>(data);
    const auto side = [values](int i) { return static_cast<int>(std::clamp(values[i], 0L, 4096L)); };
    extents = {side(0), side(1), side(2), side(3)};
  }
  if (data != nullptr) XFree(data);
  return extents;
}

void X11WindowHooks::set_size_hint(int width, int height) {
  if (state_ == nullptr) return;
  XSizeHints* hints = XAllocSizeHints();
  if (hints == nullptr) return;
  long supplied = 0;
  XGetWMNormalHints(state_->display, state_->window, hints, &supplied);
  hints->flags |= USSize;
  hints->width = width;
  hints->height = height;
  XSetWMNormalHints(state_->display, state_->window, hints);
  XFree(hints);
}

}  // namespace rowstack::platform
