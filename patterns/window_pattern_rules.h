#pragma once
// The window-pattern rule table: for every live window, every pattern of two
// or three marks of one letter with blanks elsewhere, and every blank of that
// pattern, one rule that gives the blank's cell the pattern's weight. A side's
// table is written in its own letters; side O's is side X's with "X" and "O"
// exchanged, row by row.

#include <array>
#include <cstdint>

#include "board/line_windows.h"
#include "board/types.h"

namespace rowstack {

// Window weights by role: the scoring side's own lines weigh 10 more.
inline constexpr std::int64_t WEIGHT_OWN_TWO = 110;
inline constexpr std::int64_t WEIGHT_OPPONENT_TWO = 100;
inline constexpr std::int64_t WEIGHT_OWN_THREE = 310;
inline constexpr std::int64_t WEIGHT_OPPONENT_THREE = 300;

// The digit of each byte in a window's code (blank 0, X 1, O 2); any other
// byte gets a value that lifts the code beyond every pattern's.
inline constexpr int kNoWindowDigit = 81;
inline constexpr std::array<std::uint8_t, 256> kWindowDigits = [] {
  std::array<std::uint8_t, 256> digits{};
  digits.fill(kNoWindowDigit);
  digits[' '] = 0;
  digits['X'] = 1;
  digits['O'] = 2;
  return digits;
}();

// The code of a four-character text of " ", "X" and "O" (character 1 the
// lowest digit), or -1 for any other text: the line window's code of those
// marks, so that a rule's test is one integer comparison.
constexpr int window_text_code(const char* text, std::size_t size) {
  if (size != 4) return -1;
  const auto digit = [&](int k) { return int{kWindowDigits[static_cast<unsigned char>(text[k])]}; };
  const int code = digit(0) + 3 * digit(1) + 9 * digit(2) + 27 * digit(3);
  return code < kNoWindowDigit ? code : -1;
}

struct WindowPatternRule {
  int target;                   // cell index of the blank that earns the weight
  int window;                   // number of a live window of line_windows
  std::array<char, 4> pattern;  // the window text that the rule matches
  std::int64_t weight;
  int pattern_code;  // window_text_code of pattern
};

inline constexpr int kWindowPatternRules = 2208;
using WindowPatternRuleTable = std::array<WindowPatternRule, kWindowPatternRules>;

// Builds a side's table in its order: the blocks own two, opponent two, own
// three, opponent three; within a block the patterns by their blank positions
// ((1,2), (1,3), (1,4), (2,3), (2,4), (3,4), or 1 to 4); within a pattern its
// blanks in ascending order; within a blank the live windows by number.
constexpr WindowPatternRuleTable make_window_pattern_rules(char own, char opponent) {
  WindowPatternRuleTable table{};
  int row = 0;
  auto add_block = [&](char letter, int marks, std::int64_t weight) {
    // Blank sets as bit masks of positions 1..4 (bit 0 = position 1), taken
    // in ascending order of their blank positions.
    constexpr int kTwoBlanks[] = {0b0011, 0b0101, 0b1001, 0b0110, 0b1010, 0b1100};
    constexpr int kOneBlank[] = {0b0001, 0b0010, 0b0100, 0b1000};
    const int* blanks = marks == 2 ? kTwoBlanks : kOneBlank;
    const int patterns = marks == 2 ? 6 : 4;
    for (int p = 0; p < patterns; ++p) {
      std::array<char, 4> pattern{};
      for (int k = 0; k < 4; ++k) pattern[k] = (blanks[p] >> k & 1) ? ' ' : letter;
      for (int k = 0; k < 4; ++k) {
        if (pattern[k] != ' ') continue;
        for (const LiveWindow& window : kLiveWindows) {
          table[row++] = WindowPatternRule{window.cells[k], window.number, pattern, weight,
                                           window_text_code(pattern.data(), 4)};
        }
      }
    }
  };
  add_block(own, 2, WEIGHT_OWN_TWO);
  add_block(opponent, 2, WEIGHT_OPPONENT_TWO);
  add_block(own, 3, WEIGHT_OWN_THREE);
  add_block(opponent, 3, WEIGHT_OPPONENT_THREE);
  return table;
}

// The table of side X or side O.
const WindowPatternRuleTable& window_pattern_rules(Side side);

}  // namespace rowstack
