#include "logs/games_log.h"

namespace rowstack {

void reset_games_log(Game&) {}
void log_move_scores(Game&) {}
void end_games_log_entry(Game&) {}

}  // namespace rowstack
