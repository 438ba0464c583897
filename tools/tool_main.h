#pragma once
// A tool's main, run so that nothing ends it in an uncaught exception: an
// argument that cannot be taken, memory that runs out or any other failure
// gives one line on standard error and an exit code.

#include <functional>
#include <string_view>

namespace rowstack::tool {

// Runs `body` and returns its exit code. An ArgumentError gives "TOOL: WHAT"
// and kArgumentExit; memory that runs out ("TOOL: out of memory") or another
// exception gives one line and `failure_exit`. A write past a file-size
// limit fails with its reason instead of killing the tool.
int run_tool(std::string_view tool, int failure_exit, const std::function<int()>& body);

}  // namespace rowstack::tool
