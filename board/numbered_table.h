#pragma once
// A fixed table whose entries are numbered First..Last, as the game numbers
// its histories (move 1 is entry 1), so no caller has to shift indices.

#include <array>
#include <cassert>
#include <cstddef>

namespace rowstack {

template <typename T, int First, int Last>
class NumberedTable {
  static_assert(Last >= First);

 public:
  static constexpr int first = First;
  static constexpr int last = Last;

  T& operator[](int k) {
    assert(k >= First && k <= Last);
    return entries_[static_cast<std::size_t>(k - First)];
  }
  const T& operator[](int k) const {
    assert(k >= First && k <= Last);
    return entries_[static_cast<std::size_t>(k - First)];
  }
  // Whether `k` numbers an entry of the table.
  static constexpr bool contains(long long k) { return k >= First && k <= Last; }
  void fill(const T& value) { entries_.fill(value); }
  auto begin() { return entries_.begin(); }
  auto end() { return entries_.end(); }
  auto begin() const { return entries_.begin(); }
  auto end() const { return entries_.end(); }
  bool operator==(const NumberedTable&) const = default;

 private:
  std::array<T, Last - First + 1> entries_{};
};

}  // namespace rowstack
