#pragma once
// The run rule of the learning files applied to one recorded game: the
// weighted (board, cell) entries that saving the game as a win would write.
// Shared by the game's table and by the build-time tool that packs it.

#include <cstdint>
#include <string>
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
// winner's marks written "X"; a 42-move game has its loser's run alone. The
// game must be valid (recorded_game_fault gives "").
std::vector<BuiltInLearningEntry> expand_recorded_game(const RecordedGame& game);

}  // namespace rowstack
