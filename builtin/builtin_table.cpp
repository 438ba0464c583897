#include "builtin/builtin_table.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

#include "board/board_geometry.h"
#include "board/packed_board.h"
#include "builtin/builtin_buckets.h"

namespace rowstack {

namespace {

// A board of side X's table and where its stretch of kBuiltinChanges starts;
// the stretch ends where the next board's starts.
struct BuiltinBoard {
  PackedBoard board;
  std::uint32_t first_change;
};

// kBuiltinBoards (sorted by bucket and key, closed by an entry that only
// ends the last board's stretch of changes), kBuiltinChanges, and
// kBuiltinBucketStarts (the first board of each bucket, and the count of
// boards last), generated from data/recorded_games.txt.
#include "builtin_table.inc"

std::vector<BuiltInLearningEntry> expand_all(bool swapped) {
  std::vector<BuiltInLearningEntry> table;
  for (const RecordedGame& game : recorded_games()) {
    for (BuiltInLearningEntry& entry : expand_recorded_game(game)) {
      if (swapped) {
        entry.pattern = colour_swap(entry.pattern);
      }
      table.push_back(std::move(entry));
    }
  }
  return table;
}

}  // namespace

const std::vector<BuiltInLearningEntry>& builtin_learning_table_x() {
  static const std::vector<BuiltInLearningEntry> table = expand_all(false);
  return table;
}

const std::vector<BuiltInLearningEntry>& builtin_learning_table_o() {
  static const std::vector<BuiltInLearningEntry> table = expand_all(true);
  return table;
}

std::span<const CellChange> builtin_changes(std::string_view board, bool for_o) {
  const std::optional<PackedBoard> key = pack_board(board);
  if (!key) {
    return {};
  }
  return builtin_changes(*key, for_o);
}

std::span<const CellChange> builtin_changes(Board key, bool for_o) {
  // Side O's table holds side X's entries colour-swapped: its changes on a
  // board are side X's on the swapped board.
  if (for_o) {
    key = key.swapped();
  }
  // The boards of the key's bucket, a handful, compared in turn.
  const std::uint32_t bucket = builtin_bucket(key);
  const BuiltinBoard* found = nullptr;
  for (std::uint32_t i = kBuiltinBucketStarts[bucket]; i < kBuiltinBucketStarts[bucket + 1]; ++i) {
    if (kBuiltinBoards[i].board == key) {
      found = &kBuiltinBoards[i];
      break;
    }
  }
  if (found == nullptr) {
    return {};
  }
  const std::uint32_t begin = found->first_change;
  const std::uint32_t end = std::next(found)->first_change;
  return std::span<const CellChange>(kBuiltinChanges).subspan(begin, end - begin);
}

}  // namespace rowstack
