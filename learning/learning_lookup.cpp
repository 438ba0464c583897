#include "learning/learning_lookup.h"

#include "learning/kept_record.h"
#include "learning/learning_cache.h"
#include "learning/learning_index.h"
#include "learning/learning_record.h"

namespace rowstack {

const MoveScoreTable& learned_weights(Game& game, Side side) {
  LearningCache& cache = learning_cache_of(game);
  LearnedWeights& learned = cache.learned(side);
  game.learning_file_name[side] = learning_file(side);
  // One look at the file tells both whether it is there and whether the
  // index still shows it.
  const auto [path, index] = cache.file_in(game.files().folder(), learning_file(side), learned.file);
  const auto stamp = platform::stat_file(path);
  if (stamp) {
    {
      const BoardKey key = game.board_string;
      const std::uint64_t state = index.state();
      if (index.refresh(path, *stamp, key)) {
        const bool unchanged = learned.index == &index && learned.index_state == state && index.state() == state;
        // An index unchanged since the last lookup keeps the same record, and
        // gives the same answer for the same board: neither is asked again,
        // unless a new game has emptied the kept record.
        if (!unchanged || learned.board != key) {
          learned.sums.fill(0);
          index.add_weights(key, learned.sums);
          learned.board = key;
        }
        if (!unchanged || game.record_board[side].empty()) {
          if (const auto last = index.last_record()) keep_record(game, side, *last);
        }
        learned.index = &index;
        learned.index_state = index.state();
        return learned.sums;
      }
    }
  }
  learned.index = nullptr;
  learned.sums.fill(0);
  if (!stamp) return learned.sums;
  // No index: read the file through (nothing at all when it cannot be
  // read).
  read_through_keeping(game, side, path,
                       [&](const LearningRecord& record) { add_weight_on(record, game.board_string, learned.sums); });
  return learned.sums;
}

void score_learning_file(Game& game, Side side) {
  add_wrapping(game.move_score[side], learned_weights(game, side));
}

}  // namespace rowstack
