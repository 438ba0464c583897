// Whole series under the limits that a player's system may set on the
// program: no thread to start, no address space for a thread's stack, a
// working folder whose path cannot be told. The series plays as it does
// without the limit, moves, screens and logs alike, and ends with exit code 0.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/mounted_folder.h"
#include "tests/support/random_games.h"
#include "tests/support/test_platform.h"

namespace rowstack::testing {
namespace {

namespace fs = std::filesystem;

// Five games of the two computers, both using their learning and saving
// none, so that every run reads the same files.
constexpr const char* kKeys = "\n5\n1\n2\n\nN\n\nN\n\n\n\nQ\nx";
constexpr const char* kLearningFiles[] = {"RORUZO8Z8UDOZ1.TXT", "RORUZO8Z8UDOZ2.TXT"};

std::string read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Two learning files of about 2.2 MB, large enough for the index to be built
// by threads, and the same series played on copies of them: freely, and
// under a limit, in folders that any user may read and write.
class LimitedSeries : public ::testing::Test {
 protected:
  void SetUp() override {
    TestGame maker;
    write_saved_wins(maker.game, folder_.path() / "learned.txt", 40000);
    ::chmod(folder_.path().c_str(), 0755);
    // Where another user can run it, whatever folder the build is in.
    fs::copy_file(ROWSTACK_SCRIPT_EXE, driver_);
    ::chmod(driver_.c_str(), 0755);
    folder_.write("keys", kKeys);
    ASSERT_EQ(play(copy_files_to(folder_.path() / "free"), "", ""), 0);
  }

  fs::path copy_files_to(const fs::path& dir) {
    fs::create_directories(dir);
    ::chmod(dir.c_str(), 0777);
    for (const char* file : kLearningFiles) {
      fs::copy_file(folder_.path() / "learned.txt", dir / file, fs::copy_options::overwrite_existing);
      ::chmod((dir / file).c_str(), 0666);
    }
    return dir;
  }

  // Plays the series in `dir` with the files in its working folder: `before`
  // runs first in the shell, `limit`, a command that runs the rest of its
  // command line, runs the driver, and `after` runs last; the screens and
  // standard error go to `out` (`dir` when empty). The driver's exit code.
  int play(const fs::path& dir, const std::string& before, const std::string& limit,
           const std::string& after = "", fs::path out = {}) {
    if (out.empty()) out = dir;
    folder_.write("play.sh", "cd '" + dir.string() + "' || exit 99\n" + before + "\n" + limit + " '" +
                                 driver_.string() + "' --clock-ms 1000 --dir . <'" +
                                 (folder_.path() / "keys").string() + "' >'" + (out / "screens").string() +
                                 "' 2>'" + (out / "err").string() + "'\nplayed=$?\n" + after +
                                 "\nexit $played\n");
    const int status = std::system(("bash '" + (folder_.path() / "play.sh").string() + "'").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  // What the series under the limit showed and wrote, against the free one.
  void expect_the_free_series(const fs::path& dir) {
    const fs::path free = folder_.path() / "free";
    EXPECT_EQ(read(dir / "err"), "");
    for (const char* file : {"screens", "LASTGAMESSAVED.TXT", "LASTBOARDSSAVED.TXT"}) {
      const std::string text = read(free / file);
      EXPECT_GT(text.size(), 1000u) << file;
      EXPECT_EQ(read(dir / file), text) << file;
    }
  }

  TempFolder folder_;
  fs::path driver_ = folder_.path() / "rowstack-script";
};

// Limits under which no thread of the index can start: on the user's
// processes (as containers and service managers set it; root is bound by
// none, so root plays as nobody), and on the address space, which cannot
// hold a thread's stack when stacks are as large as the limit on the main
// one says.
TEST_F(LimitedSeries, NoThreadCanStart) {
  std::string as_nobody = ::geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";
  const bool can_be_nobody = as_nobody.empty() || std::system((as_nobody + "true 2>/dev/null").c_str()) == 0;
#if defined(__SANITIZE_ADDRESS__)
  // The leak check at exit needs a thread of its own.
  as_nobody = "env ASAN_OPTIONS=detect_leaks=0 " + as_nobody;
#endif
  struct Case {
    const char* what;
    std::string limit;
    bool with_sanitizers;  // which reserve more address space than any limit
    bool runs;
  };
  const Case cases[] = {
      {"processes", as_nobody + "bash -c 'ulimit -u 1 && exec \"$@\"' limit", true, can_be_nobody},
      {"address space", "bash -c 'ulimit -s 1000000 && ulimit -v 500000 && exec \"$@\"' limit", false, true},
  };
  std::string not_run;
  for (const Case& c : cases) {
#if defined(__SANITIZE_ADDRESS__)
    if (!c.with_sanitizers) continue;
#endif
    if (!c.runs) {
      not_run += std::string(c.what) + ": root cannot become another user here; ";
      continue;
    }
    const fs::path dir = copy_files_to(folder_.path() / c.what);
    EXPECT_EQ(play(dir, "", c.limit), 0) << c.what << ": " << read(dir / "err");
    expect_the_free_series(dir);
  }
  if (!not_run.empty()) GTEST_SKIP() << not_run;
}

// The working folder, where the files are, on a filesystem that is then
// unmounted lazily: it stays the program's working folder, but its path
// cannot be told. What the series wrote there is copied out by the shell,
// which still stands in it.
TEST_F(LimitedSeries, AWorkingFolderWhosePathCannotBeTold) {
  MountedFolder mounted("tmpfs");
  if (!mounted.mounted()) GTEST_SKIP() << mounted.why_not();
  const fs::path dir = copy_files_to(mounted.path());
  const fs::path out = folder_.path() / "unmounted";
  fs::create_directory(out);
  EXPECT_EQ(play(dir, "umount -l . || exit 98", "", "cp LAST*.TXT '" + out.string() + "'", out), 0);
  expect_the_free_series(out);
}

}  // namespace
}  // namespace rowstack::testing
