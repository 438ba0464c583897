// Learning files of 100,000, 1,000,000 and 4,000,000 game-written records:
// what a series pays once to index a file, beside one `grep -c -F` pass over
// the same file in the same run; a steady lookup beside the one stat of the
// path that it makes; and the peak memory of the index beside the file's
// size. Each figure is the best of several runs.

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "board/board_geometry.h"
#include "learning/learning_cache.h"
#include "learning/learning_lookup.h"
#include "learning/learning_record.h"
#include "learning/learning_runs.h"
#include "tests/support/random_games.h"
#include "tests/support/state_text.h"
#include "tests/support/test_platform.h"

namespace rowstack {
namespace {

using Clock = std::chrono::steady_clock;

double ms_since(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Fills X's file with saved wins up to `records` records; returns boards of
// its games to look up.
std::vector<Board> write_file(testing::TestGame& test, std::int64_t records) {
  return write_saved_wins(test.game, test.folder.path() / std::string(kLearningFileX), records);
}

double pass_ms(const std::string& command) {
  const auto start = Clock::now();
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  char buffer[64] = {};
  if (std::fgets(buffer, sizeof buffer, pipe.get()) == nullptr) return -1;
  pipe.reset();
  return ms_since(start);
}

double grep_pass_ms(const std::filesystem::path& file, const Board& board) {
  return pass_ms("grep -c -F '\"" + testing::text(board) + "\"' '" + file.string() + "'");
}

// What a series pays once: the first lookup of a board, then the lookup of
// another, which indexes the whole file.
double one_time_ms(testing::TestGame& test, const std::vector<Board>& boards) {
  Game game(test.platform);
  const auto start = Clock::now();
  game.board_string = boards[0];
  score_learning_file_x(game);
  game.board_string = boards[1];
  score_learning_file_x(game);
  return ms_since(start);
}

// Lookups of the file's boards one after another, once it is indexed.
double steady_lookup_us(testing::TestGame& test, const std::vector<Board>& boards) {
  Game game(test.platform);
  game.board_string = boards[0];
  score_learning_file_x(game);
  game.board_string = boards[1];
  score_learning_file_x(game);
  constexpr int kLookups = 200000;
  const auto start = Clock::now();
  for (int i = 0; i < kLookups; ++i) {
    game.board_string = boards[static_cast<std::size_t>(i) % boards.size()];
    score_learning_file_x(game);
  }
  return ms_since(start) * 1000.0 / kLookups;
}

// One stat of the file's path, which every lookup makes: the floor under a
// steady lookup.
double stat_us(const std::filesystem::path& file) {
  constexpr int kStats = 200000;
  struct stat st {};
  const auto start = Clock::now();
  for (int i = 0; i < kStats; ++i) ::stat(file.c_str(), &st);
  return ms_since(start) * 1000.0 / kStats;
}

long status_kib(const char* field) {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind(field, 0) == 0) return std::stol(line.substr(std::string(field).size()));
  }
  return -1;
}

// The growth of the peak resident memory while a fresh game indexes the
// file, in a child of its own so that nothing else counts.
double peak_index_mb(testing::TestGame& test, const std::vector<Board>& boards) {
  int link[2];
  if (::pipe(link) != 0) return -1;
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(link[0]);
    std::ofstream("/proc/self/clear_refs") << "5";  // the peak starts again from here
    const long before = status_kib("VmRSS:");
    one_time_ms(test, boards);
    const double grown = static_cast<double>(status_kib("VmHWM:") - before) / 1024.0;
    if (::write(link[1], &grown, sizeof grown) != sizeof grown) ::_exit(1);
    ::_exit(0);
  }
  ::close(link[1]);
  double grown = -1;
  if (::read(link[0], &grown, sizeof grown) != sizeof grown) grown = -1;
  ::close(link[0]);
  ::waitpid(child, nullptr, 0);
  return grown;
}

}  // namespace
}  // namespace rowstack

int main() {
  using namespace rowstack;
  std::printf(
      "learning files: one-time cost of a series (first lookup, then a second board that indexes the whole\n"
      "file) beside one grep -c -F pass over the same file, steady lookup, peak memory of the index;\n"
      "best of 5 runs, side by side\n\n");
  std::printf("%10s %8s | %9s %11s %6s | %10s %8s | %9s %8s\n", "records", "file MB", "grep ms",
              "one-time ms", "ratio", "lookup us", "stat us", "peak MB", "ratio");
  std::printf("%10s %8s | %9s %11s %6s | %10s %8s | %9s %8s\n", "", "", "", "", "(<= 1)", "(< 2)", "", "",
              "(<= 1)");
  for (const std::int64_t records : {std::int64_t{100000}, std::int64_t{1000000}, std::int64_t{4000000}}) {
    testing::TestGame test;
    const auto boards = write_file(test, records);
    const auto file = test.folder.path() / std::string(kLearningFileX);
    const double file_mb = static_cast<double>(std::filesystem::file_size(file)) / (1024.0 * 1024.0);
    double grep = 1e9, once = 1e9, lookup = 1e9, stat = 1e9, peak = 1e9;
    for (int run = 0; run < 5; ++run) {
      grep = std::min(grep, grep_pass_ms(file, boards[0]));
      once = std::min(once, one_time_ms(test, boards));
    }
    for (int run = 0; run < 3; ++run) {
      lookup = std::min(lookup, steady_lookup_us(test, boards));
      stat = std::min(stat, stat_us(file));
      peak = std::min(peak, peak_index_mb(test, boards));
    }
    std::printf("%10lld %8.1f | %9.1f %11.1f %6.2f | %10.2f %8.2f | %9.1f %8.2f\n",
                static_cast<long long>(records), file_mb, grep, once, once / grep, lookup, stat, peak,
                peak / file_mb);
    std::fflush(stdout);
  }

  // A file of junk: 2 GiB of NUL bytes (sparse) cost one pass over the bytes
  // at most, and no memory beyond the reading. grep skips the holes of a
  // sparse file, so the pass is wc's.
  testing::TestGame test;
  const auto file = test.folder.path() / std::string(kLearningFileX);
  std::filesystem::resize_file((std::ofstream(file), file), std::uint64_t{2} << 30);
  const std::vector<Board> boards{testing::board_of(std::string(42, ' ')),
                                  testing::board_of("X" + std::string(41, ' '))};
  double grep = 1e9, once = 1e9;
  for (int run = 0; run < 3; ++run) {
    grep = std::min(grep, pass_ms("wc -l < '" + file.string() + "'"));
    once = std::min(once, one_time_ms(test, boards));
  }
  std::printf(
      "\n2 GiB of NUL bytes: one-time %.0f ms beside one wc -l pass %.0f ms (ratio %.2f, goal <= 1); "
      "peak memory %.1f MB\n",
      once, grep, once / grep, peak_index_mb(test, boards));
  return 0;
}
