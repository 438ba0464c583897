#pragma once
// File times as a filesystem with coarse change times gives them, acted out
// for the learning index: the system's times cut down to a tick of the test's
// choosing, and a clock that may run ahead of the system's so that a stamp
// can be taken as if long after the file's last change.

#include <cstdint>
#include <filesystem>

#include "learning/learning_index.h"
#include "platform/change_times.h"

namespace rowstack::testing {

class CoarseStampTimes : public StampTimes {
 public:
  explicit CoarseStampTimes(std::int64_t tick_ns) : tick_ns_(tick_ns) {}
  // How far the clock runs ahead of the system's.
  std::int64_t ahead_ns = 0;

  std::int64_t now_ns() const override { return platform::wall_clock_ns() + ahead_ns; }
  FileClock file_clock(const std::filesystem::path& path, const platform::FileStamp& stamp) const override {
    return {platform::racy_margin_ns(platform::ChangeTimes::coarse, tick_ns_),
            StampTimes::file_clock(path, stamp).this_clock};
  }
  platform::FileStamp stamped(const platform::FileStamp& stamp) const override {
    platform::FileStamp coarse = stamp;
    coarse.modified_ns -= coarse.modified_ns % tick_ns_;
    coarse.changed_ns -= coarse.changed_ns % tick_ns_;
    return coarse;
  }

 private:
  std::int64_t tick_ns_;
};

}  // namespace rowstack::testing
