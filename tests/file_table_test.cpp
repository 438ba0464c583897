// Text files: how lines are written and how fields are read back, the open
// modes, and failures reported as results.

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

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

// Runs the reads named by `ops` on `bytes` (S text field, I integer field,
// E end_of_file) and renders each result: [text], a number, FAIL, or E-1/E0.
std::vector<std::string> read_back(const std::string& bytes, const std::string& ops) {
  TempFolder folder;
  folder.write("in.txt", bytes);
  FileTable files(folder.path());
  std::vector<std::string> results;
  if (!files.open_file("in.txt", FileMode::input, 2)) return {"open failed"};
  for (char op : ops) {
    if (op == 'S') {
      const auto field = files.input_string_from_file(2);
      results.push_back(field ? "[" + *field + "]" : "FAIL");
    } else if (op == 'I') {
      const auto value = files.input_int64_from_file(2);
      results.push_back(value ? std::to_string(*value) : "FAIL");
    } else {
      results.push_back("E" + std::to_string(files.end_of_file(2)));
    }
  }
  return results;
}

using Results = std::vector<std::string>;

TEST(FileTableTest, ReadsFieldsAsWritten) {
  const std::string board = "  XO    X" + std::string(31, ' ') + "O ";
  struct Case {
    const char* what;
    std::string bytes;
    std::string ops;
    Results expected;
  };
  const Case cases[] = {
      {"learning record",
       "\"" + board + "\",\"A1\",10,1\r\n",
       "ESSIIE",
       {"E0", "[" + board + "]", "[A1]", "10", "1", "E-1"}},
      {"negative weight, two records",
       "\"b\",\"E2\",-7,1\r\n\"c\",\"G6\",-61,1\r\n",
       "SSIIESSIIE",
       {"[b]", "[E2]", "-7", "1", "E0", "[c]", "[G6]", "-61", "1", "E-1"}},
      {"quoted field keeps its blanks", "\"  a, b  \"  ,x\r\n", "SSE", {"[  a, b  ]", "[x]", "E-1"}},
      {"unquoted field loses trailing blanks and tabs",
       "  \tab c \t ,\td\t\r\n",
       "SSE",
       {"[ab c]", "[d]", "E-1"}},
      {"bytes after the closing quote are skipped", "\"ab\"cd,ef\n", "SS", {"[ab]", "[ef]"}},
      {"the end of the file ends a quote", "\"abc", "SE", {"[abc]", "E-1"}},
      {"every line-end form",
       "a\r\nb\n\rc\rd\ne",
       "SESSSSE",
       {"[a]", "E0", "[b]", "[c]", "[d]", "[e]", "E-1"}},
      {"two LFs are two line ends", "a\n\nb", "SSS", {"[a]", "[]", "[b]"}},
      {"two CRs are two line ends", "a\r\rb", "SSS", {"[a]", "[]", "[b]"}},
      {"CR LF CR LF is two line ends", "1\r\n\r\n2", "III", {"1", "0", "2"}},
      {"byte 26 ends the file", "a,b\x1a,c", "SSES", {"[a]", "[b]", "E-1", "FAIL"}},
      {"byte 26 as the first byte",
       std::string("\x1a"
                   "abc",
                   4),
       "ESI",
       {"E-1", "FAIL", "FAIL"}},
      {"byte 26 inside a quote",
       "\"ab\x1a"
       "cd\"",
       "SE",
       {"[ab]", "E-1"}},
      {"empty file", "", "ESI", {"E-1", "FAIL", "FAIL"}},
      {"only blanks left", "   ", "ES", {"E0", "FAIL"}},
      {"integers with signs and blanks", "12,-7, +3 ,\r\n", "IIIIE", {"12", "-7", "3", "0", "E-1"}},
      {"a sign alone reads as 0", "-,4", "II", {"0", "4"}},
      {"last number without a line end", "42", "IE", {"42", "E-1"}},
      {"signed 64-bit limits",
       "9223372036854775807,-9223372036854775808\r\n",
       "IIE",
       {"9223372036854775807", "-9223372036854775808", "E-1"}},
      {"overflow fails and the read moves on",
       "9223372036854775808,-9223372036854775809,99999999999999999999999,5",
       "IIII",
       {"FAIL", "FAIL", "FAIL", "5"}},
      {"leading zeros", std::string(1000, '0') + "17,3", "II", {"17", "3"}},
      {"tabs are not skipped before a number", "\t5,6", "II", {"0", "6"}},
      {"junk after a number is read over", "12abc,7\r\n", "IIE", {"12", "7", "E-1"}},
      {"a line end separates fields like a comma", "a\r\nb,c\r\n", "SSSE", {"[a]", "[b]", "[c]", "E-1"}},
      {"binary bytes",
       std::string("\0\xff\x80,\x01", 5),
       "SSE",
       {"[" + std::string("\0\xff\x80", 3) + "]", "[\x01]", "E-1"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(read_back(c.bytes, c.ops), c.expected) << c.what;
  }
}

TEST(FileTableTest, ReadsAcrossTheReadBufferAndBoundsLongFields) {
  struct Case {
    const char* what;
    std::string bytes;
    std::string ops;
    Results expected;
  };
  const std::string long_field(100000, 'q');
  const Case cases[] = {
      {"CR LF split between two reads",
       std::string(65535, 'a') + "\r\nb",
       "SSE",
       {"[" + std::string(65535, 'a') + "]", "[b]", "E-1"}},
      {"quoted field longer than the buffer",
       "\"" + long_field + "\",1\r\n",
       "SIE",
       {"[" + long_field + "]", "1", "E-1"}},
      {"a field beyond the limit is cut, the line still read over",
       std::string(kMaxFieldBytes + 5000, 'z') + "\r\n7",
       "SIE",
       {"[" + std::string(kMaxFieldBytes, 'z') + "]", "7", "E-1"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(read_back(c.bytes, c.ops), c.expected) << c.what;
  }
}

// A reader loops "while not at the end, read a record": on any bytes every
// read must either move on or fail at the end, or the game would hang.
TEST(FileTableTest, EveryReadMovesOnWhateverTheBytes) {
  const std::string alphabet = std::string("\"\",,\r\n\r\n \t-+09x\x1a\xff", 17);
  std::mt19937 generator(20240611);
  TempFolder folder;
  FileTable files(folder.path());
  for (int trial = 0; trial < 300; ++trial) {
    std::string bytes(generator() % 200, ' ');
    for (char& byte : bytes) byte = alphabet[generator() % alphabet.size()];
    folder.write("fuzz.txt", bytes);
    ASSERT_TRUE(files.open_file("fuzz.txt", FileMode::input, 2));
    std::size_t reads = 0;
    while (files.end_of_file(2) == 0 && reads <= bytes.size()) {
      if (generator() % 2 == 0)
        files.input_string_from_file(2);
      else
        files.input_int64_from_file(2);
      ++reads;
    }
    files.close_file(2);
    EXPECT_LE(reads, bytes.size()) << "stuck on: " << bytes;
  }
}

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

TEST(FileTableTest, RecordsWrittenByTheGameReadBackWithoutAPhantom) {
  TempFolder folder;
  FileTable files(folder.path());
  const std::string blank_board(42, ' ');
  const int records = 3000;  // more bytes than one read buffer holds
  ASSERT_TRUE(files.open_file("LEARN.TXT", FileMode::append, 1));
  for (int k = 0; k < records; ++k) {
    files.print_to_file(1, "\"" + blank_board + "\",", 0, 0);
    files.print_to_file(1, "\"D1\",", 0, 0);
    files.print_to_file(1, std::to_string(k % 2 == 0 ? k % 61 + 1 : -(k % 61 + 1)) + ",", 0, 0);
    files.print_to_file(1, "1", 0, 1);
  }
  files.close_file(1);

  ASSERT_EQ(files.file_exists("LEARN.TXT"), -1);
  ASSERT_TRUE(files.open_file("LEARN.TXT", FileMode::input, 2));
  int read = 0;
  while (files.end_of_file(2) == 0) {
    EXPECT_EQ(files.input_string_from_file(2), blank_board);
    EXPECT_EQ(files.input_string_from_file(2), "D1");
    EXPECT_EQ(files.input_int64_from_file(2), read % 2 == 0 ? read % 61 + 1 : -(read % 61 + 1));
    EXPECT_EQ(files.input_int64_from_file(2), 1);
    ++read;
  }
  files.close_file(2);
  EXPECT_EQ(read, records);
}

TEST(FileTableTest, FailuresAreResults) {
  TempFolder folder;
  folder.write("there.txt", "x\r\n");
  std::filesystem::create_directory(folder.path() / "sub");
  FileTable files(folder.path());

  EXPECT_FALSE(files.open_file("missing.txt", FileMode::input, 2));
  EXPECT_FALSE(files.open_file("sub", FileMode::input, 2));
  EXPECT_FALSE(files.open_file("sub", FileMode::output, 1));
  EXPECT_FALSE(files.open_file("no-folder/x.txt", FileMode::append, 1));
  EXPECT_FALSE(files.open_file("", FileMode::output, 1));
  EXPECT_FALSE(files.open_file(std::string("a\0b", 3), FileMode::output, 1));

  // Nothing open: writes and reads fail, end_of_file stops any reading loop.
  EXPECT_FALSE(files.print_to_file(1, "x", 0, 1));
  EXPECT_FALSE(files.input_string_from_file(2).has_value());
  EXPECT_FALSE(files.input_int64_from_file(2).has_value());
  EXPECT_EQ(files.end_of_file(2), -1);
  // Closing a number that is not open closes nothing and says so, with
  // nothing stored.
  WriteOutcome outcome{1, 2, 3, 4};
  EXPECT_FALSE(files.close_file(7, &outcome));
  EXPECT_EQ(outcome.error, 0);
  EXPECT_EQ(outcome.wanted, 0u);
  EXPECT_EQ(outcome.written, 0u);
  EXPECT_EQ(outcome.ends_at, 0u);

  // Wrong direction, and a number already open.
  ASSERT_TRUE(files.open_file("there.txt", FileMode::input, 2));
  ASSERT_TRUE(files.open_file("new.txt", FileMode::output, 1));
  EXPECT_FALSE(files.open_file("other.txt", FileMode::output, 1));
  EXPECT_FALSE(files.print_to_file(2, "x", 0, 1));
  EXPECT_FALSE(files.input_string_from_file(1).has_value());
  EXPECT_EQ(files.end_of_file(1), -1);

  // A number closed once is not open any more.
  EXPECT_TRUE(files.close_file(1));
  EXPECT_FALSE(files.close_file(1));

  // close_all closes every file; the numbers can be opened again.
  files.close_all();
  EXPECT_FALSE(files.input_string_from_file(2).has_value());
  EXPECT_TRUE(files.open_file("there.txt", FileMode::input, 2));
  EXPECT_EQ(files.input_string_from_file(2), "x");
}

// Something other than a regular file under the name: a pipe nobody writes
// to, a folder, or a link to a device that never runs dry. Every mode fails
// at once (a pipe would otherwise block the open or the reads for ever) and
// leaves it as it was.
TEST(FileTableTest, OnlyRegularFilesOpenAndNothingElseBlocks) {
  TempFolder folder;
  const auto at = [&](const char* name) { return folder.path() / name; };
  ASSERT_EQ(::mkfifo(at("fifo").c_str(), 0644), 0);
  std::filesystem::create_directory(at("dir"));
  std::filesystem::create_symlink("/dev/zero", at("zero"));
  FileTable files(folder.path());
  for (const char* name : {"fifo", "dir", "zero"}) {
    for (const FileMode mode : {FileMode::input, FileMode::output, FileMode::append}) {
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
    const bool opened = files.open_file("f", FileMode::input, 2);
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

TEST(FileTableTest, FileExistsOnlyForFiles) {
  TempFolder folder;
  folder.write("there.txt", "");
  std::filesystem::create_directory(folder.path() / "sub");
  FileTable files(folder.path());
  struct Case {
    std::string name;
    int expected;
  };
  const Case cases[] = {
      {"there.txt", -1}, {"THERE.TXT", 0}, {"missing.txt", 0}, {"sub", 0}, {"", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(files.file_exists(c.name), c.expected) << c.name;
  }
}

}  // namespace
}  // namespace rowstack::platform
