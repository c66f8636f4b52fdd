// On a 640 x 480 x 16 screen the program's fullscreen mode is the screen's
// own: the start question can choose it, and F1 switches to it and back,
// keeping the picture and the spin speed. With Data/ and without.
#include <gtest/gtest.h>

#include "program_run.h"
#include "program_texts.h"

namespace {

using namespace e2e;

TEST_P(ProgramRun, F1SwitchesToFullscreenAndBackKeepingPictureAndSpeed) {
  WindowId window = StartWith("Escape");  // a window first
  ASSERT_NE(window, 0u);
  Geometry client;
  ASSERT_TRUE(xs::GetGeometry(window, &client));
  EXPECT_FALSE(CoversTheScreen(window));
  const double share = CloudsShare(Face(client));
  for (int i = 0; i < 2; ++i) ASSERT_TRUE(xs::Press(window, "Right")) << xs::LastFailure();
  ExpectSlot(FaceShowing(client, 2, share), 2, share);

  // Fullscreen: the same picture, still standing.
  window = Toggle(window);
  ASSERT_NE(window, 0u);
  EXPECT_TRUE(CoversTheScreen(window));
  ExpectCubeCentred(kFullScreen);
  ExpectSlot(Face(kFullScreen), 2, share);
  EXPECT_EQ(xs::MostChanged(kFullScreen, 2), 0);

  // Set spinning there, back to a window: still spinning, and one step down
  // stops it, so the speed came through unchanged.
  ASSERT_TRUE(xs::Press(window, "Up")) << xs::LastFailure();
  EXPECT_GT(xs::MostChanged(kFullScreen, 4), 1000);
  window = Toggle(window);
  ASSERT_NE(window, 0u);
  EXPECT_FALSE(xs::NetWmFullscreen(window));
  ASSERT_TRUE(xs::GetGeometry(window, &client));
  EXPECT_GT(xs::MostChanged(client, 4), 1000);
  ASSERT_TRUE(xs::Press(window, "Down")) << xs::LastFailure();
  EXPECT_EQ(xs::MostChanged(client, 2), 0);

  ASSERT_TRUE(xs::Press(window, "Escape")) << xs::LastFailure();
  EXPECT_EQ(ExitStatus(), 0);
}

TEST_P(ProgramRun, YesStartsFullscreen) {
  const WindowId window = StartWith("Return");
  ASSERT_NE(window, 0u);
  EXPECT_TRUE(CoversTheScreen(window));
  ExpectCubeCentred(kFullScreen);
  const Colour face = Face(kFullScreen);
  ExpectSlot(face, 0, CloudsShare(face));
  ASSERT_TRUE(xs::Press(window, "Escape")) << xs::LastFailure();
  EXPECT_EQ(ExitStatus(), 0);
}

VARNGL_BOTH_WAYS(ProgramRun);

}  // namespace
