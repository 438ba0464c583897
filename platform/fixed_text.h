#pragma once
// A short text put together in place, without allocating: the lines that
// every move prints or writes, and the screen's form of a number.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace rowstack::platform {

template <std::size_t Capacity>
class FixedText {
 public:
  static constexpr std::size_t kCapacity = Capacity;

  // Adds a part; the text ends at its capacity, which every caller sizes
  // above the longest text it makes.
  FixedText& operator+=(std::string_view part) {
    const std::size_t taken = part.size() < Capacity - size_ ? part.size() : Capacity - size_;
    std::memcpy(chars_.data() + size_, part.data(), taken);
    size_ += taken;
    return *this;
  }
  FixedText& operator+=(char c) {
    if (size_ < Capacity) chars_[size_++] = c;
    return *this;
  }
  // The number as the screen shows it: a blank where a minus sign would
  // stand, then the digits.
  FixedText& add_number(std::int64_t value) {
    std::uint64_t magnitude =
        value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    char digits[21];
    char* first = digits + sizeof digits;
    do {
      *--first = static_cast<char>('0' + magnitude % 10);
      magnitude /= 10;
    } while (magnitude != 0);
    *--first = value < 0 ? '-' : ' ';
    return *this += std::string_view(first, static_cast<std::size_t>(digits + sizeof digits - first));
  }
  void clear() { size_ = 0; }

  std::string_view view() const { return std::string_view(chars_.data(), size_); }
  operator std::string_view() const { return view(); }
  friend bool operator==(const FixedText& text, std::string_view other) { return text.view() == other; }

 private:
  std::array<char, Capacity> chars_{};
  std::size_t size_ = 0;
};

// Room for a number's screen form and one blank.
using NumberText = FixedText<24>;

}  // namespace rowstack::platform
