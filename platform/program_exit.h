#pragma once
// The game ends by unwinding its own thread back to the main program, which
// returns the exit code: end_program and stop_program_thread throw this.

namespace rowstack::platform {

struct ProgramExit {
  int exit_code = 0;
};

}  // namespace rowstack::platform
