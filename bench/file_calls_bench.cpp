// The file calls that a series makes, alone: on every move the games log's
// line (opened for appending, checked to be a plain file, written in one
// write, closed) and the looks at the learning files, there or not; after a
// saved win the appends of its runs (the file opened, locked, checked and
// written) and the index's reading of what they added. The series benchmark
// multiplies them by its own counts to show how many games a second these
// calls alone would leave room for.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/file.h>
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

void BM_LearningFileLook(benchmark::State& bench) {
  const auto folder = scratch_folder();
  const std::string path = (folder / "RORUZO8Z8UDOZ1.TXT").string();
  close(open(path.c_str(), O_WRONLY | O_CREAT, 0644));
  for (auto _ : bench) {
    struct stat st {};
    benchmark::DoNotOptimize(stat(path.c_str(), &st));
  }
  std::filesystem::remove_all(folder);
}

// One run of a won game appended as the game appends it: opened for
// appending and for reading, locked, checked to be the file that the name
// holds, its last byte read, written, and checked again.
void BM_LearningAppend(benchmark::State& bench) {
  const auto folder = scratch_folder();
  const std::string path = (folder / "RORUZO8Z8UDOZ1.TXT").string();
  const std::string run = std::string(3200, 'x') + "\r\n";
  int appends = 0;
  for (auto _ : bench) {
    // A fresh file now and then, so that the file stays the size of a
    // series' files.
    if (++appends % 4096 == 0) unlink(path.c_str());
    const int out = open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_NONBLOCK | O_CLOEXEC, 0644);
    struct stat st {};
    fstat(out, &st);
    const int in = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    fstat(in, &st);
    fstat(out, &st);
    flock(in, LOCK_EX | LOCK_NB);
    fstat(in, &st);
    stat(path.c_str(), &st);
    char last = 0;
    if (st.st_size > 0) benchmark::DoNotOptimize(pread(in, &last, 1, st.st_size - 1));
    benchmark::DoNotOptimize(write(out, run.data(), run.size()));
    close(out);
    fstat(in, &st);
    stat(path.c_str(), &st);
    close(in);
  }
  std::filesystem::remove_all(folder);
}

// The index reading on from its old end what a run added.
void BM_LearningReadOn(benchmark::State& bench) {
  const auto folder = scratch_folder();
  const std::string path = (folder / "RORUZO8Z8UDOZ1.TXT").string();
  const std::string run = std::string(3200, 'x') + "\r\n";
  {
    const int out = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    for (int k = 0; k < 64; ++k) benchmark::DoNotOptimize(write(out, run.data(), run.size()));
    close(out);
  }
  std::string buffer(2 * run.size(), '\0');
  for (auto _ : bench) {
    struct stat st {};
    const int in = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    fstat(in, &st);
    fstat(in, &st);
    benchmark::DoNotOptimize(pread(in, buffer.data(), 2 * run.size(), st.st_size - 2 * run.size()));
    close(in);
  }
  std::filesystem::remove_all(folder);
}

BENCHMARK(BM_GamesLogLine);
BENCHMARK(BM_MissingLearningFile);
BENCHMARK(BM_LearningFileLook);
BENCHMARK(BM_LearningAppend);
BENCHMARK(BM_LearningReadOn);

}  // namespace
