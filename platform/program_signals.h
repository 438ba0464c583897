#pragma once
// The signals the game sets up before it starts: a file-size limit (ulimit -f)
// must fail a write like a full disk, which the game reports and plays on
// from, instead of killing it with a record cut short.

namespace rowstack::platform {

// Ignores SIGXFSZ, so that a write past the limit fails with EFBIG.
void set_up_program_signals();

}  // namespace rowstack::platform
