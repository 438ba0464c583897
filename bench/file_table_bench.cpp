// Reading a large learning file field by field: the learned-score lookup
// reads every record of a side's file on every computer move.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/file_table.h"

namespace {

using rowstack::platform::FileMode;
using rowstack::platform::FileTable;

// A folder holding a learning file of `records` lines as the game writes them.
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
  FileTable files(folder);
  std::int64_t total = 0;
  for (auto _ : state) {
    files.open_file("LEARN.TXT", FileMode::input, 2);
    while (files.end_of_file(2) == 0) {
      const auto board = files.input_string_from_file(2);
      const auto cell = files.input_string_from_file(2);
      const auto weight = files.input_int64_from_file(2);
      const auto count = files.input_int64_from_file(2);
      total += board->size() + cell->size() + *weight + *count;
    }
    files.close_file(2);
  }
  benchmark::DoNotOptimize(total);
  state.SetItemsProcessed(state.iterations() * records);
  state.SetBytesProcessed(state.iterations() * records * 56);
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_ReadLearningRecords)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace
