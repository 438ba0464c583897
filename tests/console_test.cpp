// The console as the game uses it: numbers as text, print statements,
// prompts, the line input with its entry rules, and the end of the program.

#include "platform/console.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "platform/entry_rules.h"
#include "platform/program_exit.h"
#include "tests/support/fake_backend.h"

namespace rowstack::platform {
namespace {

using testing::FakeBackend;

// A number that is not negative gets a blank where the minus sign would stand; number_item also
// adds one blank behind.
TEST(Console, NumbersAsText) {
  struct Case {
    std::int64_t value;
    std::string text;
  };
  const Case cases[] = {
      {0, " 0"},
      {42, " 42"},
      {-7, "-7"},
      {std::numeric_limits<std::int64_t>::max(), " 9223372036854775807"},
      {std::numeric_limits<std::int64_t>::min(), "-9223372036854775808"},
  };
  for (const Case& c : cases) EXPECT_EQ(Console::str_of_int64(c.value), c.text);
  EXPECT_EQ(Console::number_item(0), " 0 ");
  EXPECT_EQ(Console::number_item(-3), "-3 ");
}

// The in-place text behind number_item: a number added as the screen shows
// it, after what the text holds, and nothing kept past the capacity.
TEST(FixedText, AddsNumbersInTheScreensFormAndStopsAtItsCapacity) {
  struct Case {
    std::int64_t value;
    const char* text;
  };
  const Case cases[] = {
      {0, " 0"},
      {-1, "-1"},
      {-907, "-907"},
      {std::numeric_limits<std::int64_t>::max(), " 9223372036854775807"},
      {std::numeric_limits<std::int64_t>::min(), "-9223372036854775808"},
  };
  for (const Case& c : cases) {
    NumberText item;
    item.add_number(c.value);
    EXPECT_EQ(item, c.text);
    EXPECT_EQ(Console::str_of_int64(c.value), c.text);
    // The longest case needs 2 + 20 + 1 + 20 = 43 characters, so a capacity of 48 cuts nothing
    // here. Chaining += works because add_number gives back the text it extended.
    FixedText<48> line;
    line += "N=";
    line.add_number(c.value) += '|';
    line.add_number(c.value);
    EXPECT_EQ(line, std::string("N=") + c.text + "|" + c.text);
  }
  // The smallest 64-bit value is the longest number text: a sign, 19 digits and the closing blank
  // make 21 characters, which the capacity must hold.
  NumberText widest;
  widest.add_number(std::numeric_limits<std::int64_t>::min()) += ' ';
  EXPECT_EQ(widest.view().size(), 21u);
  EXPECT_LE(widest.view().size(), NumberText::kCapacity);

  // Five letters leave three of eight places, so -123456 is cut to "-12" without any error. Later
  // additions are dropped as well, until clear makes room again.
  FixedText<8> small;
  small += "ABCDE";
  small.add_number(-123456);
  EXPECT_EQ(small, "ABCDE-12");
  small += 'Z';
  small += "more";
  EXPECT_EQ(small.view(), "ABCDE-12");
  small.clear();
  EXPECT_EQ(small, "");
  small += 'Z';
  EXPECT_EQ(std::string_view(small), "Z");
}

// A row has 80 columns. The ten digits would end in column 84, so the whole item moves to row 2
// instead of being split, and the X still fits behind it.
TEST(Console, PrintStatementWrapsItemsThatDoNotFit) {
  FakeBackend backend;
  Console console(backend);
  console.print_statement({std::string(74, '.'), "0123456789", "X"});
  console.print_statement({"next"});
  const TextScreen screen = console.snapshot();
  EXPECT_EQ(screen.row_text_trimmed(1), std::string(74, '.'));
  EXPECT_EQ(screen.row_text_trimmed(2), "0123456789X");
  EXPECT_EQ(screen.row_text_trimmed(3), "next");
}

// The false argument withholds the line end, so C continues the row that B began. An empty list
// still ends its line, which leaves row 2 blank.
TEST(Console, StatementWithoutItemsIsAnEmptyLine) {
  FakeBackend backend;
  Console console(backend);
  console.print_statement({"A"});
  console.print_statement({});
  console.print_statement({"B"}, false);
  console.print_statement({"C"});
  const TextScreen screen = console.snapshot();
  EXPECT_EQ(screen.row_text_trimmed(2), "");
  EXPECT_EQ(screen.row_text_trimmed(3), "BC");
}

// With 74 columns used, six letters of the prompt fill row 1 and the rest runs on in row 2, where
// a printed item would have moved down whole. The prompt adds "? " itself, and Enter takes the
// cursor to the start of row 3.
TEST(Console, PromptIsNotWrapChecked) {
  FakeBackend backend(FakeBackend::keys_of("7\r"));
  Console console(backend);
  console.print_statement({std::string(74, '.')}, false);
  std::int64_t answer = -1;
  console.prompt("ABCDEFGH", answer);
  const TextScreen screen = console.snapshot();
  EXPECT_EQ(screen.row_text(1), std::string(74, '.') + "ABCDEF");
  EXPECT_EQ(screen.row_text_trimmed(2), "GH? 7");
  EXPECT_EQ(answer, 7);
  EXPECT_EQ(screen.cursor_row(), 3);
  EXPECT_EQ(screen.cursor_column(), 1);
}

// The byte becomes a pause request to the backend and takes up no column, so A and B stay
// adjacent.
TEST(Console, ByteSevenPausesAQuarterSecond) {
  FakeBackend backend;
  Console console(backend);
  console.print_string("A\aB", 1);
  ASSERT_EQ(backend.pauses.size(), 1u);
  EXPECT_DOUBLE_EQ(backend.pauses[0], 0.25);
  EXPECT_EQ(console.snapshot().row_text_trimmed(1), "AB");
}

// Types `keys` (one byte each) into a fresh console's line input.
template <typename Target>
Target typed(std::string_view keys, Target start = Target{}) {
  // The caller can preset the target through `start`, which lets a test tell a value that was
  // written from one that was left alone.
  FakeBackend backend(FakeBackend::keys_of(keys));
  Console console(backend);
  Target target = start;
  console.input_statement(target);
  return target;
}

TEST(Console, TextEntries) {
  struct Case {
    std::string keys, value;
  };
  // Tab fills with blanks up to the next multiple of eight: three letters get five blanks, eight
  // letters get eight more. Backspace on an empty entry does nothing, so the q typed after two of
  // them is kept.
  const Case cases[] = {
      {"hello\r", "hello"},
      {"\r", ""},
      {" Y\r", " Y"},                  // blanks kept, no trimming
      {"a,b\r", "ab"},                 // a comma outside quotes is refused
      {"\"a,b\"\r", "a,b"},            // quoted: the comma stays, the quotes go
      {"\"a\"b,\"\r", "a"},            // nothing after the closing quote
      {"\"open, end\r", "open, end"},  // an unclosed quote runs to the end
      {"a\"b\r", "a\"b"},              // a later quote is an ordinary character
      {"\"\"\r", ""},
      {"\t\r", std::string(8, ' ')},
      {"abc\t\r", "abc" + std::string(5, ' ')},
      {"abcdefgh\t\r", "abcdefgh" + std::string(8, ' ')},
      {"ab\b\bc\r", "c"},
      {"\b\bq\r", "q"},
      {"a\ab\r", "ab"},  // byte 7 pauses and is not added
      {"a\x0b\x0c\x1c\x1f"
       "b\r",
       "ab"},
      {"\x1b\r", "\x1b"},  // Escape is an ordinary key
      {"a\nb\r", "ab"},    // line feed is ignored
  };
  for (const Case& c : cases) EXPECT_EQ(typed<std::string>(c.keys), c.value) << c.keys;
}

// The limit can cut a Tab short: from 250 characters the next multiple of eight is 256, but only
// five blanks fit, and the b after them is refused.
TEST(Console, EntryStopsAt255Characters) {
  EXPECT_EQ(typed<std::string>(std::string(300, 'a') + "\r"), std::string(255, 'a'));
  // Each blank of a Tab counts against the limit.
  EXPECT_EQ(typed<std::string>(std::string(250, 'a') + "\tb\r"), std::string(250, 'a') + "     ");
}

TEST(Console, SixteenBitEntries) {
  struct Case {
    std::string keys;
    std::int16_t value;
  };
  // Each key is judged against the entry so far; a refused key is skipped and typing goes on. So
  // 32768 loses its 8 and gives 3276, while 1.5 loses its point and gives 15. After &, the digits
  // set the 16 bits directly: &HFFFF is -1, and the fifth digit of &H10000 is refused, leaving
  // &H1000, which is 4096.
  const Case cases[] = {
      {"\r", 0},
      {"0\r", 0},
      {"05\r", 0},
      {"-\r", 0},
      {"-0\r", 0},
      {"-05\r", 0},
      {"1 2\r", 12},
      {"+5\r", 5},
      {"1.5\r", 15},
      {"x4y\r", 4},
      {"4-\r", 4},
      {"32767\r", 32767},
      {"32768\r", 3276},
      {"-32768\r", -32768},
      {"-32769\r", -3276},
      {"99999\r", 9999},
      {"&HFFFF\r", -1},
      {"&hff\r", 255},
      {"&H10000\r", 4096},
      {"&Hg1\r", 1},
      {"&O177777\r", -1},
      {"&o777777\r", 32767},
      {"&o8\r", 0},
      {"&\r", 0},
      {"&H\r", 0},
      {"&X1\r", 0},
      {"&b1111111111111111\r", -1},
      {"&B11111111111111110\r", -1},
      {"&B2\r", 0},
      {"1\b\b2\r", 2},
  };
  // Starting from 77 shows that an entry without digits, even a bare Enter, stores 0 and does not
  // keep the old value.
  for (const Case& c : cases) EXPECT_EQ(typed<std::int16_t>(c.keys, 77), c.value) << c.keys;
}

TEST(Console, SixtyFourBitEntries) {
  struct Case {
    std::string keys;
    std::int64_t value;
  };
  // The same rules with 64 bits: a nineteenth nine would pass the maximum, so eighteen remain. In
  // octal, 1 and 21 sevens fill exactly 64 bits and give -1; with a leading 2 the last seven no
  // longer fits and is refused.
  const Case cases[] = {
      {"123456789\r", 123456789},
      {"9223372036854775807\r", std::numeric_limits<std::int64_t>::max()},
      {"9223372036854775808\r", 922337203685477580},
      {"-9223372036854775808\r", std::numeric_limits<std::int64_t>::min()},
      {"99999999999999999999\r", 999999999999999999},
      {"&HFFFFFFFFFFFFFFFF\r", -1},
      {"&H8000000000000000\r", std::numeric_limits<std::int64_t>::min()},
      {"&H10000000000000000\r", 0x1000000000000000},
      {"&o1777777777777777777777\r", -1},
      {"&o2777777777777777777777\r", 0x2FFFFFFFFFFFFFFF},
      {"32768\r", 32768},
  };
  for (const Case& c : cases) EXPECT_EQ(typed<std::int64_t>(c.keys, 77), c.value) << c.keys;
}

TEST(EntryRules, EveryPrefixOfAValidEntryIsValid) {
  // Backspace may take back any character; what remains must stay valid.
  const std::string texts[] = {"\"a,b\"", "a\"b", "\"x"};
  for (const std::string& text : texts) {
    for (std::size_t n = 0; n <= text.size(); ++n) EXPECT_TRUE(text_entry_value(text.substr(0, n)));
  }
  const std::string numbers[] = {"-32768", "&HFFFF", "&o177777", "&B1010", "32767"};
  // Lengths start at 0, so the empty entry and unfinished ones such as "-" or "&H" must pass too,
  // although they hold no digit yet.
  for (const std::string& number : numbers) {
    for (std::size_t n = 0; n <= number.size(); ++n)
      EXPECT_TRUE(integer_entry_value(number.substr(0, n), 16));
  }
}

TEST(Console, ExtendedKeysAreIgnored) {
  // An extended key arrives as one two-byte string that starts with NUL. The explicit length 2 is
  // needed because a plain literal would end at that NUL. Neither H nor K may reach the entry.
  FakeBackend backend({"4", std::string("\0H", 2), std::string("\0K", 2), "2", "\r"});
  Console console(backend);
  std::int16_t target = 0;
  console.input_statement(target);
  EXPECT_EQ(target, 42);
}

// Runs one line input of `keys` into a 16-bit target after `before` was
// printed without line end, and returns the screen at its end.
TextScreen screen_after_entry(const std::string& before, std::string_view keys) {
  FakeBackend backend(FakeBackend::keys_of(keys));
  Console console(backend);
  // After 28 printed rows the cursor stands on row 29, the last row that scrolling output uses, so
  // the next move to a new row scrolls the screen.
  for (int row = 1; row <= 28; ++row) console.print_statement({"row " + std::to_string(row)});
  console.print_string(before, 0);
  std::int16_t target = 0;
  console.input_statement(target);
  return console.snapshot();
}

// The text before the entry is 79 characters long, so the first digit lands in column 80 and a
// second one needs a new row. Whole screens are compared, which also catches a scroll that was not
// undone.
TEST(Console, RefusedKeyLeavesNoTraceOnScreen) {
  const std::string before = "row 29" + std::string(73, '.');
  // The "x" after "1" would be echoed on a new row that scrolls the screen.
  EXPECT_EQ(screen_after_entry(before, "1x\r"), screen_after_entry(before, "1\r"));
  EXPECT_EQ(screen_after_entry(before, "1xyz\r"), screen_after_entry(before, "1\r"));
  // Backspace across the scroll puts back the screen of the entry's start.
  EXPECT_EQ(screen_after_entry(before, "123\b\b\r"), screen_after_entry(before, "1\r"));
  // A digit after a leading zero is refused just like a letter, so the 5 must not stay visible.
  EXPECT_EQ(screen_after_entry("p", "05\r"), screen_after_entry("p", "0\r"));
  const TextScreen screen = screen_after_entry(before, "12\r");
  // Two scrolls happened, one when the 2 wrapped and one at Enter: the text begun on row 29 is now
  // on row 27, and row 3 has become the top.
  EXPECT_EQ(screen.row_text_trimmed(27), "row 29" + std::string(73, '.') + "1");
  EXPECT_EQ(screen.row_text_trimmed(28), "2");
  EXPECT_EQ(screen.row_text_trimmed(1), "row 3");
}

TEST(Console, CursorBlockShowsOnlyWhileWaiting) {
  FakeBackend backend(FakeBackend::keys_of("ab\r"));
  Console console(backend);
  console.print_string("Q? ", 0);
  std::string answer;
  console.input_statement(answer);
  // All three keys follow a single wait, and its recorded screen dates from before the first echo:
  // the cursor is in column 4, right after the three characters of "Q? ".
  ASSERT_EQ(backend.waits.size(), 1u);
  EXPECT_TRUE(backend.waits[0].screen.cursor_block_shown());
  EXPECT_EQ(backend.waits[0].screen.cursor_column(), 4);
  const TextScreen after = console.snapshot();
  EXPECT_FALSE(after.cursor_block_shown());
  EXPECT_EQ(after.row_text_trimmed(1), "Q? ab");
  EXPECT_EQ(after.cursor_row(), 2);
  EXPECT_EQ(after.cursor_column(), 1);
}

// The entry fills the row exactly, 78 + 2 = 80. Filling the last column must not add a line end of
// its own to the one from Enter, or "next" would land on row 3.
TEST(Console, EntryEndingInColumnEightyIsFollowedByOneLineEnd) {
  FakeBackend backend(FakeBackend::keys_of("ab\r"));
  Console console(backend);
  console.print_string(std::string(78, '.'), 0);
  std::string answer;
  console.input_statement(answer);
  console.print_string("next", 1);
  const TextScreen screen = console.snapshot();
  EXPECT_EQ(screen.row_text_trimmed(1), std::string(78, '.') + "ab");
  EXPECT_EQ(screen.row_text_trimmed(2), "next");
}

TEST(Console, CloseRequestEndsThePromptAndStopsTheProgram) {
  FakeBackend backend(FakeBackend::keys_of("12"));  // no Enter: the keys run out
  Console console(backend);
  int closed_files = 0;
  // The hook stands in for closing the game's files; the counter shows that it ran exactly once
  // before the exit reached the caller.
  console.set_before_end([&] { ++closed_files; });
  std::int64_t target = 5;
  try {
    console.prompt("GAMES", target);
    FAIL() << "the prompt returned";
  } catch (const ProgramExit& exit) {
    EXPECT_EQ(exit.exit_code, 0);
  }
  // The target is written only when Enter completes the entry, so the typed 12 is lost and the 5
  // stays.
  EXPECT_EQ(target, 5);
  EXPECT_EQ(closed_files, 1);
  // The window keeps showing the entry as it was, cursor block included.
  const TextScreen screen = console.snapshot();
  EXPECT_EQ(screen.row_text_trimmed(1), "GAMES? 12");
  EXPECT_TRUE(screen.cursor_block_shown());
}

TEST(Console, EndProgramShowsItsMessageOnRow30AndWaitsForAFreshKey) {
  FakeBackend backend(FakeBackend::keys_of("abc"));
  backend.drop_on_discard = true;  // keys typed before the message are dropped
  Console console(backend);
  int closed_files = 0;
  console.set_before_end([&] { ++closed_files; });
  for (int row = 1; row <= 35; ++row) console.print_statement({"line " + std::to_string(row)});
  try {
    console.end_program();
  } catch (const ProgramExit& exit) {
    EXPECT_EQ(exit.exit_code, 0);
  }
  EXPECT_EQ(closed_files, 1);
  EXPECT_EQ(backend.discards, 1);
  EXPECT_TRUE(backend.close_requested());  // no fresh key came: ended by the close
  ASSERT_EQ(backend.waits.size(), 1u);
  const TextScreen& screen = backend.waits[0].screen;
  EXPECT_EQ(screen.row_text_trimmed(30), "Press any key to continue");
  EXPECT_EQ(screen.row_text_trimmed(1), "line 8");
  EXPECT_EQ(screen.row_text_trimmed(28), "line 35");
  EXPECT_FALSE(screen.cursor_block_shown());
}

TEST(Console, EndProgramEndsOnAnyKey) {
  // drop_on_discard is not set here, so the queued keys are still there when the program waits for
  // one. The two-byte extended key counts as a single key, which leaves the z unread.
  FakeBackend backend({std::string("\0;", 2), "z"});
  Console console(backend);
  EXPECT_THROW(console.end_program(), ProgramExit);
  EXPECT_FALSE(backend.close_requested());
  EXPECT_EQ(backend.keys_.size(), 1u);  // the extended key was enough
}

TEST(Console, RestartBlanksTheDisplayAndDropsWaitingKeys) {
  FakeBackend backend(FakeBackend::keys_of("abc"));
  backend.drop_on_discard = true;
  Console console(backend);
  console.print_statement({"title"});
  console.restart_display();
  EXPECT_EQ(console.snapshot(), TextScreen());
  // No input was requested, so the queue can only have been emptied by the restart itself.
  EXPECT_TRUE(backend.keys_.empty());
}

}  // namespace
}  // namespace rowstack::platform
