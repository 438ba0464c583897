#pragma once
// How finely the filesystem under a file stamps its changes, and so how long
// a stamp must lie after the file's last change before any later change is
// sure to show in it: the racy margin of an index that trusts stamps.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/file_bytes.h"

namespace rowstack::platform {

enum class ChangeTimes {
  fine,           // a change after any look at the file's times gets a time of its own
  coarse,         // times come from the clock's tick: changes within one tick share a time
  whole_seconds,  // times are whole seconds (two on some filesystems)
};

// Decided from the running kernel's release ("6.1.0-26-amd64") and the type
// of the filesystem as the mount table names it ("ext4"). Only kernels from
// 6.13 on stamp finely, and only on ext4, xfs, btrfs and tmpfs; ext2, ext3,
// ramfs, NFS, FUSE and every type not known to stamp finely count as coarse,
// since taking fine times for coarse costs one more reading, the other way
// round a stale index.
ChangeTimes change_times_of(std::string_view kernel_release, std::string_view filesystem_type);

// The filesystem type of the mount that holds a file, read from a mount
// table in the form of /proc/self/mountinfo: the mount of the file's device
// (`device` as stat gives it), else, when no mount names that device (a
// btrfs subvolume), the last of the mounts whose point is the longest prefix
// of `path` (absolute, without links), since a later mount hides an earlier
// one at the same point.
std::optional<std::string> mounted_type_in(std::string_view mountinfo, const std::filesystem::path& path,
                                           std::optional<std::uint64_t> device = std::nullopt);

// The same for a file of this system, from /proc/self/mountinfo; nothing when
// the table cannot be read or names no mount of the file. A path that cannot
// be made absolute is found by the device alone.
std::optional<std::string> mounted_filesystem_type(const std::filesystem::path& path,
                                                   std::optional<std::uint64_t> device = std::nullopt);

// Whether this kernel stamps the changes of files on a filesystem of this
// type itself, from its own clock: the local filesystems it is known to
// stamp so. Not network filesystems or FUSE, whose times come from a server
// or from the program behind them and so from another clock, nor any type
// not known, since taking another clock's times for this one's could leave
// an index stale.
bool stamped_by_this_kernel(std::string_view filesystem_type);

// How long after a file's last change a stamp must be taken to show every
// later change. Coarse times: two ticks and 10 ms, because the coarse clock
// can lag behind real time by more than a tick under load. Fine times: 20 ms,
// because the kernel stamps a write when it starts, so that a stamp taken
// while a large write is still being copied already equals the final one.
std::int64_t racy_margin_ns(ChangeTimes times, std::int64_t tick_ns);

// How the changes of a file are stamped: how finely, and whether by this
// kernel from its own clock (see stamped_by_this_kernel).
struct FileTimes {
  ChangeTimes times = ChangeTimes::coarse;
  bool by_this_kernel = false;
};

// How the file at `path`, whose stamp is `stamp`, is stamped, from one look
// at the mount table: whole seconds when both its times fall on a whole
// second, else as its mounted filesystem and the running kernel decide; not
// by this kernel when the mount cannot be found.
FileTimes file_times_at(const std::filesystem::path& path, const FileStamp& stamp);

// The tick of the coarse clock that coarse file times come from.
std::int64_t coarse_tick_ns();

}  // namespace rowstack::platform
