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

const WindowPatternRuleTable& window_pattern_rules(Side side) { return side == side_x ? kRulesX : kRulesO; }

namespace {

// What the rules of both tables give a window of each code: every blank
// position that a rule pays, with the weights of side X's rule and of side
// O's. Read off the tables themselves, so that the window patterns pay
// exactly what the rows say without a walk over them.
struct CodePay {
  int blanks = 0;
  std::array<std::uint8_t, 2> position{};
  std::array<std::int16_t, 2> weight_x{};
  std::array<std::int16_t, 2> weight_o{};
};

constexpr int position_of(const LiveWindow& window, int cell) {
  for (int k = 0; k < 4; ++k) {
    if (window.cells[k] == cell) return k;
  }
  return -1;
}

// By every code a window can hold: a window not built pays nothing.
constexpr std::array<CodePay, 256> kPays = [] {
  std::array<CodePay, 256> pays{};
  for (int code = 0; code < 81; ++code) {
    const PatternRuns& x = kRunsX[code];
    const PatternRuns& o = kRunsO[code];
    CodePay& pay = pays[code];
    pay.blanks = x.runs;
    for (int run = 0; run < x.runs; ++run) {
      // Every window's rule of one run pays the same blank; the first
      // window's shows which.
      const WindowPatternRule& rule_x = kRulesX[x.first_row + run * kLiveWindowCount];
      const WindowPatternRule& rule_o = kRulesO[o.first_row + run * kLiveWindowCount];
      pay.position[run] = static_cast<std::uint8_t>(position_of(kLiveWindows[0], rule_x.target));
      pay.weight_x[run] = static_cast<std::int16_t>(rule_x.weight);
      pay.weight_o[run] = static_cast<std::int16_t>(rule_o.weight);
    }
  }
  return pays;
}();

// The tables agree with the pays on every window: same runs in both, and
// each rule's target the blank of its run on its own window.
constexpr bool pays_match_the_tables() {
  for (int code = 0; code < 81; ++code) {
    if (kRunsX[code].runs != kRunsO[code].runs || kRunsX[code].runs > 2) return false;
    for (int run = 0; run < kRunsX[code].runs; ++run) {
      for (int place = 0; place < kLiveWindowCount; ++place) {
        const WindowPatternRule& x = kRulesX[kRunsX[code].first_row + run * kLiveWindowCount + place];
        const WindowPatternRule& o = kRulesO[kRunsO[code].first_row + run * kLiveWindowCount + place];
        const int cell = kLiveWindows[place].cells[kPays[code].position[run]];
        if (x.target != cell || o.target != cell || x.window != kLiveWindows[place].number ||
            x.weight != kPays[code].weight_x[run] || o.weight != kPays[code].weight_o[run]) {
          return false;
        }
      }
    }
  }
  return true;
}
static_assert(pays_match_the_tables());

// The live windows in a byte each for the number and the cells: the scorer
// reads all 69 for every board.
struct PackedWindow {
  std::uint8_t number;
  std::array<std::uint8_t, 4> cells;
};
constexpr std::array<PackedWindow, kLiveWindowCount> kPackedWindows = [] {
  std::array<PackedWindow, kLiveWindowCount> windows{};
  for (int place = 0; place < kLiveWindowCount; ++place) {
    windows[place].number = static_cast<std::uint8_t>(kLiveWindows[place].number);
    for (int k = 0; k < 4; ++k) windows[place].cells[k] = static_cast<std::uint8_t>(kLiveWindows[place].cells[k]);
  }
  return windows;
}();

}  // namespace

// Rates every empty cell by the lines of four through it that hold two or
// three marks of one side and blanks elsewhere: each rule of a side's table
// whose window text equals its pattern adds its weight to its target. A
// window's code equals at most one pattern's, so of the whole table only
// that pattern's rows on that window can match: what they pay is looked up
// by the code instead of testing all 2,208 rows, with the same additions.
void add_window_pattern_points(const GameState& s, PerSide<MoveScoreTable>& points) {
  for (const PackedWindow& window : kPackedWindows) {
    const CodePay& pay = kPays[s.line_windows[window.number]];
    if (pay.blanks == 0) continue;
    for (int blank = 0; blank < pay.blanks; ++blank) {
      const int cell = window.cells[pay.position[blank]];
      points[side_x][cell] += pay.weight_x[blank];
      points[side_o][cell] += pay.weight_o[blank];
    }
  }
}

void add_unvetoed_points(MoveScoreTable& scores, const MoveScoreTable& points, CellMask vetoes) {
  for (int cell = 0; cell < kCells; ++cell) {
    if (!has_cell(vetoes, cell)) scores[cell] += points[cell];
  }
}

}  // namespace rowstack
