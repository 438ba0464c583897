/*
 * Reads a typed entry, finished or not, into a value, or nothing when it breaks the rules. Text is
 * judged by its quotes and commas alone. An integer goes by its first character: "&" leads to
 * based_value, which reads a bit pattern, anything else to decimal_value, which checks a signed
 * range. Both gather digits in 128 bits and test the result afterwards.
 */
#include "platform/entry_rules.h"

namespace rowstack::platform {

namespace {

// The value of a digit in `base`, or -1.
int digit_value(char c, int base) {
  int value = -1;
  if (c >= '0' && c <= '9')
    value = c - '0';
  else if (c >= 'a' && c <= 'f')
    value = c - 'a' + 10;
  else if (c >= 'A' && c <= 'F')
    value = c - 'A' + 10;
  // In base 8 the digit 8 is not below the base, so it gives -1.
  return value < base ? value : -1;
}

// &H, &O or &B and their digits: at most as many digits as the width holds,
// a value that fits the width, read back as that bit pattern.
std::optional<std::int64_t> based_value(std::string_view entry, int bits) {
  // A lone "&" has no entry[1] to look at yet.
  if (entry.size() == 1) return 0;
  int base = 0;
  std::size_t max_digits = 0;
  switch (entry[1]) {
    case 'H':
    case 'h':
      base = 16;
      max_digits = bits / 4;
      break;
    case 'O':
    case 'o':
      base = 8;
      // Rounded up: 16 bits allow 6 octal digits, which can hold 18 bits, so &O200000 is refused
      // only by the width test below.
      max_digits = (bits + 2) / 3;
      break;
    case 'B':
    case 'b':
      base = 2;
      max_digits = bits;
      break;
    default:
      return std::nullopt;
  }
  const std::string_view digits = entry.substr(2);
  if (digits.size() > max_digits) return std::nullopt;
  unsigned __int128 value = 0;
  for (char c : digits) {
    const int digit = digit_value(c, base);
    if (digit < 0) return std::nullopt;
    value = value * base + digit;
  }
  if (value >> bits) return std::nullopt;
  // The narrow cast brings in the sign: &HFFFF becomes -1 here, not 65535.
  if (bits == 16) return static_cast<std::int16_t>(static_cast<std::uint16_t>(value));
  return static_cast<std::int64_t>(static_cast<std::uint64_t>(value));
}

// An optional "-" and decimal digits without a leading zero, in range.
std::optional<std::int64_t> decimal_value(std::string_view entry, int bits) {
  const bool negative = entry[0] == '-';
  const std::string_view digits = entry.substr(negative ? 1 : 0);
  if (digits.size() > 1 && digits[0] == '0') return std::nullopt;
  // Keeps the sum far from overflowing 128 bits; the range test does the rest.
  if (digits.size() > 20) return std::nullopt;
  __int128 value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  // For 16 bits this is 32767, or 32768 after a minus sign.
  const __int128 limit = (static_cast<__int128>(1) << (bits - 1)) - (negative ? 0 : 1);
  if (value > limit) return std::nullopt;
  return static_cast<std::int64_t>(negative ? -value : value);
}

}  // namespace

std::optional<std::string> text_entry_value(std::string_view entry) {
  if (!entry.empty() && entry[0] == '"') {
    const std::size_t closing = entry.find('"', 1);
    // A quote not closed yet gives the text so far.
    if (closing == std::string_view::npos) return std::string(entry.substr(1));
    if (closing + 1 != entry.size()) return std::nullopt;
    return std::string(entry.substr(1, closing - 1));
  }
  if (entry.find(',') != std::string_view::npos) return std::nullopt;
  return std::string(entry);
}

std::optional<std::int64_t> integer_entry_value(std::string_view entry, int bits) {
  if (entry.empty()) return 0;
  if (entry[0] == '&') return based_value(entry, bits);
  return decimal_value(entry, bits);
}

}  // namespace rowstack::platform
