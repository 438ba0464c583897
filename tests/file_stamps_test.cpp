// File stamps: how finely the mounted filesystem stamps changes, the racy
// margin that follows from it, and the bounded wait for a file's lock.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "platform/change_times.h"
#include "platform/file_bytes.h"
#include "tests/support/mounted_folder.h"
#include "tests/support/test_platform.h"

namespace rowstack {
namespace {

using platform::ChangeTimes;

TEST(ChangeTimes, DecidedByTheKernelAndTheMountedType) {
  struct Case {
    const char* release;
    const char* type;
    ChangeTimes times;
  };
  const Case cases[] = {
      // Debian 12's kernel stamps with the tick everywhere.
      {"6.1.0-26-amd64", "ext4", ChangeTimes::coarse},
      {"6.1.0-26-amd64", "tmpfs", ChangeTimes::coarse},
      {"6.12.9", "xfs", ChangeTimes::coarse},
      {"6.13.0", "ext4", ChangeTimes::fine},
      {"6.13", "xfs", ChangeTimes::fine},
      {"6.18.44-fc", "btrfs", ChangeTimes::fine},
      {"7.0.1", "tmpfs", ChangeTimes::fine},
      // The ext2 driver stamps coarsely, though its superblock is ext4's.
      {"6.18.0", "ext2", ChangeTimes::coarse},
      {"6.18.0", "ext3", ChangeTimes::coarse},
      {"6.18.0", "ramfs", ChangeTimes::coarse},
      {"6.18.0", "nfs4", ChangeTimes::coarse},
      {"6.18.0", "fuse.sshfs", ChangeTimes::coarse},
      {"6.18.0", "overlay", ChangeTimes::coarse},
      {"6.18.0", "", ChangeTimes::coarse},
      {"", "ext4", ChangeTimes::coarse},
      {"six.thirteen", "ext4", ChangeTimes::coarse},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::change_times_of(c.release, c.type), c.times) << c.release << " " << c.type;
  }
}

// Only where this kernel stamps a file's changes from its own clock can the
// file's times be compared with that clock: not where a server or the
// program behind a FUSE filesystem stamps them.
TEST(ChangeTimes, StampedByThisKernelOnlyOnLocalFilesystems) {
  for (const char* type : {"ext4", "ext2", "xfs", "btrfs", "tmpfs", "ramfs", "vfat", "overlay"}) {
    EXPECT_TRUE(platform::stamped_by_this_kernel(type)) << type;
  }
  for (const char* type :
       {"nfs", "nfs4", "cifs", "smb3", "fuse.sshfs", "fuseblk", "9p", "virtiofs", "vboxsf", ""}) {
    EXPECT_FALSE(platform::stamped_by_this_kernel(type)) << type;
  }
}

TEST(ChangeTimes, TheMountTableNamesTheTypeOfTheMountHoldingAPath) {
  const std::string table =
      "21 27 0:20 / /proc rw,relatime - proc proc rw\n"
      "27 1 254:0 / / rw,relatime - ext4 /dev/vda rw\n"
      "25 23 0:23 / /dev/shm rw,relatime - tmpfs tmpfs rw\n"
      "30 25 0:27 / /dev/shm rw,relatime shared:5 master:1 - ramfs none rw\n"
      "45 27 7:0 / /tmp/e2 rw,relatime - ext2 /dev/loop0 rw\n"
      "46 27 0:40 / /tmp/my\\040games rw - fuse.sshfs host:/x rw\n"
      "broken line\n";
  const struct {
    const char* path;
    const char* type;
  } cases[] = {
      {"/", "ext4"},
      {"/home/player/rowstack/build/RORUZO8Z8UDOZ1.TXT", "ext4"},
      {"/proc/self", "proc"},
      // The later of two mounts at one point hides the earlier.
      {"/dev/shm/x", "ramfs"},
      {"/tmp/e2", "ext2"},
      {"/tmp/e2/RORUZO8Z8UDOZ1.TXT", "ext2"},
      // A name that only begins like a mount point lies outside it.
      {"/tmp/e20/RORUZO8Z8UDOZ1.TXT", "ext4"},
      {"/tmp/my games/a.txt", "fuse.sshfs"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(platform::mounted_type_in(table, c.path).value_or("(none)"), c.type) << c.path;
  }
  EXPECT_FALSE(platform::mounted_type_in("", "/x"));
  // The file's device names its mount, even one that a later mount hides
  // from its path; a device no mount names leaves it to the path.
  EXPECT_EQ(platform::mounted_type_in(table, "/dev/shm/x", makedev(0, 23)).value_or(""), "tmpfs");
  EXPECT_EQ(platform::mounted_type_in(table, "/home/a", makedev(7, 0)).value_or(""), "ext2");
  EXPECT_EQ(platform::mounted_type_in(table, "/tmp/e2/a", makedev(0, 99)).value_or(""), "ext2");
}

TEST(ChangeTimes, RacyMarginCoversTwoTicksOrAWriteInProgress) {
  constexpr std::int64_t ms = 1000000;
  EXPECT_EQ(platform::racy_margin_ns(ChangeTimes::fine, 4 * ms), 20 * ms);
  // HZ=250, as on Debian 12: 4 ms ticks.
  EXPECT_EQ(platform::racy_margin_ns(ChangeTimes::coarse, 4 * ms), 18 * ms);
  EXPECT_EQ(platform::racy_margin_ns(ChangeTimes::coarse, 10 * ms), 30 * ms);
  EXPECT_EQ(platform::racy_margin_ns(ChangeTimes::coarse, 1), 12 * ms);
  EXPECT_EQ(platform::racy_margin_ns(ChangeTimes::whole_seconds, 4 * ms), 4010 * ms);
  // Whole-second stamps are known from the stamp itself.
  platform::FileStamp whole;
  whole.modified_ns = 1700000000000000000;
  whole.changed_ns = 1700000001000000000;
  EXPECT_EQ(platform::file_times_at("/", whole).times, ChangeTimes::whole_seconds);
}

// Whether every change to a file in `folder` gets a stamp of its own, right
// after a look at its stamp, as fine change times promise.
bool every_change_stamped_anew(const std::filesystem::path& folder) {
  const auto path = folder / "probe.txt";
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return false;
  bool anew = true;
  for (int i = 0; i < 2000 && anew; ++i) {
    const auto before = platform::stat_file(path);
    const char byte = static_cast<char>('a' + i % 2);
    anew = ::pwrite(fd, &byte, 1, 0) == 1 && platform::stat_file(path) != before;
  }
  ::close(fd);
  return anew;
}

// The filesystems of this system, where they can be mounted, and the test's
// own: what the decision gives for a file on each, and where it says fine,
// the kernel does give every change a stamp of its own.
TEST(ChangeTimes, OfFilesOnMountedFilesystems) {
  std::string not_mounted;
  for (const std::string type : {"ext2", "ramfs", "tmpfs", ""}) {
    std::optional<testing::MountedFolder> mounted;
    testing::TempFolder own;
    std::filesystem::path folder = own.path();
    if (!type.empty()) {
      mounted.emplace(type);
      if (!mounted->mounted()) {
        not_mounted += mounted->why_not() + "; ";
        continue;
      }
      folder = mounted->path();
    }
    const auto file = folder / "RORUZO8Z8UDOZ1.TXT";
    { std::ofstream(file) << "x"; }
    const auto stamp = platform::stat_file(file);
    ASSERT_TRUE(stamp);
    const ChangeTimes times = platform::file_times_at(file, *stamp).times;
    if (!type.empty()) {
      EXPECT_EQ(platform::mounted_filesystem_type(file, stamp->device).value_or(""), type);
      if (type != "tmpfs") {
        EXPECT_EQ(times, ChangeTimes::coarse) << type;
      }
    }
    if (times == ChangeTimes::fine) {
      EXPECT_TRUE(every_change_stamped_anew(folder)) << folder;
    }
  }
  if (!not_mounted.empty()) GTEST_SKIP() << not_mounted;
}

// A file whose path cannot be made absolute, because the working folder it
// is named from was removed (as it is on a filesystem unmounted lazily): its
// mount is found by its device, or not at all, without an exception.
TEST(ChangeTimes, APathThatCannotBeMadeAbsoluteIsFoundByItsDeviceAlone) {
  testing::TempFolder gone;
  const auto file = gone.path() / "RORUZO8Z8UDOZ1.TXT";
  { std::ofstream(file) << "x"; }
  const auto stamp = platform::stat_file(file);
  ASSERT_TRUE(stamp);
  const auto by_full_path = platform::mounted_filesystem_type(file, stamp->device);
  const int back = ::open(".", O_RDONLY | O_DIRECTORY);
  ASSERT_GE(back, 0);
  ASSERT_EQ(::chdir(gone.path().c_str()), 0);
  std::filesystem::remove(file);
  ASSERT_EQ(::rmdir(gone.path().c_str()), 0);
  std::optional<std::string> by_device, by_nothing;
  std::optional<ChangeTimes> times;
  EXPECT_NO_THROW(by_device = platform::mounted_filesystem_type("RORUZO8Z8UDOZ1.TXT", stamp->device));
  EXPECT_NO_THROW(by_nothing = platform::mounted_filesystem_type("RORUZO8Z8UDOZ1.TXT"));
  EXPECT_NO_THROW(times = platform::file_times_at("RORUZO8Z8UDOZ1.TXT", *stamp).times);
  ASSERT_EQ(::fchdir(back), 0);
  ::close(back);
  // A btrfs subvolume's device names no mount: its path alone finds it.
  if (by_device) {
    EXPECT_EQ(by_device, by_full_path);
  }
  EXPECT_EQ(by_nothing, std::nullopt);
  EXPECT_TRUE(times.has_value());
}

// A clock whose time passes only by its sleeps and by a fixed cost per look;
// it can do something at a given sleep, as another program would meanwhile.
class StepClock : public platform::WaitClock {
 public:
  explicit StepClock(std::int64_t look_cost_ns, std::function<void(int)> at_sleep = {})
      : look_cost_ns_(look_cost_ns), at_sleep_(std::move(at_sleep)) {}
  std::int64_t now_ns() const override {
    const std::int64_t now = now_;
    now_ += look_cost_ns_;
    return now;
  }
  void sleep_ns(std::int64_t ns) const override {
    now_ += ns;
    ++sleeps_;
    if (at_sleep_) at_sleep_(sleeps_);
  }
  std::int64_t elapsed() const { return now_; }
  int sleeps() const { return sleeps_; }

 private:
  std::int64_t look_cost_ns_;
  std::function<void(int)> at_sleep_;
  mutable std::int64_t now_ = 0;
  mutable int sleeps_ = 0;
};

TEST(FileLock, TheWaitForAnotherProgramsLockEndsWithinItsBoundOnTheClock) {
  testing::TempFolder folder;
  const auto path = folder.path() / "RORUZO8Z8UDOZ1.TXT";
  folder.write("RORUZO8Z8UDOZ1.TXT", "x");
  const int other = ::open(path.c_str(), O_RDONLY);
  ASSERT_GE(other, 0);
  ASSERT_EQ(::flock(other, LOCK_EX), 0);
  // Held for ever: the reader gives up within the bound, the cost of its
  // looks at the clock included, after trying again and again.
  for (const std::int64_t look_cost : {std::int64_t{0}, std::int64_t{1000}, std::int64_t{50000}}) {
    const platform::FileBytesReader reader(path);
    const StepClock clock(look_cost);
    EXPECT_FALSE(reader.hold_exclusively(clock));
    EXPECT_LE(clock.elapsed(), platform::kLockWaitNs) << look_cost;
    EXPECT_GT(clock.elapsed(), platform::kLockWaitNs * 9 / 10) << look_cost;
    EXPECT_GE(clock.sleeps(), 10) << look_cost;
  }
  // Let go during the third pause: the reader has it at the next try.
  const platform::FileBytesReader reader(path);
  const StepClock clock(1000, [other](int sleeps) {
    if (sleeps == 3) ::flock(other, LOCK_UN);
  });
  EXPECT_TRUE(reader.hold_exclusively(clock));
  EXPECT_EQ(clock.sleeps(), 3);
  ::close(other);
  const platform::FileBytesReader missing(folder.path() / "missing");
  EXPECT_FALSE(missing.hold_exclusively());
}

}  // namespace
}  // namespace rowstack
