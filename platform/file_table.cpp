#include "platform/file_table.h"

#include <cstdio>
#include <limits>
#include <system_error>
#include <utility>
#include <vector>

namespace rowstack::platform {

namespace {

constexpr unsigned char kEndOfFileByte = 26;
constexpr std::size_t kReadChunk = std::size_t{1} << 16;

bool is_line_end(int byte) { return byte == '\r' || byte == '\n'; }

}  // namespace

// One open file: a writer over a stdio stream, or a reader with its own
// buffer so that fields are cut from memory without a call per byte.
struct FileTable::OpenFile {
  OpenFile(std::FILE* stream_, FileMode mode_) : stream(stream_), mode(mode_) {
    if (mode == FileMode::input) {
      std::setvbuf(stream, nullptr, _IONBF, 0);
      buffer.resize(kReadChunk);
    }
  }
  ~OpenFile() { close(); }
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;

  // Closes the stream; false when buffered bytes could not be written.
  bool close() {
    if (stream == nullptr) return true;
    const bool ok = std::fclose(stream) == 0;
    stream = nullptr;
    return ok;
  }

  // The next byte, or -1 at the end of the file or at a byte 26 (which ends
  // the file for good: the position stays on it).
  int peek() {
    if (pos == length && !refill()) return -1;
    const unsigned char byte = buffer[pos];
    return byte == kEndOfFileByte ? -1 : byte;
  }
  void advance() { ++pos; }

  // Reads more bytes once the buffer is used up; false at the end or on an
  // error, either of which ends the reading.
  bool refill() {
    if (exhausted) return false;
    pos = 0;
    length = std::fread(buffer.data(), 1, buffer.size(), stream);
    if (length == 0) exhausted = true;
    return length != 0;
  }

  // Moves over the bytes before the first one that ends the run (`stop`, a
  // byte 26 or the end of the file), keeping them in `out` up to the field
  // limit when `out` is given.
  template <class Stop>
  void take_until(Stop stop, std::string* out) {
    for (;;) {
      if (pos == length && !refill()) return;
      const std::size_t start = pos;
      while (pos < length && buffer[pos] != kEndOfFileByte && !stop(buffer[pos])) ++pos;
      if (out != nullptr && out->size() < kMaxFieldBytes) {
        const std::size_t room = kMaxFieldBytes - out->size();
        const std::size_t taken = pos - start;
        out->append(reinterpret_cast<const char*>(buffer.data() + start), taken < room ? taken : room);
      }
      if (pos < length) return;
    }
  }

  // Consumes one line end: CR LF and LF CR count as one, so does a lone CR or LF.
  void consume_line_end() {
    const int first = peek();
    advance();
    const int second = peek();
    if (is_line_end(second) && second != first) advance();
  }

  // Drops the rest of a field up to and including the comma or line end that
  // ends it.
  void skip_rest_of_field() {
    take_until([](unsigned char b) { return b == ',' || is_line_end(b); }, nullptr);
    const int byte = peek();
    if (byte == ',') advance();
    else if (is_line_end(byte)) consume_line_end();
  }

