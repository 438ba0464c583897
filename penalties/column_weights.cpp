#include "penalties/column_weights.h"

namespace rowstack {

void add_column_weights(GameState&, const Side&) {}

}  // namespace rowstack
