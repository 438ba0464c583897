#include "platform/file_table.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace rowstack::platform {

namespace {

// The longest text a writer holds before it must write: far above anything the
// game writes between an open and a close, so that bound never splits a run.
constexpr std::size_t kMaxPendingBytes = std::size_t{1} << 20;

// Opens `path` for `mode`, only when it is a regular file; output mode
// empties the file only once that is known.
int open_for(const std::filesystem::path& path, FileMode mode, int& error) {
  const int flags = mode == FileMode::output ? O_WRONLY | O_CREAT : O_WRONLY | O_CREAT | O_APPEND;
  const int fd = open_regular(path, flags, error);
  if (fd >= 0 && mode == FileMode::output && ::ftruncate(fd, 0) != 0) {
    error = errno;
    ::close(fd);
    return -1;
  }
  return fd;
}

// Writes all of `bytes` with one write(), going on only after a short one;
// the number of bytes written and the error that stopped it, if any.
std::size_t write_all(int fd, std::string_view bytes, int& error) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t put = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (put < 0) {
      if (errno == EINTR) continue;
      error = errno;
      break;
    }
    if (put == 0) {
      error = EIO;
      break;
    }
    done += static_cast<std::size_t>(put);
  }
  return done;
}

// One line on standard error, out at once.
void tell_player(const std::string& line) {
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}

}  // namespace

std::string file_error_text(int error) {
  if (error == kNotRegularFile) return "Not a regular file";
  if (error == kReplacedMeanwhile) return "Replaced by another program while written";
  return std::strerror(error);
}

// One open file: a writer that gathers its bytes for one write at the close.
// A number's object outlives its file: the next open under the number takes
// it up again with its buffer, so that opening allocates nothing.
struct FileTable::OpenFile {
  OpenFile() = default;
  ~OpenFile() { close(); }
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;

  bool is_open() const { return fd >= 0; }

  // Takes up a newly opened file, its buffer emptied but kept.
  void open(int fd_, FileMode mode_) {
    fd = fd_;
    mode = mode_;
    pending.clear();
    outcome = WriteOutcome{};
  }

  // Writes what is pending; the first failure is kept in the outcome.
  void flush() {
    if (pending.empty()) return;
    if (outcome.error == 0) {
      outcome.written += write_all(fd, pending, outcome.error);
    }
    pending.clear();
  }

  // Writes what is pending and closes; false when not every byte was stored.
  // An append's offset is left at the end of what it wrote, which
  // `find_end` keeps in the outcome.
  bool close(bool find_end = false) {
    if (fd < 0) return outcome.error == 0;
    flush();
    if (find_end && mode == FileMode::append && outcome.written > 0) {
      const off_t end = ::lseek(fd, 0, SEEK_CUR);
      outcome.ends_at = end > 0 ? static_cast<std::uint64_t>(end) : 0;
    }
    if (::close(fd) != 0 && errno != EINTR && outcome.error == 0) outcome.error = errno;
    fd = -1;
    return outcome.error == 0;
  }

  int fd = -1;
  FileMode mode = FileMode::append;
  std::string pending;
  WriteOutcome outcome;
};

FileTable::FileTable(std::filesystem::path folder) : folder_(std::move(folder)) {}

FileTable::~FileTable() { close_all(); }

// The path of a plain name inside the folder; nothing for a name no file can
// have. The game names a handful of files again and again: each is joined to
// the folder once.
const std::filesystem::path* FileTable::resolve(std::string_view name) const {
  if (name.empty() || name.find('\0') != std::string_view::npos) return nullptr;
  for (const auto& [known, path] : resolved_) {
    if (known == name) return &path;
  }
  resolved_.emplace_back(std::string(name), folder_ / std::filesystem::path(std::string(name)));
  return &resolved_.back().second;
}

FileTable::OpenFile* FileTable::open_under(int number) const {
  const auto found = open_.find(number);
  if (found == open_.end() || !found->second->is_open()) return nullptr;
  return found->second.get();
}

bool FileTable::open_file(std::string_view name, FileMode mode, int number) {
  if (open_under(number) != nullptr) {
    open_error_ = EBUSY;
    return false;
  }
  const std::filesystem::path* path = resolve(name);
  if (path == nullptr) {
    open_error_ = ENOENT;
    return false;
  }
  const int fd = open_for(*path, mode, open_error_);
  if (fd < 0) return false;
  std::unique_ptr<OpenFile>& file = open_[number];
  if (!file) file = std::make_unique<OpenFile>();
  file->open(fd, mode);
  return true;
}

bool FileTable::close_file(int number, WriteOutcome* outcome, bool find_end) {
  OpenFile* file = open_under(number);
  if (file == nullptr) {
    if (outcome != nullptr) *outcome = WriteOutcome{};
    return false;
  }
  const bool ok = file->close(find_end);
  if (outcome != nullptr) *outcome = file->outcome;
  return ok;
}

void FileTable::close_all() {
  for (auto& entry : open_) entry.second->close();
}

std::optional<FileStamp> FileTable::stamp_of(int number) const {
  const OpenFile* file = open_under(number);
  if (file == nullptr) return std::nullopt;
  return stat_open_file(file->fd);
}

bool FileTable::print_to_file(int number, std::string_view text, int trailing_blank, int end_line) {
  OpenFile* found = open_under(number);
  if (found == nullptr) return false;
  OpenFile& file = *found;
  const std::size_t before = file.pending.size();
  file.pending += text;
  if (trailing_blank == 1) file.pending += ' ';
  if (end_line == 1) file.pending += "\r\n";
  file.outcome.wanted += file.pending.size() - before;
  if (file.pending.size() > kMaxPendingBytes) file.flush();
  return true;
}

void FileTable::tell_unsaved(std::string_view name, int error, std::size_t lost, const UnsavedUnit& unit) {
  if (lost == 0) return;
  for (Unsaved& known : unsaved_) {
    if (known.name == name) {
      known.lost += lost;
      return;
    }
  }
  unsaved_.push_back({std::string(name), lost, std::string(unit.one), std::string(unit.many)});
  tell_player("rowstack: " + std::string(name) + ": " + file_error_text(error) + ": " +
              std::string(unit.many) + " of this series not saved from here on\n");
}

void FileTable::tell_unsaved_totals() {
  for (const Unsaved& file : unsaved_) {
    tell_player("rowstack: " + file.name + ": " + std::to_string(file.lost) + " " +
                (file.lost == 1 ? file.one : file.many) + " not saved in this series\n");
  }
  unsaved_.clear();
}

}  // namespace rowstack::platform