  std::FILE* stream;
  FileMode mode;
  std::vector<unsigned char> buffer;
  std::size_t pos = 0;
  std::size_t length = 0;
  bool exhausted = false;
};

FileTable::FileTable(std::filesystem::path folder) : folder_(std::move(folder)) {}

FileTable::~FileTable() { close_all(); }

// The path of a plain name inside the folder; nothing for a name no file can
// have.
std::optional<std::filesystem::path> FileTable::resolve(std::string_view name) const {
  if (name.empty() || name.find('\0') != std::string_view::npos) return std::nullopt;
  return folder_ / std::filesystem::path(std::string(name));
}

bool FileTable::open_file(std::string_view name, FileMode mode, int number) {
  if (open_.count(number) != 0) return false;
  const auto path = resolve(name);
  if (!path) return false;
  std::error_code error;
  if (std::filesystem::is_directory(*path, error)) return false;
  const char* how = mode == FileMode::input ? "rb" : mode == FileMode::output ? "wb" : "ab";
  std::FILE* stream = std::fopen(path->c_str(), how);
  if (stream == nullptr) return false;
  open_.emplace(number, std::make_unique<OpenFile>(stream, mode));
  return true;
}

bool FileTable::close_file(int number) {
  const auto found = open_.find(number);
  if (found == open_.end()) return true;
  const bool ok = found->second->close();
  open_.erase(found);
  return ok;
}

void FileTable::close_all() {
  for (auto& entry : open_) entry.second->close();
  open_.clear();
}

bool FileTable::print_to_file(int number, std::string_view text, int trailing_blank, int end_line) {
  const auto found = open_.find(number);
  if (found == open_.end() || found->second->mode == FileMode::input) return false;
  std::FILE* stream = found->second->stream;
  bool ok = text.empty() || std::fwrite(text.data(), 1, text.size(), stream) == text.size();
  if (ok && trailing_blank == 1) ok = std::fputc(' ', stream) != EOF;
  if (ok && end_line == 1) ok = std::fwrite("\r\n", 1, 2, stream) == 2;
  return ok && std::ferror(stream) == 0;
}

FileTable::OpenFile* FileTable::input_file(int number) {
  const auto found = open_.find(number);
  if (found == open_.end() || found->second->mode != FileMode::input) return nullptr;
  return found->second.get();
}

std::optional<std::string> FileTable::input_string_from_file(int number) {
  OpenFile* file = input_file(number);
  if (file == nullptr) return std::nullopt;
  file->take_until([](unsigned char b) { return b != ' ' && b != '\t'; }, nullptr);
  if (file->peek() < 0) return std::nullopt;

  std::string field;
  if (file->peek() == '"') {
    file->advance();
    file->take_until([](unsigned char b) { return b == '"'; }, &field);
    if (file->peek() == '"') file->advance();
    file->skip_rest_of_field();
    return field;
  }
  file->take_until([](unsigned char b) { return b == ',' || is_line_end(b); }, &field);
  const int end = file->peek();
  if (end == ',') file->advance();
  else if (is_line_end(end)) file->consume_line_end();
  const auto kept = field.find_last_not_of(" \t");
  field.resize(kept == std::string::npos ? 0 : kept + 1);
  return field;
}

std::optional<std::int64_t> FileTable::input_int64_from_file(int number) {
  OpenFile* file = input_file(number);
  if (file == nullptr) return std::nullopt;
  file->take_until([](unsigned char b) { return b != ' '; }, nullptr);
  if (file->peek() < 0) return std::nullopt;

  bool negative = false;
  if (file->peek() == '-' || file->peek() == '+') {
    negative = file->peek() == '-';
    file->advance();
  }
  const std::uint64_t limit =
      std::uint64_t{std::numeric_limits<std::int64_t>::max()} + (negative ? 1 : 0);
  std::uint64_t magnitude = 0;
  bool overflow = false;
  for (int byte = file->peek(); byte >= '0' && byte <= '9'; byte = file->peek()) {
    const std::uint64_t digit = static_cast<std::uint64_t>(byte - '0');
    if (!overflow && magnitude > (limit - digit) / 10) overflow = true;
    if (!overflow) magnitude = magnitude * 10 + digit;
    file->advance();
  }
  // Whatever follows the number in its field (blanks, or a form the game
  // never writes) is read over, so that every read moves on.
  file->skip_rest_of_field();
  if (overflow) return std::nullopt;
  if (!negative) return static_cast<std::int64_t>(magnitude);
  return magnitude == 0 ? 0 : -static_cast<std::int64_t>(magnitude - 1) - 1;
}

int FileTable::end_of_file(int number) {
  OpenFile* file = input_file(number);
  if (file == nullptr) return -1;
  return file->peek() < 0 ? -1 : 0;
}

int FileTable::file_exists(std::string_view name) const {
  const auto path = resolve(name);
  if (!path) return 0;
  std::error_code error;
  const auto status = std::filesystem::status(*path, error);
  if (error || !std::filesystem::exists(status) || std::filesystem::is_directory(status)) return 0;
  return -1;
}

}  // namespace rowstack::platform
