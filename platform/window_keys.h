#pragma once
// The keys of the window as the game reads them: a one-byte code for a
// character or a control key, 0 and a scan code for the other keys. Kept
// apart from the window so that the mapping can be tested without a display.

#include <GL/freeglut.h>

#include <optional>
#include <string>

namespace rowstack::platform {

// The code of a key that freeglut delivers as a character (Enter 13,
// Backspace 8, Escape 27, Ctrl+letter 1..26, ...). Delete comes as 127 but is
// an editing key: 0 and its scan code 83.
inline std::string window_character_key(unsigned char key) {
  if (key == 127) return std::string{'\0', '\x53'};
  return std::string(1, static_cast<char>(key));
}

// The scan code of a key that freeglut delivers as a special key; nothing
// for a modifier pressed alone (Shift, Ctrl, Alt, Super) or an unknown key.
inline std::optional<unsigned char> window_special_scan_code(int key) {
  if (key >= GLUT_KEY_F1 && key <= GLUT_KEY_F10) return static_cast<unsigned char>(59 + key - GLUT_KEY_F1);
  switch (key) {
    case GLUT_KEY_F11:
      return 133;
    case GLUT_KEY_F12:
      return 134;
    case GLUT_KEY_HOME:
      return 71;
    case GLUT_KEY_UP:
      return 72;
    case GLUT_KEY_PAGE_UP:
      return 73;
    case GLUT_KEY_LEFT:
      return 75;
    case GLUT_KEY_BEGIN:
      return 76;
    case GLUT_KEY_RIGHT:
      return 77;
    case GLUT_KEY_END:
      return 79;
    case GLUT_KEY_DOWN:
      return 80;
    case GLUT_KEY_PAGE_DOWN:
      return 81;
    case GLUT_KEY_INSERT:
      return 82;
    case GLUT_KEY_DELETE:
      return 83;
    default:
      return std::nullopt;
  }
}

// The two-byte code of a special key, or "" when the key gives none.
inline std::string window_special_key(int key) {
  const auto scan = window_special_scan_code(key);
  if (!scan) return "";
  return std::string{'\0', static_cast<char>(*scan)};
}

}  // namespace rowstack::platform
