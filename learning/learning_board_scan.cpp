#include "learning/learning_board_scan.h"

#include <algorithm>
#include <cstring>
#include <memory>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "learning/learning_chunks.h"
#include "learning/learning_record.h"

namespace rowstack {

namespace {

// A search for one board's text. Three of its bytes, those least likely to
// match elsewhere (marks high up the board, blanks low down), are compared
// sixteen places at a time; only where all three match is the text compared.
class BoardFinder {
 public:
  explicit BoardFinder(std::string_view board) : board_(board) {
    int rank[3] = {-1, -1, -1};
    for (std::size_t i = 0; i < board.size(); ++i) {
      const int row = static_cast<int>(i % 6);
      const int rarity = board[i] != ' ' ? 10 + row : 5 - row;
      for (int k = 0; k < 3; ++k) {
        if (rarity > rank[k]) {
          for (int m = 2; m > k; --m) {
            rank[m] = rank[m - 1];
            at_[m] = at_[m - 1];
          }
          rank[k] = rarity;
          at_[k] = i;
          break;
        }
      }
    }
    if (board.size() < 3) at_[0] = at_[1] = at_[2] = 0;
  }

  // The first place in data[from, to) where the whole board text starts, or
  // `to` when there is none.
  std::size_t find(const char* data, std::size_t from, std::size_t to) const {
    const std::size_t n = board_.size();
    if (to < from + n) return to;
    const std::size_t last = to - n;  // the last place it can start
    std::size_t i = from;
#if defined(__SSE2__)
    const __m128i b0 = _mm_set1_epi8(board_[at_[0]]);
    const __m128i b1 = _mm_set1_epi8(board_[at_[1]]);
    const __m128i b2 = _mm_set1_epi8(board_[at_[2]]);
    const auto load = [&](std::size_t at) {
      return _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at));
    };
    for (; i + 15 <= last; i += 16) {
      const __m128i hit = _mm_and_si128(
          _mm_and_si128(_mm_cmpeq_epi8(load(i + at_[0]), b0), _mm_cmpeq_epi8(load(i + at_[1]), b1)),
          _mm_cmpeq_epi8(load(i + at_[2]), b2));
      for (unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(hit)); mask != 0; mask &= mask - 1) {
        const std::size_t p = i + static_cast<std::size_t>(__builtin_ctz(mask));
        if (std::memcmp(data + p, board_.data(), n) == 0) return p;
      }
    }
#endif
    for (; i <= last; ++i) {
      if (data[i + at_[0]] == board_[at_[0]] && std::memcmp(data + i, board_.data(), n) == 0) return i;
    }
    return to;
  }

 private:
  std::string_view board_;
  std::size_t at_[3] = {0, 0, 0};
};

// Reads, as records, the lines of data[from, to) that hold `board` somewhere
// and adds the weights of those whose board field is `board`; the range holds
// whole lines only, so every line around a hit lies inside it.
void add_lines_holding(const char* data, std::size_t from, std::size_t to, const BoardFinder& finder,
                       std::size_t board_size, const PackedBoard& board, MoveScoreTable& sums) {
  std::size_t at = from;
  while (at < to) {
    const std::size_t found = finder.find(data, at, to);
    if (found == to) return;
    std::size_t first = found;
    while (first > from && !is_learning_line_end(static_cast<unsigned char>(data[first - 1]))) --first;
    const std::size_t end = find_learning_line_end(data, found + board_size, to);
    // The board may also stand in another field: the whole line decides.
    if (const auto record = parse_learning_record(std::string_view(data + first, end - first))) {
      add_weight_on(*record, board, sums);
    }
    at = end + 1;
  }
}

}  // namespace

bool scan_learning_board(const platform::FileBytesReader& reader, std::uint64_t to, const PackedBoard& board,
                         std::size_t chunk_size, MoveScoreTable& sums) {
  // Only whole lines are searched, so every line around a hit lies inside
  // the block.
  const BoardText text = board_text(board);
  const BoardFinder finder(text.view());
  return for_each_learning_chunk(reader, 0, to, chunk_size,
                                 [&](const char* data, std::size_t start, std::size_t end) {
                                   add_lines_holding(data, start, end, finder, text.view().size(), board, sums);
                                 });
}

std::optional<std::string> last_learning_record_line(const platform::FileBytesReader& reader,
                                                     std::uint64_t to) {
  // Lines are taken from the end a block at a time; a line cut by the
  // block's start is read again whole with the block before it, unless it is
  // already too long to be a record, in which case its start is passed over.
  constexpr std::size_t kBlock = std::size_t{1} << 16;
  static_assert(kBlock > kMaxLearningLine + 1);
  const std::unique_ptr<char[]> storage(new char[kBlock]);
  char* const buffer = storage.get();
  std::uint64_t end = to;
  bool in_long_line = false;
  while (end > 0) {
    const std::uint64_t from = end > kBlock ? end - kBlock : 0;
    const std::size_t length = static_cast<std::size_t>(end - from);
    const auto got = reader.read_at(from, buffer, length);
    if (!got || *got != length) return std::nullopt;
    std::size_t pos = length;
    for (;;) {
      std::size_t first = pos;
      while (first > 0 && !is_learning_line_end(static_cast<unsigned char>(buffer[first - 1]))) --first;
      if (first == 0 && from > 0) {
        in_long_line = pos > kMaxLearningLine;
        end = in_long_line ? from : from + pos;
        break;
      }
      const std::string_view line(buffer + first, pos - first);
      if (!in_long_line && !line.empty() && parse_learning_record(line)) return std::string(line);
      in_long_line = false;
      if (first == 0) return std::string();
      pos = first - 1;
    }
  }
  return std::string();
}

}  // namespace rowstack
