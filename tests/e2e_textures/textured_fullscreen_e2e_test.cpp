// On a 640 x 480 x 16 screen, the program's fullscreen mode: F1 there and back
// keeps the picture and the spin speed.
#include <gtest/gtest.h>

#include "e2e_support.h"
#include "textured_cube.h"

namespace {

using e2e::Geometry;
using e2e::Picture;
using textured::Colour;
using textured::TexturedRun;

class FullscreenRun : public TexturedRun {
 protected:
  // F1 closes the window and opens a new one in the other mode.
  e2e::WindowId Toggle(e2e::WindowId window) {
    if (!e2e::Press(window, "F1")) return 0;
    for (int i = 0; i < 100 && e2e::Running(process_); ++i) {
      for (e2e::WindowId w : e2e::FindWindows(e2e::kMainWindowName))
        if (w != window) return Drawing(w);
      e2e::SleepSeconds(0.1);
    }
    return 0;
  }
};

TEST_F(FullscreenRun, F1KeepsThePictureAndTheSpeed) {
  e2e::WindowId window = StartWith("Escape");  // a window first
  ASSERT_NE(window, 0u);
  Geometry client;
  ASSERT_TRUE(e2e::GetGeometry(window, &client));
  EXPECT_FALSE(e2e::NetWmFullscreen(window));
  const Colour clouds = Face(client);
  const double share = textured::LightShare(clouds, pictures_.mean[0]);
  ASSERT_EQ(textured::NearestSlot(pictures_, clouds, share), 0);
  for (int i = 0; i < 2; ++i) ASSERT_TRUE(e2e::Press(window, "Right"));
  ASSERT_EQ(textured::NearestSlot(pictures_, FaceShowing(client, 2, share), share), 2);

  // Fullscreen: the same picture, still standing.
  window = Toggle(window);
  ASSERT_NE(window, 0u);
  const Geometry screen = {0, 0, 640, 480};
  ASSERT_TRUE(e2e::GetGeometry(window, &client));
  EXPECT_EQ(client.x, 0);
  EXPECT_EQ(client.y, 0);
  EXPECT_EQ(client.width, 640);
  EXPECT_EQ(client.height, 480);
  EXPECT_TRUE(e2e::NetWmFullscreen(window));
  EXPECT_EQ(e2e::FindTitled("Warning"), 0u);
  EXPECT_EQ(textured::NearestSlot(pictures_, Face(screen), share), 2);
  EXPECT_EQ(e2e::MostChanged(screen, 2), 0);

  // Set spinning there, back to a window: still spinning, and one step down
  // stops it, so the speed came through unchanged.
  ASSERT_TRUE(e2e::Press(window, "Up"));
  EXPECT_GT(e2e::MostChanged(screen, 4), 1000);
  window = Toggle(window);
  ASSERT_NE(window, 0u);
  EXPECT_FALSE(e2e::NetWmFullscreen(window));
  ASSERT_TRUE(e2e::GetGeometry(window, &client));
  EXPECT_GT(e2e::MostChanged(client, 4), 1000);
  ASSERT_TRUE(e2e::Press(window, "Down"));
  EXPECT_EQ(e2e::MostChanged(client, 2), 0);

  ASSERT_TRUE(e2e::Press(window, "Escape"));
  EXPECT_EQ(ExitStatus(), 0);
}

}  // namespace
