// A learning series where file times are coarse, beside the same series where
// they are fine: 100 games of RKCOMPAI v RKCOMPAI at play speed 1, both sides
// using and saving their learning, from two files of 1,000,000 records each.
// Coarse times are acted out through the index's stamp times on this
// folder's filesystem, and are real on a ramfs when one can be mounted. Then
// two short series on files whose times lie ahead of the clock, beside the
// same series on files of the past: files touched an hour ahead, learning
// used and not saved; and a game's clock an hour behind the files' times (as
// after the clock is set back), learning used and saved. Also the wait for a
// learning file's lock that another program holds.

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "game/main_program.h"
#include "learning/learning_cache.h"
#include "learning/learning_record.h"
#include "platform/change_times.h"
#include "platform/file_bytes.h"
#include "platform/platform.h"
#include "platform/script_backend.h"
#include "tests/support/coarse_times.h"
#include "tests/support/mounted_folder.h"
#include "tests/support/random_games.h"
#include "tests/support/test_platform.h"

namespace rowstack {
namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

constexpr int kRuns = 5;
constexpr double kGoal = 1.3;
constexpr std::int64_t kHour = std::int64_t{3600} * 1000000000;

double ms_since(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// One kind of series: its games, whether it saves learning, where its files
// are, the file times that the game goes by, how far ahead of the clock the
// files' modification times are set, and the kind it is measured against.
struct Place {
  std::string name;
  int games;
  bool saves;
  fs::path folder;
  const StampTimes* times;
  std::int64_t modified_ahead_ns = 0;
  const Place* against = nullptr;
  double best_ms = 1e18;
  std::uint64_t readings = 0;
};

// One series in `place`, from fresh copies of the two files; its time, and
// how often the learning files were read from their start.
double run_series(Place& place, const fs::path& file_x, const fs::path& file_o) {
  const fs::path x = place.folder / std::string(kLearningFileX);
  const fs::path o = place.folder / std::string(kLearningFileO);
  fs::copy_file(file_x, x, fs::copy_options::overwrite_existing);
  fs::copy_file(file_o, o, fs::copy_options::overwrite_existing);
  if (place.modified_ahead_ns != 0) {
    const std::int64_t ahead = platform::wall_clock_ns() + place.modified_ahead_ns;
    const timespec times[2] = {{0, UTIME_OMIT}, {ahead / 1000000000, ahead % 1000000000}};
    for (const fs::path& file : {x, o}) ::utimensat(AT_FDCWD, file.c_str(), times, 0);
  }
  for (const char* log : {"LASTGAMESSAVED.TXT", "LASTBOARDSSAVED.TXT"}) fs::remove(place.folder / log);
  // As a player's files are: written well before the series starts.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));

  const std::string save = place.saves ? "Y" : "N";
  std::istringstream keys("\n" + std::to_string(place.games) + "\n1\n2\n\n" + save + "\n\n" + save +
                          "\nY\nY\n\nQ\nx");
  platform::ScriptBackend backend(keys, nullptr, 4321000);
  platform::Platform platform(backend, place.folder);
  Game game(platform);
  LearningCache& cache = learning_cache_of(game);
  cache.set_stamp_times(*place.times);
  const auto start = Clock::now();
  run_program(game);
  platform.files.close_all();
  const double ms = ms_since(start);
  place.readings = cache.for_file(x).readings() + cache.for_file(o).readings();
  return ms;
}

// The system's file times, with the game's clock an hour behind them.
class ClockBehind : public StampTimes {
 public:
  std::int64_t now_ns() const override { return StampTimes::now_ns() - kHour; }
};

// File times acted out as fine ones, for the reference series on a machine
// whose own times are coarse: every change stamped anew, the margin 20 ms.
class FineStampTimes : public StampTimes {
 public:
  FileClock file_clock(const fs::path& path, const platform::FileStamp& stamp) const override {
    return {platform::racy_margin_ns(platform::ChangeTimes::fine, 0),
            StampTimes::file_clock(path, stamp).this_clock};
  }
};

// How long the game waits for a learning file's lock that another program
// holds for ever, best and worst of several waits.
std::pair<double, double> lock_wait_ms(const fs::path& file) {
  const int other = ::open(file.c_str(), O_RDONLY);
  if (other < 0 || ::flock(other, LOCK_EX) != 0) return {-1, -1};
  double best = 1e18, worst = 0;
  for (int run = 0; run < 20; ++run) {
    const platform::FileBytesReader reader(file);
    const auto start = Clock::now();
    reader.hold_exclusively();
    const double ms = ms_since(start);
    best = std::min(best, ms);
    worst = std::max(worst, ms);
  }
  ::close(other);
  return {best, worst};
}

}  // namespace
}  // namespace rowstack

