/*
 * Makes the whole process ignore the file-size limit's signal.
 */
#include "platform/program_signals.h"

#include <csignal>

namespace rowstack::platform {

// The setting is process-wide, so one call covers all threads.
void set_up_program_signals() { std::signal(SIGXFSZ, SIG_IGN); }

}  // namespace rowstack::platform
