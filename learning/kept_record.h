#pragma once
// The record that a side keeps of its learning file: the last whole record
// read, as the lookup and the count leave it, whether they read through the
// index or the file itself.

#include <filesystem>
#include <functional>

#include "board/game_state.h"
#include "learning/learning_record.h"

namespace rowstack {

// Stores `record` as the side's kept record.
void keep_record(GameState& state, Side side, const LearningRecord& record);

// Without an index: reads the file at `path` through, keeping every record in
// turn and handing it to `take` (nothing at all when it cannot be read).
void read_through_keeping(GameState& state, Side side, const std::filesystem::path& path,
                          const std::function<void(const LearningRecord&)>& take);

}  // namespace rowstack
