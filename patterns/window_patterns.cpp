#include "patterns/window_patterns.h"

#include "board/line_windows.h"
#include "patterns/window_pattern_rules.h"

namespace rowstack {

namespace {

constexpr WindowPatternRuleTable kRulesX = make_window_pattern_rules('X', 'O');
constexpr WindowPatternRuleTable kRulesO = make_window_pattern_rules('O', 'X');

// Where the rules of one pattern stand: the table holds, for each pattern and
// blank, a run of one row per live window in ascending number, so the rule of
// blank k on the live window of place i is row first_row + k * 69 + i.
struct PatternRuns {
  int first_row = -1;
  int runs = 0;
};
using PatternRunIndex = std::array<PatternRuns, 81>;

constexpr PatternRunIndex index_runs(const WindowPatternRuleTable& rules) {
  PatternRunIndex index{};
  for (int row = 0; row < kWindowPatternRules; row += kLiveWindowCount) {
    PatternRuns& runs = index[rules[row].pattern_code];
    if (runs.first_row < 0) runs.first_row = row;
    ++runs.runs;
  }
  return index;
}

constexpr PatternRunIndex kRunsX = index_runs(kRulesX);
constexpr PatternRunIndex kRunsO = index_runs(kRulesO);

}  // namespace

const WindowPatternRuleTable& window_pattern_rules(const Side& side) {
  return side.letter == 'X' ? kRulesX : kRulesO;
}

namespace {

// The rules of one side whose pattern is the window's text (of code `code`)
// add their weights to the side's points.
void add_rules(const WindowPatternRuleTable& rules, const PatternRunIndex& runs, int code, int place,
               MoveScoreTable& points) {
  for (int run = 0; run < runs[code].runs; ++run) {
    const WindowPatternRule& rule = rules[runs[code].first_row + run * kLiveWindowCount + place];
    points[rule.target] += rule.weight;
  }
}

}  // namespace

// Rates every empty cell by the lines of four through it that hold two or
// three marks of one side and blanks elsewhere: each rule of a side's table
// whose window text equals its pattern adds its weight to its target. A
// window's text equals at most one pattern, so of the whole table only that
// pattern's rows on that window can match; they are looked up by the text's
// code instead of testing all 2,208 rows, with the same additions.
void add_window_pattern_points(const GameState& s, MoveScoreTable& points_x, MoveScoreTable& points_o) {
  for (int place = 0; place < kLiveWindowCount; ++place) {
    const Text& text = s.line_windows[kLiveWindows[place].number];
    const int code = window_text_code(text.data(), text.size());
    if (code < 0) continue;
    add_rules(kRulesX, kRunsX, code, place, points_x);
    add_rules(kRulesO, kRunsO, code, place, points_o);
  }
}

void add_unvetoed_points(MoveScoreTable& scores, const MoveScoreTable& points, const CellTable<Text>& vetoes) {
  for (int cell = 0; cell < kCells; ++cell) {
    if (vetoes[cell].empty()) scores[cell] += points[cell];
  }
}

}  // namespace rowstack
