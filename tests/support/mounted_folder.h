#pragma once
// A folder with a filesystem of a given type mounted on it, for tests of what
// depends on the filesystem (how finely it stamps changes). Mounting needs
// the right to mount; where it is missing the folder says why, and the test
// skips with that message.

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/test_platform.h"

namespace rowstack::testing {

class MountedFolder {
 public:
  // "ramfs" and "tmpfs" are mounted as such; "ext2" from an image of 16 MiB
  // on a loop device.
  explicit MountedFolder(const std::string& type) : point_(work_.path() / "mnt") {
    std::filesystem::create_directories(point_);
    if (::geteuid() != 0) {
      why_not_ = "mounting " + type + " needs root";
      return;
    }
    const std::string at = "'" + point_.string() + "'";
    std::string command;
    if (type == "ext2") {
      const std::string image = "'" + (work_.path() / "fs.img").string() + "'";
      command = "truncate -s 16M " + image + " && mkfs.ext2 -q -F " + image + " && mount -o loop " + image + " " + at;
    } else {
      command = "mount -t " + type + " none " + at;
    }
    if (std::system((command + " >/dev/null 2>&1").c_str()) == 0) {
      mounted_ = true;
    } else {
      why_not_ = "mounting " + type + " is not allowed here";
    }
  }
  ~MountedFolder() {
    if (!mounted_) return;
    const int unmounted = std::system(("umount '" + point_.string() + "' >/dev/null 2>&1").c_str());
    static_cast<void>(unmounted);
  }
  MountedFolder(const MountedFolder&) = delete;
  MountedFolder& operator=(const MountedFolder&) = delete;

  bool mounted() const { return mounted_; }
  const std::string& why_not() const { return why_not_; }
  const std::filesystem::path& path() const { return point_; }

 private:
  TempFolder work_;
  std::filesystem::path point_;
  bool mounted_ = false;
  std::string why_not_;
};

}  // namespace rowstack::testing
