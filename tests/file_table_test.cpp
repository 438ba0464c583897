// Text files: how lines are written, the open modes, and failures reported
// as results.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>
#include <cstddef>
#include <iterator>

#include "platform/file_table.h"
#include "tests/support/test_platform.h"

namespace rowstack::platform {
namespace {

using rowstack::testing::TempFolder;

TEST(FileTableTest, WritesBytesBlanksAndCrLf) {
  TempFolder folder;
  FileTable files(folder.path());
  ASSERT_TRUE(files.open_file("out.txt", FileMode::output, 1));
  EXPECT_TRUE(files.print_to_file(1, "\"AB\",", 0, 0));
  EXPECT_TRUE(files.print_to_file(1, " 5", 1, 0));
  EXPECT_TRUE(files.print_to_file(1, "-7", 0, 1));
  EXPECT_TRUE(files.print_to_file(1, "", 0, 1));
  EXPECT_TRUE(files.print_to_file(1, std::string("\0\x1a", 2), 0, 1));
  EXPECT_TRUE(files.close_file(1));
  EXPECT_EQ(folder.read("out.txt"), std::string("\"AB\", 5 -7\r\n\r\n\0\x1a\r\n", 18));
}

TEST(FileTableTest, OutputEmptiesAndAppendCreatesThenExtends) {
  TempFolder folder;
  folder.write("log.txt", "old line\r\n");
  FileTable files(folder.path());
  ASSERT_TRUE(files.open_file("log.txt", FileMode::output, 1));
  files.close_file(1);
  EXPECT_EQ(folder.read("log.txt"), "");

  for (const char* line : {"1", "2"}) {
    ASSERT_TRUE(files.open_file("learn.txt", FileMode::append, 1));
    files.print_to_file(1, line, 0, 1);
    files.close_file(1);
  }
  EXPECT_EQ(folder.read("learn.txt"), "1\r\n2\r\n");
}

TEST(FileTableTest, FailuresAreResults) {
  TempFolder folder;
  std::filesystem::create_directory(folder.path() / "sub");
  FileTable files(folder.path());

  EXPECT_FALSE(files.open_file("sub", FileMode::output, 1));
  EXPECT_FALSE(files.open_file("sub", FileMode::append, 1));
  EXPECT_FALSE(files.open_file("no-folder/x.txt", FileMode::append, 1));
  EXPECT_FALSE(files.open_file("", FileMode::output, 1));
  EXPECT_FALSE(files.open_file(std::string("a\0b", 3), FileMode::output, 1));

  // Nothing open: writes fail, and a close closes nothing and says so, with
  // nothing stored.
  EXPECT_FALSE(files.print_to_file(1, "x", 0, 1));
  WriteOutcome outcome{1, 2, 3, 4};
  EXPECT_FALSE(files.close_file(7, &outcome));
  EXPECT_EQ(outcome.error, 0);
  EXPECT_EQ(outcome.wanted, 0u);
  EXPECT_EQ(outcome.written, 0u);
  EXPECT_EQ(outcome.ends_at, 0u);

  // A number already open, and a number closed once.
  ASSERT_TRUE(files.open_file("new.txt", FileMode::output, 1));
  EXPECT_FALSE(files.open_file("other.txt", FileMode::output, 1));
  EXPECT_TRUE(files.close_file(1));
  EXPECT_FALSE(files.close_file(1));

  // close_all closes every file; the numbers can be opened again.
  ASSERT_TRUE(files.open_file("new.txt", FileMode::append, 1));
  ASSERT_TRUE(files.open_file("two.txt", FileMode::append, 2));
  files.close_all();
  EXPECT_FALSE(files.print_to_file(1, "x", 0, 1));
  EXPECT_FALSE(files.close_file(2));
  EXPECT_TRUE(files.open_file("new.txt", FileMode::append, 1));
  EXPECT_TRUE(files.print_to_file(1, "x", 0, 1));
  EXPECT_TRUE(files.close_file(1));
  EXPECT_EQ(folder.read("new.txt"), "x\r\n");
}

// Something other than a regular file under the name: a pipe nobody writes
// to, a folder, or a link to a device. Every mode fails at once (a pipe would
// otherwise block the open for ever) and leaves it as it was.
TEST(FileTableTest, OnlyRegularFilesOpenAndNothingElseBlocks) {
  TempFolder folder;
  const auto at = [&](const char* name) { return folder.path() / name; };
  ASSERT_EQ(::mkfifo(at("fifo").c_str(), 0644), 0);
  std::filesystem::create_directory(at("dir"));
  std::filesystem::create_symlink("/dev/zero", at("zero"));
  FileTable files(folder.path());
  for (const char* name : {"fifo", "dir", "zero"}) {
    for (const FileMode mode : {FileMode::output, FileMode::append}) {
      EXPECT_FALSE(files.open_file(name, mode, 1)) << name;
      EXPECT_NE(files.open_error(), 0) << name;
      EXPECT_FALSE(file_error_text(files.open_error()).empty());
    }
  }
  EXPECT_EQ(file_error_text(kNotRegularFile), "Not a regular file");
  EXPECT_TRUE(std::filesystem::is_fifo(at("fifo")));
  EXPECT_TRUE(std::filesystem::is_directory(at("dir")));
}

// A file whose kind cannot be learnt once open (its fstat fails, as an I/O
// error on a network filesystem makes it) fails to open with that error,
// not as something other than a regular file. The kernel refuses the call
// in a child process (a seccomp filter).
TEST(FileTableTest, AFailedLookAtTheOpenFileGivesItsOwnError) {
  TempFolder folder;
  folder.write("f", "x\r\n");
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    FileTable files(folder.path());
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_fstat, 3, 0),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_newfstatat, 2, 0),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_statx, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EIO),
    };
    const sock_fprog program{static_cast<unsigned short>(std::size(filter)), filter};
    if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 || ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) != 0)
      ::_exit(77);
    const bool opened = files.open_file("f", FileMode::append, 1);
    ::_exit(!opened && files.open_error() == EIO ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "no seccomp filter can be set here";
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

// Everything printed between an open and its close reaches the file in one
// write at the close, so another program appending meanwhile never lands
// inside it; the close tells how many bytes the file took, and where they
// end in it.
TEST(FileTableTest, PrintedBytesGoOutTogetherAtTheClose) {
  TempFolder folder;
  FileTable files(folder.path());
  ASSERT_TRUE(files.open_file("run.txt", FileMode::append, 1));
  files.print_to_file(1, "first", 0, 1);
  files.print_to_file(1, "second", 0, 1);
  EXPECT_EQ(folder.read("run.txt"), "");
  folder.write("run.txt", "other\r\n");  // another writer, before the close
  WriteOutcome outcome;
  EXPECT_TRUE(files.close_file(1, &outcome, true));
  EXPECT_EQ(folder.read("run.txt"), "other\r\nfirst\r\nsecond\r\n");
  EXPECT_EQ(outcome.error, 0);
  EXPECT_EQ(outcome.wanted, 15u);
  EXPECT_EQ(outcome.written, 15u);
  EXPECT_EQ(outcome.ends_at, 22u);
}

// A file that takes only part of the bytes (here a file-size limit, as a full
// disk does): the close fails and says how far the write got and why.
TEST(FileTableTest, APartialWriteIsReportedAtTheClose) {
  TempFolder folder;
  folder.write("run.txt", std::string(90, 'x'));
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{100, 100};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    FileTable files(folder.path());
    if (!files.open_file("run.txt", FileMode::append, 1)) ::_exit(10);
    files.print_to_file(1, std::string(30, 'y'), 0, 1);
    WriteOutcome outcome;
    const bool ok = files.close_file(1, &outcome, true);
    const bool told = !ok && outcome.error == EFBIG && outcome.wanted == 32 && outcome.written == 10;
    ::_exit(told && outcome.ends_at == 100 ? 0 : 11);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(folder.read("run.txt"), std::string(90, 'x') + std::string(10, 'y'));
}

}  // namespace
}  // namespace rowstack::platform
