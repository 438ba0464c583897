#include "game/move_choice.h"

namespace rowstack {

void threshold_descent(Game&, const Side&) {}

}  // namespace rowstack
