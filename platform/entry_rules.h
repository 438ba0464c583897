#pragma once
// What a typed line may hold for each kind of target, and the value it gives.
// The line input checks the entry after every key and refuses the key that
// makes it invalid, so an entry is valid at every moment.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rowstack::platform {

// The value of an entry for a text target; nothing when the entry is not
// valid. A leading double quote opens a quoted entry whose commas are kept
// and whose closing quote ends it; outside quotes a comma is not allowed.
std::optional<std::string> text_entry_value(std::string_view entry);

// The value of an entry for a signed integer target of `bits` bits (16 or
// 64); nothing when the entry is not valid. Decimal with an optional "-" and
// no leading zero before another digit, within the type's range; or &H, &O,
// &B and digits of that base fitting the type's width, taken as a bit
// pattern. The empty entry, "-" and a form without digits yet count as 0.
std::optional<std::int64_t> integer_entry_value(std::string_view entry, int bits);

}  // namespace rowstack::platform
