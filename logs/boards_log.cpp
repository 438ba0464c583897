#include "logs/boards_log.h"

namespace rowstack {

void reset_boards_log(Game&) {}
void log_final_board(Game&) {}
void end_boards_log_entry(Game&) {}

}  // namespace rowstack
