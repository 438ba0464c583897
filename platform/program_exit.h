#pragma once
// The game ends by unwinding its own thread back to the main program, which
// returns the exit code: end_program and stop_program_thread throw this.
// Any other exception that reaches a program's top is named in one line by
// what_escaped, which allocates nothing, since memory may be what ran out.

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <new>

namespace rowstack::platform {

struct ProgramExit {
  int exit_code = 0;
};

// Called in a handler: the text naming the exception being handled.
inline const char* what_escaped() noexcept {
  try {
    throw;
  } catch (const std::bad_alloc&) {
    return std::strerror(ENOMEM);
  } catch (const std::exception& error) {
    return error.what();
  } catch (...) {
    return "an unknown exception";
  }
}

// Called in a handler: the line "WHO cannot go on: WHAT" on standard error.
inline void tell_cannot_go_on(const char* who) noexcept {
  std::fprintf(stderr, "%s cannot go on: %s\n", who, what_escaped());
  std::fflush(stderr);
}

}  // namespace rowstack::platform
