// The scripted backend: keys one byte at a time with LF as Enter, the frozen
// clock, the waiting screens as text, and the close request once the script
// is used up.

#include "platform/script_backend.h"

#include <gtest/gtest.h>

#include <sstream>

#include "platform/console.h"
#include "platform/program_exit.h"

namespace rowstack::platform {
namespace {

using std::chrono::milliseconds;

TEST(ScriptBackend, KeysAreTheBytesOfTheScriptWithLineFeedAsEnter) {
  // The explicit length 5 keeps the zero byte and the one after it; without it the string would
  // end at the zero.
  std::istringstream keys(std::string("a\n\r\0\xff", 5));
  ScriptBackend backend(keys, nullptr, 0);
  const std::string expected[] = {"a", "\r", "\r", std::string(1, '\0'), "\xff"};
  for (const std::string& key : expected) EXPECT_EQ(backend.next_key(milliseconds(10)), key);
  // Handing out the last byte does not yet request the close. The next call, which finds no byte
  // left, returns an empty key and sets the request, and it stays set while later calls return
  // empty keys.
  EXPECT_FALSE(backend.close_requested());
  EXPECT_EQ(backend.next_key(milliseconds(10)), "");
  EXPECT_TRUE(backend.close_requested());
  EXPECT_EQ(backend.next_key(milliseconds(10)), "");
}

TEST(ScriptBackend, DiscardingWaitingKeysKeepsTheScript) {
  std::istringstream keys("xy");
  ScriptBackend backend(keys, nullptr, 0);
  backend.discard_waiting_keys();
  EXPECT_EQ(backend.next_key(milliseconds(0)), "x");
}

TEST(ScriptBackend, ClockIsFrozen) {
  std::istringstream keys;
  ScriptBackend backend(keys, nullptr, 45296789);
  EXPECT_EQ(backend.milliseconds_since_midnight(), 45296789);
  // A pause of a second leaves the time as it was, so a run's times do not depend on how long it
  // waits.
  backend.pause(std::chrono::duration<double>(1.0));
  EXPECT_EQ(backend.milliseconds_since_midnight(), 45296789);
}

TEST(ScriptBackend, EveryWaitWritesTheScreenWithoutTrailingBlanks) {
  std::istringstream keys("12\nab\n");
  std::ostringstream screens;
  ScriptBackend backend(keys, &screens, 0);
  Console console(backend);
  console.print_statement({"TITLE   "});
  std::int64_t number = 0;
  std::string text;
  console.prompt("N", number);
  console.prompt("T", text);
  // Both prompts have taken all six bytes, so the wait for a last key finds none and ends in
  // ProgramExit.
  EXPECT_THROW(console.end_program(), ProgramExit);  // the script is used up

  // Each screen is its heading and 30 rows, blank ones included: 2 + 28, then 3 + 27, then 3 + 26
  // and the key message in row 30. The blanks after TITLE and after the question mark are cut.
  // Keys typed within one prompt add no screens, hence three in all.
  std::string expected = "=== screen 1\nTITLE\nN?\n" + std::string(28, '\n');
  expected += "=== screen 2\nTITLE\nN? 12\nT?\n" + std::string(27, '\n');
  expected += "=== screen 3\nTITLE\nN? 12\nT? ab\n" + std::string(26, '\n') + "Press any key to continue\n";
  EXPECT_EQ(screens.str(), expected);
  EXPECT_EQ(number, 12);
  EXPECT_EQ(text, "ab");
  EXPECT_EQ(backend.screens_shown(), 3);
}

}  // namespace
}  // namespace rowstack::platform
