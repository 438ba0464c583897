/*
 * Works out how a file's timestamps behave by matching its path and device against the mount table
 * and combining the filesystem type found there with the running kernel's release. file_times_at
 * drives this: it finds the mount, decides whether this kernel does the stamping, then chooses a
 * granularity. That granularity and the result of coarse_tick_ns are the two inputs of
 * racy_margin_ns, which gives a waiting time in nanoseconds. Whatever cannot be read or parsed
 * leads to coarse times, not fine ones.
 */
#include "platform/change_times.h"

#include <sys/sysmacros.h>
#include <sys/types.h>
#include <sys/utsname.h>
#include <time.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

namespace rowstack::platform {

namespace {

constexpr std::int64_t kMillisecond = 1000000;
constexpr std::int64_t kSecond = 1000000000;

// The numbers before the first two dots of a release: 6 and 1 of "6.1.0-26".
bool release_at_least(std::string_view release, int major, int minor) {
  // Each number ends at its first non-digit, so "6.13-rc1" gives 6 and 13. Text without a leading
  // number and a dot, the empty string included, counts as older than any release asked for.
  int got_major = 0, got_minor = 0;
  const char* const end = release.data() + release.size();
  const auto first = std::from_chars(release.data(), end, got_major);
  if (first.ec != std::errc() || first.ptr == end || *first.ptr != '.') return false;
  if (std::from_chars(first.ptr + 1, end, got_minor).ec != std::errc()) return false;
  return got_major > major || (got_major == major && got_minor >= minor);
}

// A mount point as the table writes it: blank, tab, line end and backslash
// as three octal digits after a backslash.
std::string unescaped(std::string_view field) {
  std::string out;
  for (std::size_t i = 0; i < field.size(); ++i) {
    // The bound demands three more characters, so a cut-off escape at the end is copied as it
    // stands. "\040" becomes 0 * 64 + 4 * 8 + 0 = 32, a blank.
    if (field[i] == '\\' && i + 3 < field.size()) {
      const std::string_view digits = field.substr(i + 1, 3);
      if (digits.find_first_not_of("01234567") == std::string_view::npos) {
        out += static_cast<char>((digits[0] - '0') * 64 + (digits[1] - '0') * 8 + (digits[2] - '0'));
        i += 3;
        continue;
      }
    }
    out += field[i];
  }
  return out;
}

// The fields are views into the caller's text and must not outlive it. Runs of blanks yield no
// empty fields.
std::vector<std::string_view> fields_of(std::string_view line) {
  std::vector<std::string_view> fields;
  while (!line.empty()) {
    const std::size_t start = line.find_first_not_of(' ');
    if (start == std::string_view::npos) break;
    line.remove_prefix(start);
    const std::size_t end = std::min(line.find(' '), line.size());
    fields.push_back(line.substr(0, end));
    line.remove_prefix(end);
  }
  return fields;
}

// Whether the mount point `point` holds `path`: equal to it, or a whole
// leading part of it ("/tmp/e2" holds "/tmp/e2/x" but not "/tmp/e20").
bool holds(std::string_view point, std::string_view path) {
  // The point must not be empty, because back() is read from it; mounted_type_in checks that
  // first. The test for a final slash lets "/" hold every absolute path.
  if (!path.starts_with(point)) return false;
  return point.size() == path.size() || point.back() == '/' || path[point.size()] == '/';
}

std::string running_release() {
  struct utsname name {};
  return ::uname(&name) == 0 ? std::string(name.release) : std::string();
}

}  // namespace

ChangeTimes change_times_of(std::string_view kernel_release, std::string_view filesystem_type) {
  constexpr std::array<std::string_view, 4> kFineTypes = {"ext4", "xfs", "btrfs", "tmpfs"};
  const bool fine_type =
      std::find(kFineTypes.begin(), kFineTypes.end(), filesystem_type) != kFineTypes.end();
  return fine_type && release_at_least(kernel_release, 6, 13) ? ChangeTimes::fine : ChangeTimes::coarse;
}

bool stamped_by_this_kernel(std::string_view filesystem_type) {
  constexpr std::array<std::string_view, 11> kLocalTypes = {
      "ext2", "ext3", "ext4", "xfs", "btrfs", "tmpfs", "ramfs", "f2fs", "vfat", "exfat", "overlay"};
  return std::find(kLocalTypes.begin(), kLocalTypes.end(), filesystem_type) != kLocalTypes.end();
}

std::optional<std::string> mounted_type_in(std::string_view mountinfo, const std::filesystem::path& path,
                                           std::optional<std::uint64_t> device) {
  const std::string& target = path.native();
  const std::string device_field =
      device ? std::to_string(major(static_cast<dev_t>(*device))) + ":" +
                   std::to_string(minor(static_cast<dev_t>(*device)))
             : std::string();
  std::optional<std::string> by_path, by_device;
  std::size_t best = 0;
  while (!mountinfo.empty()) {
    const std::size_t end = std::min(mountinfo.find('\n'), mountinfo.size());
    const std::vector<std::string_view> fields = fields_of(mountinfo.substr(0, end));
    // The clamp covers a last line without a line end, where end + 1 would pass the end of the
    // text.
    mountinfo.remove_prefix(std::min(end + 1, mountinfo.size()));
    // ID, parent, device, root, mount point, options, optional fields up
    // to a lone "-", then the type.
    if (fields.size() < 8) continue;
    // The search starts at the seventh field because a mount may have no optional fields at all.
    const auto dash = std::find(fields.begin() + 6, fields.end(), std::string_view("-"));
    if (dash == fields.end() || dash + 1 == fields.end()) continue;
    // This stands before the path test so that a device match counts even when the path is empty
    // or lies under another mount point.
    if (device && fields[2] == device_field) by_device = std::string(dash[1]);
    const std::string point = unescaped(fields[4]);
    // Only shorter points are dropped, so an equal one replaces the earlier find. For "/home/a",
    // "/" sets best to 1 and "/home" then raises it to 5.
    if (point.empty() || !holds(point, target) || point.size() < best) continue;
    best = point.size();
    by_path = std::string(dash[1]);
  }
  return by_device ? by_device : by_path;
}

std::optional<std::string> mounted_filesystem_type(const std::filesystem::path& path,
                                                   std::optional<std::uint64_t> device) {
  std::ifstream table("/proc/self/mountinfo", std::ios::binary);
  if (!table) return std::nullopt;
  const std::string text{std::istreambuf_iterator<char>(table), std::istreambuf_iterator<char>()};
  // A file whose path cannot be told (the working folder removed, or on a
  // filesystem unmounted lazily) is found by its device alone.
  std::error_code error;
  std::filesystem::path where = std::filesystem::absolute(path, error);
  // Links are resolved as far as the path exists, since mount points are compared as plain text.
  if (!error) where = std::filesystem::weakly_canonical(where, error);
  if (error) where.clear();
  return mounted_type_in(text, where, device);
}

std::int64_t racy_margin_ns(ChangeTimes times, std::int64_t tick_ns) {
  switch (times) {
    case ChangeTimes::fine:
      return 20 * kMillisecond;
    case ChangeTimes::coarse:
      // A tick of 4 ms gives 2 * 4 + 10 = 18 ms; ticks under 1 ms count as 1 ms, so the result is
      // at least 12 ms.
      return 2 * std::max(tick_ns, kMillisecond) + 10 * kMillisecond;
    case ChangeTimes::whole_seconds:
      break;
  }
  // Two steps of two seconds each and 10 ms: 4.01 s.
  return 2 * (2 * kSecond) + 10 * kMillisecond;
}

FileTimes file_times_at(const std::filesystem::path& path, const FileStamp& stamp) {
  // The kernel does not change under a running program: asked once.
  static const std::string release = running_release();
  const auto type = mounted_filesystem_type(path, stamp.device);
  FileTimes times;
  times.by_this_kernel = type && stamped_by_this_kernel(*type);
  // Tested before the type, so whole seconds win even on a filesystem that can stamp finely. A
  // chance match merely lengthens the margin.
  if (stamp.modified_ns % kSecond == 0 && stamp.changed_ns % kSecond == 0) {
    times.times = ChangeTimes::whole_seconds;
  } else if (type) {
    times.times = change_times_of(release, *type);
  }
  return times;
}

std::int64_t coarse_tick_ns() {
  struct timespec tick {};
  if (::clock_getres(CLOCK_REALTIME_COARSE, &tick) != 0) return 10 * kMillisecond;
  return static_cast<std::int64_t>(tick.tv_sec) * kSecond + tick.tv_nsec;
}

}  // namespace rowstack::platform
