#include "penalties/winning_cell_penalties.h"

namespace rowstack {

void mark_under_wins_horizontal(GameState&, const Side&) {}
void mark_under_wins_diagonal(GameState&, const Side&) {}

}  // namespace rowstack
