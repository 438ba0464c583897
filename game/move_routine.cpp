#include "game/move_routine.h"

namespace rowstack {

void apply_move(Game&) {}

}  // namespace rowstack
