// Build-time tool: packs the built-in learning table of side X into constant
// data, so that the program looks boards up without building anything.
//   builtin_table_generator data/recorded_games.txt builtin_table.inc
// Every board named by the recorded games' entries becomes one key, sorted
// by bucket and key, with the net change of its entries per cell, and each
// bucket's first board is listed; side O uses the same data with the key
// colour-swapped.

#include <cstdint>
#include <iostream>
#include <limits>
#include <map>
#include <sstream>
#include <string>
#include <utility>

#include "board/packed_board.h"
#include "builtin/builtin_buckets.h"
#include "builtin/recorded_expansion.h"
#include "builtin/recorded_games.h"
#include "tools/tool_arguments.h"
#include "tools/tool_main.h"
#include "tools/tool_output.h"

namespace {

using namespace rowstack;

constexpr const char* kTool = "builtin_table_generator";

int fail(const std::string& message) {
  std::cerr << kTool << ": " << message << '\n';
  return 1;
}

int generate(int argc, char** argv) {
  tool::Arguments arguments(argc, argv);
  const std::string games_path(arguments.operand("RECORDED_GAMES"));
  const std::string out_path(arguments.operand("OUTPUT"));
  arguments.finish();
  tool::check_output({}, out_path);
  const std::string text = tool::read_named_file({}, games_path);

  // Boards by bucket and then by key; cells in index order within each
  // board, as the scorer adds them.
  std::map<std::pair<std::uint32_t, PackedBoard>, std::map<int, std::int64_t>> sums;
  const std::vector<RecordedGame> games = parse_recorded_games(text);
  if (const std::string fault = recorded_set_fault(games); !fault.empty())
    return fail(games_path + ": " + fault);
  for (const RecordedGame& game : games) {
    for (const BuiltInLearningEntry& entry : expand_recorded_game(game)) {
      const PackedBoard board = *pack_board(entry.pattern);
      sums[{builtin_bucket(board), board}][entry.cell] += entry.signed_weight();
    }
  }

  std::ostringstream boards;
  std::ostringstream changes;
  std::ostringstream bucket_starts;
  std::size_t change_count = 0;
  std::size_t board_count = 0;
  std::uint32_t next_bucket = 0;
  for (const auto& [place, cells] : sums) {
    const auto& [bucket, board] = place;
    for (; next_bucket <= bucket; ++next_bucket) bucket_starts << board_count << ",\n";
    ++board_count;
    boards << "{{0x" << std::hex << board.x << "u, 0x" << board.o << std::dec << "u}, " << change_count
           << "},\n";
    for (const auto& [cell, change] : cells) {
      if (change < std::numeric_limits<std::int32_t>::min() ||
          change > std::numeric_limits<std::int32_t>::max()) {
        return fail("a net change beyond 32 bits");
      }
      changes << "{" << cell << ", " << change << "},\n";
      ++change_count;
    }
  }
  // The closing entry ends the last board's stretch of changes; the lookup
  // stops at its bucket's end and never compares it.
  boards << "{{~std::uint64_t{0}, ~std::uint64_t{0}}, " << change_count << "},\n";
  for (; next_bucket <= kBuiltinBuckets; ++next_bucket) bucket_starts << board_count << ",\n";

  std::ostringstream table;
  table << "// Generated at build time from the recorded games; not to be edited.\n"
        << "constexpr std::array<BuiltinBoard, " << sums.size() + 1 << "> kBuiltinBoards{{\n"
        << boards.str() << "}};\n"
        << "constexpr std::array<CellChange, " << change_count << "> kBuiltinChanges{{\n"
        << changes.str() << "}};\n"
        << "constexpr std::array<std::uint32_t, " << kBuiltinBuckets + 1 << "> kBuiltinBucketStarts{{\n"
        << bucket_starts.str() << "}};\n";
  if (const std::string failure = tool::write_output(out_path, table.str()); !failure.empty())
    return fail(failure);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  return tool::run_tool(kTool, 1, [&] { return generate(argc, argv); });
}
