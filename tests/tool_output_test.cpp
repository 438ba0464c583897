// Where a tool's output goes: the whole file in place of the old one by way
// of OUTPUT.part, never over what is no regular file, and no .part left.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>

#include "tests/support/test_platform.h"
#include "tools/tool_arguments.h"
#include "tools/tool_output.h"

namespace {

namespace fs = std::filesystem;
using rowstack::testing::TempFolder;
using rowstack::tool::ArgumentError;
using rowstack::tool::check_output;
using rowstack::tool::write_output;

// The line that check_output gives for `path`, or "" when it takes it.
std::string refusal_of(const std::string& path) {
  try {
    check_output({}, path);
  } catch (const ArgumentError& error) {
    return error.what();
  }
  return "";
}

TEST(ToolOutput, TheWholeFileTakesThePlaceOfTheOld) {
  const TempFolder folder;
  const std::string out = (folder.path() / "out.txt").string();
  EXPECT_EQ(refusal_of(out), "");
  EXPECT_EQ(write_output(out, "new\n"), "");
  EXPECT_EQ(folder.read("out.txt"), "new\n");

  // A .part file that a killed run left, here a link to another file, goes;
  // the file it led to keeps its bytes.
  folder.write("other.txt", "other\n");
  fs::create_symlink(folder.path() / "other.txt", out + ".part");
  EXPECT_EQ(refusal_of(out), "");
  EXPECT_EQ(write_output(out, "newer\n"), "");
  EXPECT_EQ(folder.read("out.txt"), "newer\n");
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(out)));
  EXPECT_EQ(folder.read("other.txt"), "other\n");
  EXPECT_FALSE(fs::exists(fs::symlink_status(out + ".part")));

  // A folder in the .part file's place is not the tool's to remove.
  fs::create_directory(out + ".part");
  EXPECT_EQ(write_output(out, "newest\n"), "cannot write " + out + ".part: Is a directory");
  EXPECT_EQ(folder.read("out.txt"), "newer\n");
  EXPECT_TRUE(fs::is_directory(out + ".part"));
}

TEST(ToolOutput, WhatIsNoRegularFileIsLeftAsItIs) {
  const TempFolder folder;
  folder.write("target.txt", "kept\n");
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> make;
    const char* reason;
    fs::file_type type;
  };
  const Case cases[] = {
      {"folder", [](const fs::path& p) { fs::create_directory(p); }, "Is a directory",
       fs::file_type::directory},
      {"pipe", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, "Not a regular file",
       fs::file_type::fifo},
      {"link", [&](const fs::path& p) { fs::create_symlink(folder.path() / "target.txt", p); },
       "Not a regular file", fs::file_type::symlink},
  };
  for (const Case& c : cases) {
    const fs::path path = folder.path() / c.name;
    c.make(path);
    // Refused before anything is made, and again at the end of a run in
    // which the name became one of these.
    EXPECT_EQ(refusal_of(path.string()), path.string() + ": " + c.reason);
    EXPECT_EQ(write_output(path.string(), "new\n"), "cannot write " + path.string() + ": " + c.reason);
    EXPECT_EQ(fs::symlink_status(path).type(), c.type) << c.name;
    EXPECT_FALSE(fs::exists(fs::symlink_status(path.string() + ".part"))) << c.name;
  }
  EXPECT_EQ(folder.read("target.txt"), "kept\n");
}

}  // namespace
