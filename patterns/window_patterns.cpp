#include "patterns/window_patterns.h"

namespace rowstack {

void score_window_patterns(GameState&, const Side&) {}

}  // namespace rowstack
