/*
 * Keeps learned sums in hash tables, one for each part, with linear probing. A record carries its
 * packed board and hash; the top hash bits choose the part and the bits below them the home slot.
 * A used slot leads to a chain of entries, one for each cell seen, linked by index and not by
 * pointer so that the links stay valid when the entry array is enlarged. Single boards are not
 * removed, which is why a search may stop at the first unused slot.
 */
#include "learning/board_table.h"

#include <bit>
#include <new>

namespace rowstack {

namespace {

// An unused slot has 0 above bit 20, and head_of turns that into 0 - 1, which cut to 32 bits is
// this value.
constexpr std::uint32_t kNoEntry = 0xFFFFFFFFu;
constexpr std::uint64_t kLow20 = (std::uint64_t{1} << 20) - 1;
// Must be a power of two: doubling keeps it one, and the probe masks and home_slot depend on that.
constexpr std::size_t kFirstSlots = 16;

// The first entry of a slot, kNoEntry for an unused one.
std::uint32_t head_of(std::uint64_t high) { return static_cast<std::uint32_t>((high >> 20) - 1); }

std::uint64_t hash_key(std::uint64_t low, std::uint64_t high20) {
  std::uint64_t h = low ^ (high20 * 0x9E3779B97F4A7C15ull);
  h ^= h >> 33;
  h *= 0xFF51AFD7ED558CCDull;
  h ^= h >> 33;
  h *= 0xC4CEB9FE1A85EC53ull;
  h ^= h >> 33;
  return h;
}

// The home slot in a part of `size` slots (a power of two): the hash bits
// below those that chose the part.
std::size_t home_slot(std::uint64_t hash, std::size_t size) {
  // Boards of one part share the top 8 bits, which would crowd them together, so these are shifted
  // out. With 16 slots the shift by 60 keeps the next 4 bits. A size of 1 would need a shift by
  // 64, which is undefined, and is answered apart.
  const std::uint64_t below = hash << BoardTable::kPartBits;
  return size <= 1 ? 0 : static_cast<std::size_t>(below >> (64 - std::countr_zero(size)));
}

}  // namespace

TableRecord table_record(const BoardKey& key, int cell, std::int64_t weight) {
  // Bit 21 of o lands in bit 63 of low, and bit 22 becomes bit 0 of high20, so the two shifts must
  // change together.
  const std::uint64_t low = key.x | (key.o << 42);
  const std::uint64_t high20 = key.o >> 22;
  return TableRecord{low, high20, hash_key(low, high20), weight, cell};
}

void BoardTable::add_to_part(std::size_t part, const TableRecord* records, std::size_t count) {
  Part& p = parts_[part];
  // Room first, so that every record's home slot can be fetched ahead.
  while ((p.used + count + 1) * 10 > p.slots.size() * 7) p.grow();
  // Room was made as if each record brought a new board, so add cannot grow the part and move the
  // slots after they are fetched.
  for (std::size_t i = 0; i < count; ++i) {
    __builtin_prefetch(&p.slots[home_slot(records[i].hash, p.slots.size())], 1);
  }
  for (std::size_t i = 0; i < count; ++i) p.add(records[i]);
}

void BoardTable::add_sums(const BoardKey& key, MoveScoreTable& scores) const {
  const TableRecord r = table_record(key, 0, 0);
  const Part& part = parts_[part_of(r)];
  const Slot* slot = part.find(r.low, r.high20, r.hash);
  if (slot == nullptr) return;
  for (std::uint32_t e = head_of(slot->high); e != kNoEntry; e = part.entries[e].next) {
    auto& score = scores[part.entries[e].cell];
    // Added as unsigned numbers, which wrap; overflow of a signed sum would be undefined.
    score = static_cast<std::int64_t>(static_cast<std::uint64_t>(score) + part.entries[e].sum);
  }
}

void BoardTable::clear() {
  for (Part& part : parts_) {
    part.slots.reset(0);
    part.entries.reset(0);
    part.used = 0;
    part.entries_used = 0;
  }
}

std::size_t BoardTable::boards() const {
  std::size_t n = 0;
  for (const Part& part : parts_) n += part.used;
  return n;
}

std::size_t BoardTable::bytes() const {
  std::size_t n = 0;
  for (const Part& part : parts_) n += part.slots.size() * sizeof(Slot) + part.entries.size() * sizeof(Entry);
  return n;
}

const BoardTable::Slot* BoardTable::Part::find(std::uint64_t low, std::uint64_t high20,
                                               std::uint64_t hash) const {
  if (slots.empty()) return nullptr;
  const std::size_t mask = slots.size() - 1;
  // The walk ends because the load limit leaves unused slots in any part that has slots.
  for (std::size_t i = home_slot(hash, slots.size());; i = (i + 1) & mask) {
    const Slot& slot = slots[i];
    if (slot.high == 0) return nullptr;
    if (slot.low == low && (slot.high & kLow20) == high20) return &slot;
  }
}

void BoardTable::Part::grow() {
  ZeroedArray<Slot> old = std::move(slots);
  const std::size_t size = old.empty() ? kFirstSlots : old.size() * 2;
  slots.reset(size);
  if (slots.size() != size) throw std::bad_alloc();
  const std::size_t mask = size - 1;
  for (std::size_t k = 0; k < old.size(); ++k) {
    const Slot& slot = old[k];
    if (slot.high == 0) continue;
    // The slot does not store its hash, so it is worked out again from the key, with the entry
    // number masked off. The entries stay where they are.
    std::size_t i = home_slot(hash_key(slot.low, slot.high & kLow20), size);
    while (slots[i].high != 0) i = (i + 1) & mask;
    slots[i] = slot;
  }
}

std::uint32_t BoardTable::Part::add_entry(std::int64_t weight, std::uint32_t next, int cell) {
  if (entries_used == entries.size()) {
    const std::size_t size = entries.empty() ? kFirstSlots : entries.size() * 2;
    entries.resize_keeping(size, entries_used);
    if (entries.size() != size) throw std::bad_alloc();
  }
  entries[entries_used] = Entry{static_cast<std::uint64_t>(weight), next, static_cast<std::uint8_t>(cell)};
  return static_cast<std::uint32_t>(entries_used++);
}

void BoardTable::Part::add(const TableRecord& r) {
  // Keeps a part at most seven tenths full: with 16 slots the twelfth board grows it, as 120 is
  // more than 112. A part without slots grows here too, before the mask is taken.
  if ((used + 1) * 10 > slots.size() * 7) grow();
  const std::size_t mask = slots.size() - 1;
  std::size_t i = home_slot(r.hash, slots.size());
  for (;; i = (i + 1) & mask) {
    Slot& slot = slots[i];
    if (slot.high == 0) break;
    if (slot.low == r.low && (slot.high & kLow20) == r.high20) {
      const std::uint32_t head = head_of(slot.high);
      for (std::uint32_t e = head; e != kNoEntry; e = entries[e].next) {
        if (entries[e].cell == r.cell) {
          entries[e].sum += static_cast<std::uint64_t>(r.weight);
          return;
        }
      }
      // The new entry goes in front of the chain. It is made before the slot is changed, so
      // running out of memory leaves the old chain whole.
      const std::uint32_t added = add_entry(r.weight, head, r.cell);
      slot.high = r.high20 | (std::uint64_t{added + 1u} << 20);
      return;
    }
  }
  const std::uint32_t added = add_entry(r.weight, kNoEntry, r.cell);
  // Storing the entry number plus 1 keeps high from being 0 in a used slot, even for entry 0 with
  // no o bits in high20.
  slots[i] = Slot{r.low, r.high20 | (std::uint64_t{added + 1u} << 20)};
  ++used;
}

}  // namespace rowstack
