#pragma once
// Runs the scripted driver, rowstack-script, as a program of its own: the
// keys on its standard input, a folder of the test's as its working folder,
// and its screens read back from its standard output.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/test_platform.h"

namespace rowstack::testing {

struct DriverRun {
  int exit_code = -1;
  std::string output;
};

// Runs the driver in `folder` with `keys` on standard input (every byte one
// key, LF for Enter) and `options` on its command line.
inline DriverRun run_driver(const TempFolder& folder, std::string_view keys,
                            const std::string& options = "") {
  folder.write("keys", std::string(keys));
  const std::string command =
      "cd '" + folder.path().string() + "' && '" ROWSTACK_SCRIPT_EXE "' " + options + " < keys > out 2> err";
  const int status = std::system(command.c_str());
  DriverRun result;
  result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  result.output = folder.read("out");
  return result;
}

// The screens of a run: the rows after each "=== screen K" header, which
// must count from 1.
inline std::vector<std::vector<std::string>> screens_of(const std::string& output) {
  std::vector<std::vector<std::string>> screens;
  std::istringstream lines(output);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.rfind("=== screen ", 0) == 0) {
      EXPECT_EQ(line, "=== screen " + std::to_string(screens.size() + 1));
      screens.emplace_back();
    } else {
      EXPECT_FALSE(screens.empty()) << line;
      if (!screens.empty()) screens.back().push_back(line);
    }
  }
  return screens;
}

}  // namespace rowstack::testing
