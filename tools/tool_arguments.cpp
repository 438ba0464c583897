/*
 * Turns a tool's command line into checked values and loads the files it names. Arguments keeps
 * one cursor that only moves forward, so the calls must follow the order of the command line, with
 * finish() last. Whatever cannot be taken ends in reject(), whose ArgumentError argument_failure()
 * prints as one line.
 */
#include "tools/tool_arguments.h"

#include <cerrno>
#include <cmath>
#include <iostream>
#include <optional>

#include "platform/file_bytes.h"
#include "platform/file_table.h"

namespace rowstack::tool {

void reject(std::string_view argument, std::string_view why) {
  throw ArgumentError(std::string(argument) + ": " + std::string(why));
}

std::optional<double> number_above_zero(std::string_view text) {
  double value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  // from_chars stops at the first character that does not fit, so "1.5x" leaves stop short of end.
  // It does accept "inf" and "nan", hence isfinite.
  if (error != std::errc() || stop != end || !std::isfinite(value) || value <= 0) return std::nullopt;
  return value;
}

Arguments::Arguments(int argc, char* const* argv) {
  // The views point into argv, which must outlive this object.
  for (int i = 1; i < argc; ++i) arguments_.emplace_back(argv[i]);
}

bool Arguments::switch_next() const { return more() && arguments_[next_].starts_with('-'); }

std::string_view Arguments::take() { return arguments_.at(next_++); }

std::string_view Arguments::value(std::string_view option) {
  if (!more()) reject(option, "its value is missing");
  // A leading '-' is not tested here, so "-5" can be a value.
  return take();
}

double Arguments::above_zero(std::string_view option) {
  const std::string_view text = value(option);
  if (const std::optional<double> number = number_above_zero(text)) return *number;
  reject(std::string(option) + " " + std::string(text), "not a number above 0");
}

std::string_view Arguments::operand(std::string_view name) {
  if (!more()) reject(name, "missing");
  if (switch_next()) reject(take(), "unknown argument");
  return take();
}

void Arguments::finish() {
  if (!more()) return;
  // Asked before take() moves the cursor on, since switch_next() looks at the argument still to
  // come.
  const bool unknown = switch_next();
  reject(take(), unknown ? "unknown argument" : "an argument too many");
}

std::string read_named_file(std::string_view option, const std::string& path) {
  const std::string argument = option.empty() ? path : std::string(option) + " " + path;
  const platform::FileBytesReader reader(path);
  if (!reader.is_open()) reject(argument, platform::file_error_text(reader.open_error()));
  // One byte more than the most taken tells a file too large.
  std::string text(kMostFileBytes + 1, '\0');
  const std::optional<std::size_t> got = reader.read_at(0, text.data(), text.size());
  if (!got) reject(argument, platform::file_error_text(errno));
  // A file of 1048576 bytes passes; a longer one fills the buffer with 1048577 and is refused.
  if (*got > kMostFileBytes) reject(argument, platform::file_error_text(EFBIG));
  text.resize(*got);
  return text;
}

int argument_failure(std::string_view tool, const ArgumentError& error) {
  std::cerr << tool << ": " << error.what() << '\n';
  return kArgumentExit;
}

}  // namespace rowstack::tool
