#include "tactics/win_or_block.h"

namespace rowstack {

void find_win_or_block(GameState&, const Side&) {}

}  // namespace rowstack
