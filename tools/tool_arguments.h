#pragma once
// The command lines of the tools, read strictly: an unknown argument, a missing
// value, a number that is not whole or out of range, or a file that cannot be
// read stops the tool at once with one line that names the argument, instead
// of a long run on a guessed value.

#include <charconv>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace rowstack::tool {

// An argument that cannot be taken; what() names it and says why.
class ArgumentError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The exit code of a call whose arguments cannot be taken.
inline constexpr int kArgumentExit = 2;

// Throws the error "ARGUMENT: WHY".
[[noreturn]] void reject(std::string_view argument, std::string_view why);

// `text` as a whole number from `lowest` to `highest`: decimal digits alone,
// with a minus sign first for a signed number, and nothing else.
template <typename Number>
std::optional<Number> whole_number(std::string_view text, Number lowest, Number highest) {
  Number value{};
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc() || stop != end || value < lowest || value > highest) return std::nullopt;
  return value;
}

// `text` as a finite decimal number above 0, and nothing else.
std::optional<double> number_above_zero(std::string_view text);

// The arguments after the program's name, taken one at a time.
class Arguments {
 public:
  Arguments(int argc, char* const* argv);

  bool more() const { return next_ < arguments_.size(); }
  // Whether the next argument is a switch: it starts with '-'.
  bool switch_next() const;
  // Takes the next argument.
  std::string_view take();
  // Takes the value of `option`, the argument just taken; none left is an error.
  std::string_view value(std::string_view option);
  // Takes the value of `option` as a whole number from `lowest` to `highest`.
  template <typename Number>
  Number whole(std::string_view option, Number lowest, Number highest) {
    const std::string_view text = value(option);
    if (const std::optional<Number> number = whole_number(text, lowest, highest)) return *number;
    reject(std::string(option) + " " + std::string(text),
           "not a whole number from " + std::to_string(lowest) + " to " + std::to_string(highest));
  }
  // Takes the value of `option` as a number above 0.
  double above_zero(std::string_view option);
  // Takes an argument that is not a switch, such as a file name; `name` tells
  // which one is missing when none is left. A switch there is unknown.
  std::string_view operand(std::string_view name);
  // The end of the call: an argument still left is unknown, or one too many.
  void finish();

 private:
  std::vector<std::string_view> arguments_;
  std::size_t next_ = 0;
};

// The most bytes a file named to a tool may hold: a set of recorded games is
// some 50 KB, and a larger file (a sparse one of a terabyte) would only fill
// the memory.
inline constexpr std::size_t kMostFileBytes = std::size_t{1} << 20;

// The whole file at `path`, which the argument `option` (empty for a file
// named alone) gives; an error with the system's reason when it cannot be
// read. Only a regular file is read, as the game reads its own: a pipe with
// no writer would block the tool, a device such as /dev/zero never ends.
std::string read_named_file(std::string_view option, const std::string& path);

// Writes "TOOL: WHAT" on standard error and returns kArgumentExit.
int argument_failure(std::string_view tool, const ArgumentError& error);

}  // namespace rowstack::tool
