// Reading a large learning file record by record, as the lookup and the count
// read it through when no index can be built.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "learning/learning_index.h"
#include "learning/learning_record.h"

namespace {

using rowstack::LearningRecord;

// A learning file of `records` lines as the game writes them.
std::filesystem::path make_learning_file(std::int64_t records) {
  const auto folder = std::filesystem::temp_directory_path() / ("rowstack-bench-" + std::to_string(records));
  std::filesystem::create_directories(folder);
  std::ofstream out(folder / "LEARN.TXT", std::ios::binary);
  const std::string board = "   XO  X" + std::string(30, ' ') + "O   ";
  for (std::int64_t k = 0; k < records; ++k) {
    out << '"' << board << "\",\"D" << (k % 6 + 1) << "\"," << (k % 2 ? -(k % 61 + 1) : k % 61 + 1)
        << ",1\r\n";
  }
  return folder;
}

void BM_ReadLearningRecords(benchmark::State& state) {
  const std::int64_t records = state.range(0);
  const auto folder = make_learning_file(records);
  std::int64_t total = 0;
  for (auto _ : state) {
    rowstack::read_learning_records(folder / "LEARN.TXT", std::size_t{1} << 20, [&](const LearningRecord& r) {
      total += static_cast<std::int64_t>(r.board.size() + r.cell.size()) + r.weight + r.count;
    });
  }
  benchmark::DoNotOptimize(total);
  state.SetItemsProcessed(state.iterations() * records);
  state.SetBytesProcessed(state.iterations() * records * 56);
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_ReadLearningRecords)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace
