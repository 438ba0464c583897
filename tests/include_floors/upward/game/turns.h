#pragma once
// The flow, including the board below it: allowed.

#include "board/game_state.h"
