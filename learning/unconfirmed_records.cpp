/*
 * Compares the bytes of each unconfirmed run with what the file now holds at the run's offset, and
 * sorts what is missing into records to write again and records lost.
 */
#include "learning/unconfirmed_records.h"

#include <algorithm>
#include <cerrno>
#include <optional>

#include "platform/file_table.h"

namespace rowstack {

UnconfirmedLook look_for_unconfirmed(UnconfirmedRecords& unconfirmed,
                                     const platform::FileBytesReader& reader) {
  UnconfirmedLook look;
  // The first error is the one kept, while the count grows with every loss.
  const auto lose = [&look](std::string_view records, int error) {
    look.lost += count_records(records);
    if (look.error == 0) look.error = error;
  };
  std::string there;
  for (const UnconfirmedRecords::Run& run : unconfirmed.runs) {
    const std::string_view records = run.records;
    there.resize(records.size());
    const std::optional<std::size_t> got =
        reader.is_open() ? reader.read_at(run.at, there.data(), there.size()) : std::nullopt;
    if (!got) {
      // Nothing shows whether they are there: written again, they might
      // stand twice.
      lose(records, reader.open_error() != 0 ? reader.open_error() : EIO);
      continue;
    }
    // Only the bytes actually read are compared, so a file that ends early counts as a mismatch at
    // its end.
    const auto same = std::mismatch(records.begin(), records.end(), there.begin(), there.begin() + *got);
    // A partly matching record is missing as a whole: with two 10-byte records and a mismatch at
    // byte 13, whole_records keeps 10 bytes and the second record is missing.
    const std::string_view missing =
        records.substr(whole_records(records, same.first - records.begin()).size());
    if (missing.empty()) continue;
    if (run.written_again) {
      lose(missing, platform::kReplacedMeanwhile);
    } else {
      look.again += missing;
    }
  }
  unconfirmed.runs.clear();
  return look;
}

std::size_t count_records(std::string_view records) {
  return static_cast<std::size_t>(std::count(records.begin(), records.end(), '\n'));
}

// The search starts at bytes - 1 so that a line end on the last counted byte still closes its
// record; zero returns early because the subtraction would wrap.
std::string_view whole_records(std::string_view records, std::size_t bytes) {
  if (bytes >= records.size()) return records;
  if (bytes == 0) return records.substr(0, 0);
  const std::size_t last_end = records.rfind('\n', bytes - 1);
  return records.substr(0, last_end == std::string_view::npos ? 0 : last_end + 1);
}

}  // namespace rowstack
