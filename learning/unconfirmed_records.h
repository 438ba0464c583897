#pragma once
// Records that an append wrote without the file's lock: the program holding the
// lock may be copying the file to rename the copy over it, so they count as
// saved only once a later look finds them where they went in the file.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_bytes.h"

namespace rowstack {

// The unconfirmed records of one learning file, in the order written.
struct UnconfirmedRecords {
  struct Run {
    std::uint64_t at = 0;  // where its first record went in the file
    std::string records;   // whole records, CR LF each
    bool written_again = false;
  };
  std::vector<Run> runs;
  bool empty() const { return runs.empty(); }
};

// What a look at the file found of them.
struct UnconfirmedLook {
  std::string again;     // records missing for the first time: to be written again, once
  std::size_t lost = 0;  // records missing again, or that the file could not show
  int error = 0;         // why those were lost
};

// Looks for every unconfirmed record in the file open as `reader` (the file
// that the name holds now), at the place where it went, and forgets them: a
// record counts as found when the bytes there are its bytes, and only while
// every record before it in its run was found too.
UnconfirmedLook look_for_unconfirmed(UnconfirmedRecords& unconfirmed,
                                     const platform::FileBytesReader& reader);

// How many records the whole lines `records` hold: one per line end.
std::size_t count_records(std::string_view records);

// The first `bytes` of `records`, cut back to their last whole record.
std::string_view whole_records(std::string_view records, std::size_t bytes);

}  // namespace rowstack
