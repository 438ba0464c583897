// Fuzz target for the learning files' append path: a file of any bytes, then
// in the order the input gives them the game's own appends of whole records,
// cuts of the file's end (as a killed program or a full disk leaves it) and
// other programs' bytes. After every step the index, read on or rebuilt as
// the file's stamp says, must give what a plain reading of the file gives.

#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "board/board_geometry.h"
#include "learning/learning_append.h"
#include "learning/learning_index.h"
#include "learning/learning_record.h"

namespace {

using namespace rowstack;

[[noreturn]] void fail(const char* what) {
  std::fprintf(stderr, "learning append fuzz: %s\n", what);
  std::abort();
}

const std::filesystem::path& scratch_folder() {
  static const std::filesystem::path path = [] {
    auto p = std::filesystem::temp_directory_path() / ("rowstack-append-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(p);
    return p;
  }();
  return path;
}

constexpr std::string_view kName = "LEARN.TXT";

// Takes the input a byte at a time; zeros once it is used up.
struct Input {
  std::string_view bytes;
  std::size_t at = 0;
  unsigned byte() { return at < bytes.size() ? static_cast<unsigned char>(bytes[at++]) : 0u; }
  std::string_view take(std::size_t n) {
    n = std::min(n, bytes.size() - at);
    const std::string_view part = bytes.substr(at, n);
    at += n;
    return part;
  }
  bool done() const { return at >= bytes.size(); }
};

// A board of a few marks chosen by `pick`, so that records meet on boards.
Text board_of(unsigned pick) {
  Text board(42, ' ');
  for (int i = 0; i < 3; ++i)
    board[static_cast<std::size_t>((pick * 7 + i * 13) % 42)] = (pick >> i) & 1 ? 'X' : 'O';
  return board;
}

struct Plain {
  std::uint64_t count = 0;
  std::string last;
  MoveScoreTable sums[4]{};
};

Plain read_plainly(const std::filesystem::path& path) {
  Plain plain;
  read_learning_records(path, 4096, [&](const LearningRecord& r) {
    plain.count += static_cast<std::uint64_t>(r.count);
    plain.last = learning_record_line(r.board, r.cell, r.weight, r.count);
    for (unsigned b = 0; b < 4; ++b) {
      if (r.board != board_of(b)) continue;
      if (const auto cell = cell_index_of(r.cell)) {
        auto& s = plain.sums[b][static_cast<std::size_t>(*cell)];
        s = static_cast<std::int64_t>(static_cast<std::uint64_t>(s) + static_cast<std::uint64_t>(r.weight));
      }
    }
  });
  return plain;
}

void check(LearningFileIndex& index, const std::filesystem::path& path, bool whole) {
  const Plain plain = read_plainly(path);
  if (whole) {
    if (!index.refresh(path)) fail("index could not read the file");
    if (static_cast<std::uint64_t>(index.count_total()) != plain.count) fail("count differs");
    for (unsigned b = 0; b < 4; ++b) {
      MoveScoreTable scores{};
      index.add_weights(*board_key(board_of(b)), scores);
      if (scores != plain.sums[b]) fail("sums differ");
    }
  } else {
    const auto key = board_key(board_of(0));
    if (!index.refresh(path, key)) fail("one-board index could not read the file");
    MoveScoreTable scores{};
    index.add_weights(*key, scores);
    if (scores != plain.sums[0]) fail("one-board sums differ");
  }
  const auto last = index.last_record();
  if (last.has_value() != !plain.last.empty()) fail("last record differs");
  if (last && learning_record_line(last->board, last->cell, last->weight, last->count) != plain.last) {
    fail("last record differs");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Input in{std::string_view(reinterpret_cast<const char*>(data), size)};
  const std::filesystem::path path = scratch_folder() / std::string(kName);
  const unsigned mode = in.byte();
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    const std::string_view start = in.take(in.byte() * 4);
    out.write(start.data(), static_cast<std::streamsize>(start.size()));
  }
  platform::FileTable files(scratch_folder());
  LearningFileIndex index;
  index.set_chunk_size(mode & 1 ? 7 : std::size_t{1} << 20);
  index.set_threads(1 + (mode >> 1) % 4);
  const bool whole = (mode >> 3) & 1;
  check(index, path, whole);
  for (int step = 0; step < 24 && !in.done(); ++step) {
    const unsigned op = in.byte();
    if (op % 4 <= 1) {
      // The game's own append of a few records.
      std::string records;
      for (unsigned n = 1 + in.byte() % 5; n > 0; --n) {
        const unsigned pick = in.byte();
        const int weight = static_cast<int>(in.byte() % 123) - 61;
        records +=
            learning_record_line(board_of(pick % 4), cell_name(static_cast<int>(pick % 42)), weight, 1);
      }
      append_learning_records(files, kName, index, records);
    } else if (op % 4 == 2) {
      // The end of the file cut off, anywhere.
      const auto length = std::filesystem::file_size(path);
      const std::uint64_t cut = length == 0 ? 0 : (in.byte() * 256u + in.byte()) % (length + 1);
      std::filesystem::resize_file(path, cut);
    } else {
      // Another program's bytes at the end.
      std::ofstream out(path, std::ios::binary | std::ios::app);
      const std::string_view extra = in.take(in.byte() % 96);
      out.write(extra.data(), static_cast<std::streamsize>(extra.size()));
    }
    check(index, path, whole);
  }
  return 0;
}
