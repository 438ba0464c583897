#include "learning/learning_lookup.h"

namespace rowstack {

void score_learning_file(Game&, const Side&) {}

}  // namespace rowstack
