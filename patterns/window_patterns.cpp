#include "patterns/window_patterns.h"

#include "game/line_windows.h"
#include "patterns/window_pattern_rules.h"

namespace rowstack {

namespace {
constexpr WindowPatternRuleTable kRulesX = make_window_pattern_rules('X', 'O');
constexpr WindowPatternRuleTable kRulesO = make_window_pattern_rules('O', 'X');
}  // namespace

const WindowPatternRuleTable& window_pattern_rules(const Side& side) {
  return side.letter == 'X' ? kRulesX : kRulesO;
}

// Rates every empty cell by the lines of four through it that hold two or
// three marks of one side and blanks elsewhere: each rule of the side's table
// whose window text equals its pattern adds its weight to its target, unless
// the penalties vetoed that cell. Only adds; never clears a score.
void score_window_patterns(GameState& s, const Side& side) {
  build_line_windows(s);
  // Each window's text is coded once, so each rule's text test is one
  // integer comparison; a text that is no pattern codes as no pattern does.
  std::array<int, kLineWindowSlots> text_code;
  for (int number = 0; number < kLineWindowSlots; ++number) {
    const Text& text = s.line_windows[number];
    text_code[number] = window_text_code(text.data(), text.size());
  }
  MoveScoreTable& score = s.*side.move_score;
  const CellTable<Text>& veto = s.*side.veto_mark;
  for (const WindowPatternRule& rule : window_pattern_rules(side)) {
    if (text_code[rule.window] == rule.pattern_code && veto[rule.target].empty()) {
      score[rule.target] += rule.weight;
    }
  }
}

}  // namespace rowstack
