#include "builtin/builtin_learning.h"

namespace rowstack {

void score_builtin_learning(GameState&, const Side&) {}

}  // namespace rowstack
