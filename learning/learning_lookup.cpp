#include "learning/learning_lookup.h"

#include "learning/kept_record.h"
#include "learning/learning_cache.h"
#include "learning/learning_index.h"
#include "learning/learning_record.h"

namespace rowstack {

namespace {

void add_wrapping(MoveScoreTable& scores, const MoveScoreTable& added) {
  for (int cell = 0; cell < kCells; ++cell) {
    scores[cell] = static_cast<std::int64_t>(static_cast<std::uint64_t>(scores[cell]) +
                                             static_cast<std::uint64_t>(added[cell]));
  }
}

}  // namespace

const MoveScoreTable& learned_weights(Game& game, const Side& side) {
  LearnedWeights& learned = game.evaluation.learned[side.index];
  (game.*side.learning_file_name).assign(side.learning_file);
  // One look at the file tells both whether it is there and whether the
  // index still shows it.
  const auto [path, index] = learning_cache_of(game).file_in(game.files().folder(), side.learning_file);
  const auto stamp = platform::stat_file(path);
  if (stamp) {
    if (const auto key = board_key(game.board_string)) {
      const std::uint64_t state = index.state();
      if (index.refresh(path, *stamp, *key)) {
        const bool same = learned.index == &index && learned.index_state == state && index.state() == state &&
                          learned.board == *key;
        // An index unchanged since the same board's last lookup gives the
        // same answer and keeps the same record: it is not asked again,
        // unless a new game has emptied the kept record.
        if (!same) {
          learned.sums.fill(0);
          index.add_weights(*key, learned.sums);
          learned.index = &index;
          learned.index_state = index.state();
          learned.board = *key;
        }
        if (!same || (game.*side.record_board).empty()) {
          if (const auto last = index.last_record()) keep_record(game, side, *last);
        }
        return learned.sums;
      }
    }
  }
  learned.index = nullptr;
  learned.sums.fill(0);
  if (!stamp) return learned.sums;
  // A board that no record of the index can hold, or no index: read the
  // file through (nothing at all when it cannot be read).
  read_through_keeping(game, side, path, [&](const LearningRecord& record) {
    if (record.board != game.board_string) return;
    if (const auto cell = cell_index_of(record.cell)) {
      auto& score = learned.sums[static_cast<std::size_t>(*cell)];
      score = static_cast<std::int64_t>(static_cast<std::uint64_t>(score) +
                                        static_cast<std::uint64_t>(record.weight));
    }
  });
  return learned.sums;
}

void score_learning_file(Game& game, const Side& side) {
  add_wrapping(game.*side.move_score, learned_weights(game, side));
}

}  // namespace rowstack
