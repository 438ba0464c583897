#pragma once
// A learning file read a chunk at a time in whole lines: the one walk that
// both the line reader and the one-board search stand on, so that cut lines,
// overlong lines and short files are handled alike by both.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "learning/learning_record.h"
#include "platform/file_bytes.h"

namespace rowstack {

// Reads the bytes [from, to) of the file `chunk_size` at a time and hands
// `block(data, start, end)` each chunk's whole lines, data[start, end) (the
// last chunk's unfinished line included). A line cut by a chunk's end is
// carried into the next chunk; one longer than any record is passed over.
// The bytes are reused once `block` returns. False on a read error or when
// the file is shorter than `to`.
template <typename Block>
bool for_each_learning_chunk(const platform::FileBytesReader& reader, std::uint64_t from, std::uint64_t to,
                             std::size_t chunk_size, Block&& block) {
  chunk_size = static_cast<std::size_t>(
      std::clamp<std::uint64_t>(to > from ? to - from : 1, 1, std::max<std::size_t>(chunk_size, 1)));
  const std::unique_ptr<char[]> storage(new char[chunk_size + kMaxLearningLine + 64]);
  char* const buffer = storage.get();
  std::size_t carried = 0;
  bool skipping = false;
  std::uint64_t offset = from;
  while (offset < to) {
    const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(chunk_size, to - offset));
    const auto got = reader.read_at(offset, buffer + carried, want);
    if (!got || *got == 0) return false;  // a read error, or the file shrank
    offset += *got;
    const bool at_end = offset >= to;
    const std::size_t size = carried + *got;
    carried = 0;
    std::size_t start = 0;
    if (skipping) {
      start = find_learning_line_end(buffer, 0, size);
      if (start == size) continue;
      skipping = false;
    }
    std::size_t whole = size;
    if (!at_end) {
      while (whole > start && !is_learning_line_end(static_cast<unsigned char>(buffer[whole - 1]))) --whole;
    }
    block(static_cast<const char*>(buffer), start, whole);
    const std::size_t rest = size - whole;
    if (at_end) break;
    if (rest > kMaxLearningLine) {
      skipping = true;
    } else {
      std::memmove(buffer, buffer + whole, rest);
      carried = rest;
    }
  }
  return true;
}

}  // namespace rowstack
