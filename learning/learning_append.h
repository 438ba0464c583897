#pragma once
// Appending whole records to a learning file: a line that an interrupted
// append left unfinished is ended first, the records go out in one write,
// and the file's index is told so that it reads on from where it ended.

#include <cstdint>
#include <string_view>

#include "learning/learning_index.h"
#include "platform/file_bytes.h"
#include "platform/file_table.h"

namespace rowstack {

struct LearningAppend {
  bool opened = false;
  int error = 0;                 // why the file could not be opened or written
  std::uint64_t records_at = 0;  // where the records start in what was written
  std::uint64_t written = 0;     // bytes the file took
};

// Appends `records` (whole lines, CR LF each) to the file `name` of `files`,
// creating it when missing; with nothing to append, the file is only opened
// and closed. The file's lock is waited for on `clock`, at most kLockWaitNs.
// Records that went to a file that another program replaced or removed
// meanwhile, so that the name no longer holds it, count as not written
// (error kReplacedMeanwhile).
LearningAppend append_learning_records(platform::FileTable& files, std::string_view name,
                                       LearningFileIndex& index, std::string_view records,
                                       const platform::WaitClock& clock = platform::steady_wait_clock());

}  // namespace rowstack
