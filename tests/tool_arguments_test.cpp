// The tools' strict reading of their command lines: the numbers they take,
// the files an argument names (regular ones only), and the recorded games
// generator's whole call, which is read here without building its search.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/test_platform.h"
#include "tools/recorded_games_arguments.h"
#include "tools/tool_arguments.h"

namespace {

using rowstack::recorded::GeneratorCall;
using rowstack::recorded::read_generator_call;
using rowstack::tool::ArgumentError;
using rowstack::tool::number_above_zero;
using rowstack::tool::read_named_file;
using rowstack::tool::whole_number;

// The generator's call from its arguments (the program's name comes first).
GeneratorCall call_of(std::vector<std::string> words) {
  // The list is taken by value, so the caller's words stay as they were. The name fills argv[0],
  // which puts the first real argument at argv[1].
  words.insert(words.begin(), "recorded_games_generator");
  std::vector<char*> argv;
  // These pointers lead into the strings of `words`, so they are gathered only after the insertion
  // above, which may move the strings. They end with this function, and the tests read the
  // returned call later, so that call must hold its own copies of the text. No null pointer closes
  // the array: the count alone marks its end.
  for (std::string& word : words) argv.push_back(word.data());
  return read_generator_call(static_cast<int>(argv.size()), argv.data());
}

// The line a call that cannot be taken gives, or "" when it is taken.
std::string error_of(const std::vector<std::string>& words) {
  try {
    // Only the refusal matters here, so the call itself is dropped. An exception of another type
    // is not caught below and fails the test.
    call_of(words);
  } catch (const ArgumentError& error) {
    return error.what();
  }
  return "";
}

TEST(ToolArguments, WholeNumbersAreDigitsAloneWithinTheirRange) {
  struct Case {
    const char* text;
    std::optional<long> value;
  };
  // Leading zeros do not make a number octal: "007" is 7. With the range 0 to 100, "100" is still
  // taken and "101" is not, and the twenty nines exceed what 64 bits can hold.
  const Case cases[] = {
      {"0", 0},          {"100", 100},   {"007", 7},      {"", std::nullopt},    {"abc", std::nullopt},
      {"x1", std::nullopt}, {"12x", std::nullopt}, {"1.5", std::nullopt}, {" 1", std::nullopt},
      {"+1", std::nullopt}, {"-1", std::nullopt},  {"101", std::nullopt},
      {"99999999999999999999", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(whole_number(c.text, 0L, 100L), c.value) << '"' << c.text << '"';
  }
  // The minus sign is taken once the range reaches below zero; the same text is refused above,
  // where the range starts at 0.
  EXPECT_EQ(whole_number("-1", -1, 5), -1);
  // The largest value is 2^64 - 1. One more must be refused and not wrap to 0, and "-1" must not
  // wrap to the largest value, as it does with strtoull.
  const std::uint64_t most = std::numeric_limits<std::uint64_t>::max();
  EXPECT_EQ(whole_number("18446744073709551615", std::uint64_t{0}, most), most);
  EXPECT_EQ(whole_number("18446744073709551616", std::uint64_t{0}, most), std::nullopt);
  EXPECT_EQ(whole_number("-1", std::uint64_t{0}, most), std::nullopt);
}

TEST(ToolArguments, NumbersAboveZeroAreFiniteAndPositive) {
  EXPECT_EQ(number_above_zero("0.5"), 0.5);
  EXPECT_EQ(number_above_zero("3"), 3.0);
  EXPECT_EQ(number_above_zero("1e-3"), 1e-3);
  // The C library's strtod would take "inf" and "nan", skip the space in " 1", stop at the x of
  // "0.5x" and turn "1e999" into infinity, so each of these needs a refusal of its own.
  for (const char* text : {"", "0", "-1", "abc", "0.5x", "inf", "nan", "1e999", " 1"}) {
    EXPECT_EQ(number_above_zero(text), std::nullopt) << '"' << text << '"';
  }
}

TEST(ToolArguments, GeneratorCallThatCannotBeTakenNamesItsArgument) {
  struct Case {
    std::vector<std::string> words;
    std::string line;
  };
  // The two ranges differ because steps end at the top of a signed 64-bit number, 2^63 - 1, and
  // seeds at the top of an unsigned one.
  const std::string steps_range = "not a whole number from 0 to 9223372036854775807";
  const std::string seed_range = "not a whole number from 0 to 18446744073709551615";
  const std::string follow_form =
      "wants GAME:FULL:MOVES[:EXCHANGE]: games 1 to 455, MOVES 5 to 41, EXCHANGE -1 to MOVES - 3";
  // Each refused number sits just outside its range where it can: 1000001 for a weight, game 0 or
  // 456, MOVES 42. For "319:257:21:19" the limit of EXCHANGE depends on MOVES: 21 - 3 = 18, so 19
  // is one too many. The first bad argument is the one named, so the "out.txt" after "--bogus"
  // changes nothing.
  const std::vector<Case> cases = {
      {{"--bogus"}, "--bogus: unknown argument"},
      {{"--bogus", "out.txt"}, "--bogus: unknown argument"},
      {{"-x"}, "-x: unknown argument"},
      {{"a.txt", "b.txt"}, "b.txt: an argument too many (the set goes to a.txt)"},
      {{"--steps", "abc"}, "--steps abc: " + steps_range},
      {{"--steps", "12x"}, "--steps 12x: " + steps_range},
      {{"--steps", "-5"}, "--steps -5: " + steps_range},
      {{"--steps", "9223372036854775808"}, "--steps 9223372036854775808: " + steps_range},
      {{"out.txt", "--steps"}, "--steps: its value is missing"},
      {{"--emphasis", "1000001"}, "--emphasis 1000001: not a whole number from 0 to 1000000"},
      {{"--net-zero-weight", "2.5"}, "--net-zero-weight 2.5: not a whole number from 0 to 1000000"},
      {{"--seed", "x1"}, "--seed x1: " + seed_range},
      {{"--seed", "-1"}, "--seed -1: " + seed_range},
      {{"--seed", "18446744073709551616"}, "--seed 18446744073709551616: " + seed_range},
      {{"--seed"}, "--seed: its value is missing"},
      {{"--temperature", "abc"}, "--temperature abc: not a number above 0"},
      {{"--temperature", "0"}, "--temperature 0: not a number above 0"},
      {{"--temperature"}, "--temperature: its value is missing"},
      {{"--from"}, "--from: its value is missing"},
      {{"--follow"}, "--follow: its value is missing"},
      {{"--follow", "319:257"}, "--follow 319:257: " + follow_form},
      {{"--follow", "0:257:21"}, "--follow 0:257:21: " + follow_form},
      {{"--follow", "319:456:21"}, "--follow 319:456:21: " + follow_form},
      {{"--follow", "319:257:42"}, "--follow 319:257:42: " + follow_form},
      {{"--follow", "319:257:21:19"}, "--follow 319:257:21:19: " + follow_form},
      {{"--follow", "319:257:21:-2"}, "--follow 319:257:21:-2: " + follow_form},
      {{"--follow", "319:257:21x"}, "--follow 319:257:21x: " + follow_form},
      {{"--follow", "319:257:21:7:1"}, "--follow 319:257:21:7:1: " + follow_form},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(error_of(c.words), c.line) << c.words.front();
  }
}

TEST(ToolArguments, FromFileThatCannotBeReadGivesTheReason) {
  const rowstack::testing::TempFolder folder;
  const std::string missing = (folder.path() / "missing.txt").string();
  const std::string here = folder.path().string();
  // The reason is compared with strerror's own text, so the test does not depend on how the
  // platform words it.
  EXPECT_EQ(error_of({"--from", missing, "out.txt"}), "--from " + missing + ": " + std::strerror(ENOENT));
  EXPECT_EQ(error_of({"--from", here}), "--from " + here + ": " + std::strerror(EISDIR));
  // An empty value counts as given: the error is that of a file not found, not "its value is
  // missing".
  EXPECT_EQ(error_of({"--from", ""}), "--from : " + std::string(std::strerror(ENOENT)));
  // What is no regular file is refused at once, before it blocks the reader
  // or fills the memory; so is a file too large for a set of games.
  const std::string pipe = (folder.path() / "pipe").string();
  // Stops the test on failure, since without the pipe the next line would meet a missing file
  // instead. Nothing opens the pipe for writing, so an ordinary blocking open for reading would
  // never return.
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  EXPECT_EQ(error_of({"--from", pipe}), "--from " + pipe + ": Not a regular file");
  EXPECT_EQ(error_of({"--from", "/dev/zero"}), "--from /dev/zero: Not a regular file");
  const std::string most = (folder.path() / "most.txt").string();
  // The limit is inclusive: a file of exactly kMostFileBytes is read whole, and one byte more
  // gives EFBIG.
  folder.write("most.txt", std::string(rowstack::tool::kMostFileBytes, ' '));
  EXPECT_EQ(read_named_file({}, most).size(), rowstack::tool::kMostFileBytes);
  folder.write("most.txt", std::string(rowstack::tool::kMostFileBytes + 1, ' '));
  EXPECT_EQ(error_of({"--from", most}), "--from " + most + ": " + std::strerror(EFBIG));
  // OUT is refused when it is there and is no regular file.
  EXPECT_EQ(error_of({here}), here + ": " + std::strerror(EISDIR));
  // `--figures` takes no value, so the pipe after it is read as OUT, and the line starts with the
  // path and no option name.
  EXPECT_EQ(error_of({"--figures", pipe}), pipe + ": Not a regular file");

  folder.write("set.txt", "D1 D2\nA1\n");
  // Called directly and not through error_of, so a refusal would fail the test. The text must
  // arrive byte for byte, line breaks included.
  const GeneratorCall call = call_of({"--from", (folder.path() / "set.txt").string(), "--figures"});
  EXPECT_EQ(call.from_text, "D1 D2\nA1\n");
  EXPECT_TRUE(call.figures);
}

TEST(ToolArguments, GeneratorTakesEveryDocumentedSetting) {
  // An empty command line is a valid call and shows the defaults.
  const GeneratorCall none = call_of({});
  EXPECT_TRUE(none.from.empty());
  EXPECT_TRUE(none.out.empty());
  EXPECT_FALSE(none.figures);
  EXPECT_EQ(none.trial.start_temperature, 3.0);
  EXPECT_EQ(none.trial.steps, 0);

  const rowstack::testing::TempFolder folder;
  folder.write("set.txt", "D1\n");
  const std::string set = (folder.path() / "set.txt").string();
  // Every value differs from its default, so a setting that was dropped would show. `--follow` is
  // given twice and must add up, not replace; "out.txt" follows `--guard`, which must not take it
  // as a value.
  const GeneratorCall call = call_of({"--from", set, "--seed", "16003", "--steps", "4000000",
                                      "--temperature", "0.5", "--openings", "--crowding", "--transpositions",
                                      "--covers", "--recolour", "--follow", "319:257:21:7", "--follow",
                                      "346:402:7", "--emphasis", "10", "--pairs-weight", "2",
                                      "--patterns-weight", "3", "--shared-weight", "4", "--agreements",
                                      "--agreements-weight", "10", "--net-zero-weight", "5", "--guard", "out.txt"});
  EXPECT_EQ(call.from, set);
  EXPECT_EQ(call.out, "out.txt");
  const rowstack::recorded::SearchRound& t = call.trial;
  EXPECT_EQ(t.seed, 16003u);
  EXPECT_EQ(t.steps, 4000000);
  EXPECT_EQ(t.start_temperature, 0.5);
  EXPECT_TRUE(t.openings_first && t.openings_crowding && t.transpositions && t.covers);
  // `--recolour` is the only option in this call that speaks of either field, and both must be set
  // after it.
  EXPECT_TRUE(t.fewer_directions && t.recolour_for_fewer_directions);
  EXPECT_TRUE(t.agreements_first && t.guard_four_entry_board);
  // Stops here on a wrong count, because the lines below index the list.
  ASSERT_EQ(t.followers.size(), 2u);
  // Games are counted from 1 on the command line and from 0 in the call: 319 becomes 318 and 257
  // becomes 256. MOVES and EXCHANGE are kept as typed.
  EXPECT_EQ(t.followers[0].game, 318);
  EXPECT_EQ(t.followers[0].full_board, 256);
  EXPECT_EQ(t.followers[0].moves, 21);
  EXPECT_EQ(t.followers[0].exchange, 7);
  EXPECT_EQ(t.followers[1].game, 345);
  EXPECT_EQ(t.followers[1].full_board, 401);
  EXPECT_EQ(t.followers[1].moves, 7);
  // "346:402:7" has no fourth part, and EXCHANGE is then -1, the lowest value that can also be
  // typed.
  EXPECT_EQ(t.followers[1].exchange, -1);
  EXPECT_EQ(t.emphasis, 10);
  EXPECT_EQ(t.pairs_weight, 2);
  EXPECT_EQ(t.patterns_weight, 3);
  EXPECT_EQ(t.shared_weight, 4);
  EXPECT_EQ(t.agreements_weight, 10);
  EXPECT_EQ(t.net_zero_weight, 5);
}

}  // namespace
