// A tactic that includes a sibling evaluator on its own floor: refused.
#include "penalties/column_weights.h"
