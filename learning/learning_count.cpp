#include "learning/learning_count.h"

namespace rowstack {

void count_learning_file(Game&, const Side&) {}

}  // namespace rowstack
