// Fuzz target for the learning-record reader: any bytes as a learning file.
// Every line must read as a record or as nothing without reading out of
// bounds, the short way for the writers' form giving what the general way
// gives; the in-memory index and the search for one board, reading in small
// and in large chunks, must give what reading the lines one by one gives.

#include <unistd.h>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "board/board_geometry.h"
#include "learning/learning_index.h"
#include "learning/learning_record.h"

namespace {

using namespace rowstack;

[[noreturn]] void fail(const char* what) {
  std::fprintf(stderr, "learning record fuzz: %s\n", what);
  std::abort();
}

std::uint64_t wrap_add(std::uint64_t a, std::int64_t b) { return a + static_cast<std::uint64_t>(b); }

bool same_record(const LearningRecord& a, const LearningRecord& b) {
  return a.board == b.board && a.cell == b.cell && a.weight == b.weight && a.count == b.count &&
         a.board_key == b.board_key && a.cell_index == b.cell_index;
}

const std::filesystem::path& scratch_file() {
  static const std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("rowstack-fuzz-" + std::to_string(::getpid()) + ".TXT");
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);

  // The plain reading: line by line, each line a record or nothing.
  std::uint64_t count = 0;
  std::string board;  // a board of the input to look up: the first one read
  MoveScoreTable plain{};
  bool have_board = false;
  std::string last;
  for_each_learning_line(bytes, [&](std::string_view line) {
    if (const auto quick = learning_record_detail::written_record(line)) {
      const auto general = learning_record_detail::general_record(line);
      if (!general || !same_record(*quick, *general)) fail("the writers' form read otherwise the general way");
    }
    const auto record = parse_learning_record(line);
    if (!record) return;
    if (record->board_key != board_key(record->board) || record->cell_index != cell_named(record->cell)) {
      fail("board or cell not as their texts name them");
    }
    const auto inside = [&](std::string_view field) {
      return field.empty() ||
             (field.data() >= line.data() && field.data() + field.size() <= line.data() + line.size());
    };
    if (!inside(record->board) || !inside(record->cell)) fail("field outside its line");
    count = wrap_add(count, record->count);
    last = learning_record_line(record->board, record->cell, record->weight, record->count);
    if (!have_board && board_key(record->board)) {
      board = std::string(record->board);
      have_board = true;
    }
  });
  if (have_board) {
    for_each_learning_line(bytes, [&](std::string_view line) {
      const auto record = parse_learning_record(line);
      if (!record || record->board != board) return;
      if (const auto cell = cell_index_of(record->cell)) {
        auto& s = plain[static_cast<std::size_t>(*cell)];
        s = static_cast<std::int64_t>(wrap_add(static_cast<std::uint64_t>(s), record->weight));
      }
    });
  }

  // The index over the same bytes as a file.
  {
    std::ofstream out(scratch_file(), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  for (const std::size_t chunk : {std::size_t{5}, std::size_t{1} << 20}) {
    LearningFileIndex index;
    index.set_chunk_size(chunk);
    index.set_threads(1 + static_cast<unsigned>(size % 4));
    if (!index.refresh(scratch_file())) fail("index could not read the file");
    if (static_cast<std::uint64_t>(index.count_total()) != count) fail("count differs");
    const auto record = index.last_record();
    if (record.has_value() != !last.empty()) fail("last record differs");
    if (record && learning_record_line(record->board, record->cell, record->weight, record->count) != last) {
      fail("last record differs");
    }
    if (have_board) {
      MoveScoreTable scores{};
      index.add_weights(*board_key(board), scores);
      if (scores != plain) fail("lookup differs");
    }
    // The search for one board, and the last record read from the end.
    if (have_board) {
      LearningFileIndex one;
      one.set_chunk_size(chunk);
      if (!one.refresh(scratch_file(), board_key(board))) fail("one-board search could not read the file");
      MoveScoreTable scores{};
      one.add_weights(*board_key(board), scores);
      if (scores != plain) fail("one-board lookup differs");
      const auto one_last = one.last_record();
      if (!one_last ||
          learning_record_line(one_last->board, one_last->cell, one_last->weight, one_last->count) != last) {
        fail("one-board last record differs");
      }
    }
  }
  return 0;
}
