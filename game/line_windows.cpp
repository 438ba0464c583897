#include "game/line_windows.h"

namespace rowstack {

void build_line_windows(GameState&) {}

}  // namespace rowstack
