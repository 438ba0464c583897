#pragma once
// The learned weights of a file held as one per-cell sum for each board and
// cell, in 256 parts chosen by the board's hash: each part grows with what it
// holds, so memory follows the distinct boards, not the file's length, and
// threads can fill different parts side by side.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "board/game_state.h"
#include "board/packed_board.h"
#include "learning/zeroed_array.h"

namespace rowstack {

// A board's key is its packed form, one bit mask per letter; boards holding
// anything but blanks, "X" and "O" have no key (no game board is such).
using BoardKey = PackedBoard;
inline std::optional<BoardKey> board_key(std::string_view board) { return pack_board(board); }

// One record on its way into the table: its board packed as the slots hold
// it, with its hash.
struct TableRecord {
  std::uint64_t low;     // x cells, and the low 22 bits of the o cells
  std::uint64_t high20;  // the other 20 bits of the o cells
  std::uint64_t hash;
  std::int64_t weight;
  int cell;
};
TableRecord table_record(const BoardKey& key, int cell, std::int64_t weight);

class BoardTable {
 public:
  static constexpr int kPartBits = 8;
  static constexpr std::size_t kParts = std::size_t{1} << kPartBits;
  static std::size_t part_of(const TableRecord& r) {
    return static_cast<std::size_t>(r.hash >> (64 - kPartBits));
  }

  BoardTable() : parts_(kParts) {}

  // Adds the record's weight to its board's sum for its cell (wrapping).
  void add(const TableRecord& r) { parts_[part_of(r)].add(r); }
  // The same for records of one part; threads may call it at once for
  // different parts. Throws std::bad_alloc when memory runs out.
  void add_to_part(std::size_t part, const TableRecord* records, std::size_t count);

  // Adds the sums of `key`'s board to `scores`, wrapping.
  void add_sums(const BoardKey& key, MoveScoreTable& scores) const;

  void clear();
  std::size_t boards() const;
  // The bytes the table holds in memory.
  std::size_t bytes() const;

 private:
  // A board and its first entry; all zero when unused.
  struct Slot {
    std::uint64_t low;
    std::uint64_t high;  // high20, then first entry + 1 above bit 20
  };
  struct Entry {
    std::uint64_t sum;
    std::uint32_t next;
    std::uint8_t cell;
  };
  struct Part {
    ZeroedArray<Slot> slots;
    std::size_t used = 0;
    ZeroedArray<Entry> entries;
    std::size_t entries_used = 0;

    void add(const TableRecord& r);
    const Slot* find(std::uint64_t low, std::uint64_t high20, std::uint64_t hash) const;
    std::uint32_t add_entry(std::int64_t weight, std::uint32_t next, int cell);
    void grow();
  };
  std::vector<Part> parts_;
};

}  // namespace rowstack
