/*
 * Runs a tool's body after setting up the signals, and turns whatever the body throws into one
 * line on standard error and an exit code.
 */
#include "tools/tool_main.h"

#include <exception>
#include <iostream>
#include <new>

#include "platform/program_signals.h"
#include "tools/tool_arguments.h"

namespace rowstack::tool {

int run_tool(std::string_view tool, int failure_exit, const std::function<int()>& body) {
  platform::set_up_program_signals();
  try {
    return body();
  } catch (const ArgumentError& error) {
    // Caught ahead of std::exception, its base, which would otherwise give failure_exit.
    return argument_failure(tool, error);
  } catch (const std::bad_alloc&) {
    std::cerr << tool << ": out of memory\n";
  } catch (const std::exception& error) {
    std::cerr << tool << ": " << error.what() << '\n';
  } catch (...) {
    std::cerr << tool << ": an unknown failure\n";
  }
  return failure_exit;
}

}  // namespace rowstack::tool
