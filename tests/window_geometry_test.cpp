// The window's place on the desktop and the picture's place in the window.

#include "platform/window_geometry.h"

#include <gtest/gtest.h>

#include <vector>

namespace rowstack::platform {
namespace {

TEST(WindowGeometry, TheFrameAndTheWindowTogetherAreCentred) {
  struct Case {
    int desktop_width, desktop_height, width, height;
    FrameExtents frame;
    Point corner;
  };
  const std::vector<Case> cases = {
      // No frame: the window's own corner, remainders dropped.
      {1024, 768, 640, 480, {}, {192, 144}},
      {1025, 769, 640, 480, {}, {192, 144}},
      // A frame of 1, 1, 20, 5 is 642 x 505 with the window.
      {1600, 1200, 640, 480, {1, 1, 20, 5}, {479, 347}},
      // A window larger than the desktop starts left of and above it.
      {600, 400, 640, 480, {}, {-20, -40}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(centred_frame_corner(c.desktop_width, c.desktop_height, c.width, c.height, c.frame), c.corner)
        << c.desktop_width << "x" << c.desktop_height;
}

TEST(WindowGeometry, ThePictureKeepsItsProportionsAndIsCentred) {
  struct Case {
    int window_width, window_height;
    PicturePlace place;
  };
  const std::vector<Case> cases = {
      {640, 480, {0, 0, 640, 480}},
      {640, 400, {53, 0, 533, 400}},     // too low for the factor 1: shrunk
      {1280, 1005, {0, 22, 1280, 960}},  // a maximised window: twice, not stretched
      {1598, 1174, {159, 107, 1280, 960}},
      {1279, 2000, {319, 760, 640, 480}},  // the narrow side decides the factor
      {1920, 1440, {0, 0, 1920, 1440}},
      {320, 480, {0, 120, 320, 240}},  // width binds when shrunk
      {0, 480, {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(fit_picture(c.window_width, c.window_height, 640, 480), c.place)
        << c.window_width << "x" << c.window_height;
}

}  // namespace
}  // namespace rowstack::platform
