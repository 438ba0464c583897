#pragma once
// The built-in learning tables: the recorded games expanded by the run rule of
// the learning files into weighted (board, cell) entries, one table per side,
// and an index of each table by board for the scorers.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "builtin/recorded_games.h"

namespace rowstack {

enum class EntryOperator : std::uint8_t { add, subtract };

struct BuiltInLearningEntry {
  std::string pattern;  // 42-character board on which the entry applies
  int cell = 0;         // cell index whose score changes
  EntryOperator op = EntryOperator::add;
  int weight = 0;  // 1..61

  std::int64_t signed_weight() const { return op == EntryOperator::add ? weight : -weight; }
  bool operator==(const BuiltInLearningEntry&) const = default;
};

// What a learning file of computer X receives when the game is saved as a
// win: the winner's run (add) and then the loser's run (subtract), with the
// winner's marks written "X"; a 42-move game has its loser's run alone.
std::vector<BuiltInLearningEntry> expand_recorded_game(const RecordedGame& game);

// The expansions of the recorded games in set order: side X's table, and side
// O's table, which is the same entries with every pattern colour-swapped.
const std::vector<BuiltInLearningEntry>& builtin_learning_table_x();
const std::vector<BuiltInLearningEntry>& builtin_learning_table_o();

// The net change of one cell from all entries of one board.
struct CellChange {
  std::int8_t cell;
  std::int32_t change;
};

// The per-cell changes that a table makes on `board`, summed per cell once in
// advance (repeats and opposite operators counted as the entries count); empty
// for a board that no entry names. `for_o` selects side O's table.
std::span<const CellChange> builtin_changes(std::string_view board, bool for_o);

}  // namespace rowstack
