// A desktop of 640 x 480 at 24 bits under a window manager: the program's
// own size. Windowed, the frame starts at the screen's corner, so the frame
// takes its share of the same 640 x 480 and the whole client cannot be seen:
// the window manager's border and caption (openbox: 1 and 20 pixels) push
// that many of the client's columns and rows past the screen's right and
// bottom edges; no more than that is lost. Fullscreen is this screen's own
// mode at a deeper depth, which the 16-bit request accepts.
#include <gtest/gtest.h>

#include "program_run.h"

namespace {

using namespace e2e;

class SmallDesktop : public ProgramRunBase {
 protected:
  SmallDesktop() : ProgramRunBase(Data::With) {}
};

TEST_F(SmallDesktop, WindowedOnlyTheWindowManagersFrameHidesPartOfTheClient) {
  const WindowId window = StartWith("Escape");
  ASSERT_NE(window, 0u);
  int x = -1, y = -1;
  ASSERT_TRUE(xs::OuterCorner(window, &x, &y));
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
  xs::Extents frame;
  ASSERT_TRUE(xs::FrameExtents(window, &frame));
  Geometry client;
  ASSERT_TRUE(Client(window, &client));
  EXPECT_EQ(client.x, frame.left);
  EXPECT_EQ(client.y, frame.top);

  // The cube, in the middle of the client, is on the screen.
  ExpectCubeCentred(client);
  ASSERT_TRUE(xs::Press(window, "Escape")) << xs::LastFailure();
  EXPECT_EQ(ExitStatus(), 0);
}

TEST_F(SmallDesktop, YesCoversTheScreenInItsOwnMode) {
  const WindowId window = StartWith("Return");
  ASSERT_NE(window, 0u);
  EXPECT_TRUE(CoversTheScreen(window));
  ASSERT_TRUE(xs::Press(window, "Escape")) << xs::LastFailure();
  EXPECT_EQ(ExitStatus(), 0);
}

}  // namespace
