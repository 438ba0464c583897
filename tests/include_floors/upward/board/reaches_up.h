#pragma once
// A board header that reaches up into the flow.

#include "game/turns.h"
