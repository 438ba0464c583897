// Whole series with something other than a regular file in place of each of
// the game's four files: a pipe, a folder, a link to a device without end.
// The series plays to its end at once, the thing is left as it was, and the
// player reads at most two lines about each file on standard error.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "tests/support/test_platform.h"

namespace {

namespace fs = std::filesystem;

std::string contents(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

enum class Kind { pipe, folder, endless_device };

void make(Kind kind, const fs::path& at) {
  switch (kind) {
    case Kind::pipe:
      ASSERT_EQ(::mkfifo(at.c_str(), 0644), 0);
      break;
    case Kind::folder:
      fs::create_directory(at);
      break;
    case Kind::endless_device:
      fs::create_symlink("/dev/zero", at);
      break;
  }
}

bool still(Kind kind, const fs::path& at) {
  switch (kind) {
    case Kind::pipe:
      return fs::is_fifo(at);
    case Kind::folder:
      return fs::is_directory(at);
    case Kind::endless_device:
      return fs::is_symlink(at) && fs::is_character_file(at);
  }
  return false;
}

TEST(NonRegularFiles, ASeriesPlaysThroughWhateverStandsInPlaceOfAFile) {
  // Twenty games of two computers with learning used and saved, then quit.
  const std::string keys = "\n20\n1\n2\n\n\n\n\n\n\n\nQ\nk";
  const char* names[] = {"RORUZO8Z8UDOZ1.TXT", "RORUZO8Z8UDOZ2.TXT", "LASTGAMESSAVED.TXT",
                         "LASTBOARDSSAVED.TXT"};
  for (const Kind kind : {Kind::pipe, Kind::folder, Kind::endless_device}) {
    for (const char* name : names) {
      SCOPED_TRACE(std::string(name) + " kind " + std::to_string(static_cast<int>(kind)));
      rowstack::testing::TempFolder folder;
      const fs::path dir = folder.path();
      fs::create_directory(dir / "game");
      make(kind, dir / "game" / name);
      std::ofstream(dir / "keys", std::ios::binary) << keys;
      // The time limit only turns a hang into a failure; a run takes well
      // under a second.
      const std::string command =
          "cd '" + dir.string() + "' && timeout 60 '" ROWSTACK_SCRIPT_EXE "' --dir game < keys > out 2> err";
      const int status = std::system(command.c_str());
      ASSERT_TRUE(WIFEXITED(status));
      EXPECT_EQ(WEXITSTATUS(status), 0);
      const std::string out = contents(dir / "out");
      EXPECT_NE(out.find("GAMES = 20"), std::string::npos);
      EXPECT_TRUE(still(kind, dir / "game" / name));
      // The other files were written as usual.
      for (const char* other : names) {
        if (std::string(other) != name) {
          EXPECT_GT(fs::file_size(dir / "game" / other), 0u) << other;
        }
      }
      // Nothing, or two lines naming the file that could not take what it
      // was given: at its first loss, and with the series' statistics.
      const std::string err = contents(dir / "err");
      if (!err.empty()) {
        const std::string told = "rowstack: " + std::string(name) + ": ";
        const std::size_t second = err.find('\n') + 1;
        EXPECT_EQ(err.rfind(told, 0), 0u) << err;
        EXPECT_EQ(err.find(told, second), second) << err;
        EXPECT_EQ(err.find('\n', second), err.size() - 1) << err;
      }
    }
  }
}

}  // namespace
