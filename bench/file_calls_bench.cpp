// The file calls that a series makes on every move, alone: the games log's
// line (opened for appending, checked to be a plain file, written in one
// write, closed) and the look at a learning file that is not there. The
// series benchmark multiplies them by its own counts to show how many games a
// second these calls alone would leave room for.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace {

std::filesystem::path scratch_folder() {
  const auto folder =
      std::filesystem::temp_directory_path() / ("rowstack-file-calls-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  return folder;
}

void BM_GamesLogLine(benchmark::State& bench) {
  const auto folder = scratch_folder();
  const std::string path = (folder / "LASTGAMESSAVED.TXT").string();
  const std::string line(98, 'x');
  for (auto _ : bench) {
    const int fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK, 0644);
    struct stat st {};
    fstat(fd, &st);
    benchmark::DoNotOptimize(write(fd, line.data(), line.size()));
    close(fd);
  }
  std::filesystem::remove_all(folder);
}

void BM_MissingLearningFile(benchmark::State& bench) {
  const auto folder = scratch_folder();
  const std::string path = (folder / "RORUZO8Z8UDOZ1.TXT").string();
  for (auto _ : bench) {
    struct stat st {};
    benchmark::DoNotOptimize(stat(path.c_str(), &st));
  }
  std::filesystem::remove_all(folder);
}

BENCHMARK(BM_GamesLogLine);
BENCHMARK(BM_MissingLearningFile);

}  // namespace
