#pragma once
// Appending whole records to a learning file: a line that an interrupted
// append left unfinished is ended first, the records go out in one write,
// and the file's index is told so that it reads on from where it ended.

#include <cstddef>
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
  std::size_t lost = 0;          // records now known not saved, this append's or earlier ones'
};

// Appends `records` (whole lines, CR LF each) to the file `name` of `files`,
// creating it when missing; with nothing to append, the file is only opened
// and closed. The file's lock is waited for on `clock`, at most kLockWaitNs.
// Records count as saved when they went out under the lock to the file that
// the name holds. Those that went to a file that another program replaced or
// removed meanwhile, so that the name no longer holds it, count as not
// written (error kReplacedMeanwhile). Those that went out without the lock
// are kept in the index's unconfirmed records: the next append, or
// confirm_learning_records at the end of the series, looks for them in the
// file that the name holds then, once it holds the lock or the wait is over,
// and writes those that are missing again, once, ahead of its own records.
// Records missing a second time count as not written.
LearningAppend append_learning_records(platform::FileTable& files, std::string_view name,
                                       LearningFileIndex& index, std::string_view records,
                                       const platform::WaitClock& clock = platform::steady_wait_clock());

// Looks for the unconfirmed records of the file `name` (kept in `index`), as
// an append with no records of its own does, and once more for those it had
// to write again without the lock; the records missing then, or that no
// look could reach, count as not written. For the end of a series or of the
// program, so that every record is saved or told by then.
LearningAppend confirm_learning_records(platform::FileTable& files, std::string_view name,
                                        LearningFileIndex& index,
                                        const platform::WaitClock& clock = platform::steady_wait_clock());

}  // namespace rowstack
