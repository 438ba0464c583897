#include "game/game.h"

namespace rowstack {

int run_program(Game&) { return 0; }

}  // namespace rowstack
