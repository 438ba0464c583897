/*
 * Keys are turned into one- or two-byte strings, queued in the backend and taken out by the game
 * through next_key, while window changes travel the other way as a list of requests that the event
 * loop collects. The tests check the codes, the order in both directions, and that a game waiting
 * on another thread is woken by a key or a close request.
 */
#include "platform/window_backend.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <string>
#include <utility>
#include <vector>

#include "platform/window_keys.h"

namespace rowstack::platform {
namespace {

using namespace std::chrono_literals;

TEST(WindowKeys, CharactersAreOneByteAndEditingKeysTwo) {
  // Code 127 gives the same two bytes as GLUT_KEY_DELETE in the next test, so the game sees one
  // Delete key whichever way it is reported.
  const std::vector<std::pair<unsigned char, std::string>> cases = {
      {'a', "a"}, {'Q', "Q"},   {13, "\r"},  {8, "\b"},
      {9, "\t"},  {27, "\x1b"}, {1, "\x01"}, {127, std::string{'\0', 83}}};
  for (const auto& [key, code] : cases) EXPECT_EQ(window_character_key(key), code) << int(key);
}

TEST(WindowKeys, SpecialKeysGiveZeroAndTheScanCode) {
  const std::vector<std::pair<int, int>> cases = {
      {GLUT_KEY_F1, 59},     {GLUT_KEY_F10, 68},    {GLUT_KEY_F11, 133},    {GLUT_KEY_F12, 134},
      {GLUT_KEY_UP, 72},     {GLUT_KEY_DOWN, 80},   {GLUT_KEY_LEFT, 75},    {GLUT_KEY_RIGHT, 77},
      {GLUT_KEY_HOME, 71},   {GLUT_KEY_END, 79},    {GLUT_KEY_PAGE_UP, 73}, {GLUT_KEY_PAGE_DOWN, 81},
      {GLUT_KEY_INSERT, 82}, {GLUT_KEY_DELETE, 83}, {GLUT_KEY_BEGIN, 76}};
  // The expected text is built from a list of characters because a literal that begins with a zero
  // byte would be read as an empty string.
  for (const auto& [key, scan] : cases)
    EXPECT_EQ(window_special_key(key), (std::string{'\0', static_cast<char>(scan)})) << key;
  // A modifier pressed by itself gives no code, only the empty text that next_key also returns
  // when no key is waiting.
  for (int modifier : {GLUT_KEY_SHIFT_L, GLUT_KEY_CTRL_R, GLUT_KEY_ALT_L, GLUT_KEY_NUM_LOCK})
    EXPECT_EQ(window_special_key(modifier), "") << modifier;
}

TEST(WindowBackend, KeysComeOutInOrderAndDiscardEmptiesTheBuffer) {
  WindowBackend backend([] { return std::int64_t{0}; });
  backend.key_pressed("a");
  // Two bytes, but one key: next_key must hand them back together, not one byte per call.
  backend.key_pressed(std::string{'\0', 72});
  EXPECT_EQ(backend.next_key(0ms), "a");
  EXPECT_EQ(backend.next_key(0ms), (std::string{'\0', 72}));
  EXPECT_EQ(backend.next_key(0ms), "");
  backend.key_pressed("b");
  backend.discard_waiting_keys();
  EXPECT_EQ(backend.next_key(0ms), "");
}

// A line input waits in next_key; a close request or a key from the event
// loop must end that wait at once, not after its timeout.
TEST(WindowBackend, AKeyOrACloseRequestWakesAWaitingGame) {
  WindowBackend backend([] { return std::int64_t{0}; });
  // The wait of an hour is far longer than the ten seconds allowed below, so a ready future proves
  // a wake-up and not a timeout. The async policy is needed to run the wait on its own thread.
  auto waiting = std::async(std::launch::async, [&] { return backend.next_key(std::chrono::hours(1)); });
  // Gives the other thread time to enter its wait. If it is late, the key stays queued and is
  // still returned, so the result does not hang on this pause.
  std::this_thread::sleep_for(20ms);
  backend.key_pressed("x");
  ASSERT_EQ(waiting.wait_for(10s), std::future_status::ready);
  EXPECT_EQ(waiting.get(), "x");

  waiting = std::async(std::launch::async, [&] { return backend.next_key(std::chrono::hours(1)); });
  std::this_thread::sleep_for(20ms);
  backend.request_close();
  ASSERT_EQ(waiting.wait_for(10s), std::future_status::ready);
  EXPECT_EQ(waiting.get(), "");
  // Empty text alone could also mean that the time ran out; this flag tells the two apart.
  EXPECT_TRUE(backend.close_requested());
}

TEST(WindowBackend, WindowChangesReachTheEventLoopInTheGamesOrder) {
  WindowBackend backend([] { return std::int64_t{0}; });
  backend.hide_window();
  backend.show_window();
  backend.set_screen_mode();
  backend.center_window();
  EXPECT_EQ(backend.take_window_requests(), (std::vector{WindowRequest::hide, WindowRequest::show,
                                                         WindowRequest::screen_mode, WindowRequest::center}));
  // Taking the requests also empties the list, so none is carried out twice.
  EXPECT_TRUE(backend.take_window_requests().empty());
}

}  // namespace
}  // namespace rowstack::platform