int main() {
  using namespace rowstack;
  testing::TestGame maker;
  const fs::path file_x = maker.folder.path() / "x.txt";
  const fs::path file_o = maker.folder.path() / "o.txt";
  write_saved_wins(maker.game, file_x, 1000000);
  fs::copy_file(file_x, file_o);

  testing::TempFolder here;
  const testing::CoarseStampTimes coarse(platform::coarse_tick_ns());
  const FineStampTimes acted_fine;
  const ClockBehind clock_behind;
  const auto stamp = platform::stat_file(file_x);
  const bool fine_here = platform::file_times_at(file_x, *stamp).times == platform::ChangeTimes::fine;
  const StampTimes* fine = fine_here ? &system_stamp_times() : &acted_fine;
  // Reserved up front: the places name the ones they are measured against.
  std::vector<Place> places;
  places.reserve(7);
  places.push_back(
      {fine_here ? "fine times (this folder)" : "fine times, acted out", 100, true, here.path(), fine});
  const Place* reference = &places.back();
  places.push_back({"coarse times, acted out", 100, true, here.path(), &coarse, 0, reference});
  testing::MountedFolder ramfs("ramfs");
  if (ramfs.mounted()) {
    places.push_back(
        {"coarse times, on ramfs", 100, true, ramfs.path(), &system_stamp_times(), 0, reference});
  }
  places.push_back({"5 games, not saved, times past", 5, false, here.path(), &system_stamp_times()});
  places.push_back({"  modified times an hour ahead", 5, false, here.path(), &system_stamp_times(), kHour,
                    &places.back()});
  places.push_back({"5 games, saved, times past", 5, true, here.path(), &system_stamp_times()});
  places.push_back({"  the clock an hour behind", 5, true, here.path(), &clock_behind, 0, &places.back()});

  std::printf(
      "learning series of RKCOMPAI v RKCOMPAI at play speed 1, learning used (and saved where it\n"
      "says), from two files of 1,000,000 records (%.0f MB each); best of %d runs, the places taking\n"
      "turns; the coarse tick here is %.1f ms\n\n",
      static_cast<double>(fs::file_size(file_x)) / 1e6, kRuns,
      static_cast<double>(platform::coarse_tick_ns()) / 1e6);
  for (int run = 0; run < kRuns; ++run) {
    for (Place& place : places) place.best_ms = std::min(place.best_ms, run_series(place, file_x, file_o));
  }
  std::printf("%-36s %6s %10s %10s %16s\n", "", "games", "series ms", "readings", "ratio (goal)");
  // readings: how often the last series read the two files from their start.
  for (const Place& place : places) {
    std::printf("%-36s %6d %10.1f %10llu", place.name.c_str(), place.games, place.best_ms,
                static_cast<unsigned long long>(place.readings));
    if (place.against != nullptr)
      std::printf(" %9.2f (<= %.1f)", place.best_ms / place.against->best_ms, kGoal);
    std::printf("\n");
  }
  if (!ramfs.mounted()) std::printf("(no ramfs: %s)\n", ramfs.why_not().c_str());

  const auto [best, worst] = lock_wait_ms(file_x);
  std::printf("\nwait for a lock held by another program: %.2f to %.2f ms in 20 waits (goal: at most %.0f ms)\n",
              best, worst, static_cast<double>(platform::kLockWaitNs) / 1e6);
  return 0;
}
