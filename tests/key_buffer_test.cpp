// The waiting keys: first in, first out, 15 at most, shared between the
// window thread that adds them and the game thread that reads them.

#include "platform/key_buffer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace rowstack::platform {
namespace {

using std::chrono::milliseconds;

TEST(KeyBuffer, FirstInFirstOutAndTheSixteenthKeyIsDropped) {
  KeyBuffer keys;
  for (char c = 'a'; c < 'a' + 16; ++c) EXPECT_EQ(keys.push(std::string(1, c)), c < 'a' + 15);
  EXPECT_EQ(keys.size(), 15u);
  for (char c = 'a'; c < 'a' + 15; ++c) EXPECT_EQ(keys.pop(), std::string(1, c));
  EXPECT_EQ(keys.pop(), "");
  EXPECT_TRUE(keys.push("x"));  // room again once read
}

TEST(KeyBuffer, ExtendedKeysStayWhole) {
  KeyBuffer keys;
  keys.push(std::string("\0H", 2));
  EXPECT_EQ(keys.pop(), std::string("\0H", 2));
}

TEST(KeyBuffer, ClearDropsEveryKey) {
  KeyBuffer keys;
  keys.push("a");
  keys.push("b");
  keys.clear();
  EXPECT_EQ(keys.size(), 0u);
  EXPECT_EQ(keys.pop(milliseconds(1)), "");
}

TEST(KeyBuffer, ReaderWakesForAKeyFromAnotherThread) {
  KeyBuffer keys;
  std::thread window([&] {
    std::this_thread::sleep_for(milliseconds(20));
    keys.push("k");
  });
  EXPECT_EQ(keys.pop(milliseconds(10000)), "k");
  window.join();
}

TEST(KeyBuffer, KeysFromManyThreadsArriveOnceEach) {
  KeyBuffer keys;
  std::thread writer([&] {
    for (int i = 0; i < 1000; ++i) {
      while (!keys.push(std::to_string(i))) std::this_thread::yield();
    }
  });
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(keys.pop(milliseconds(10000)), std::to_string(i));
  writer.join();
}

}  // namespace
}  // namespace rowstack::platform
