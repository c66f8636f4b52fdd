// The built program on a desktop as people have one: 1024 x 768 at 24 bits,
// 640 x 480 among the screen's modes, a window manager (openbox). Driven by
// keys, the mouse and signals; the window's frame, the screen's size and the
// program's end are read from the X server, what it shows from screenshots.
#include <gtest/gtest.h>
#include <signal.h>

#include <string>

#include "e2e_support.h"
#include "textured_cube.h"

namespace {

using e2e::Geometry;
using textured::TexturedRun;

const int kDesktopWidth = 1024;
const int kDesktopHeight = 768;

// A window as the program opens it windowed: the frame's outer corner at
// (0, 0), a caption above a 640 x 480 client, the desktop at its own size.
void ExpectFramedAtTheCorner(e2e::WindowId window) {
  int x = -1, y = -1;
  ASSERT_TRUE(e2e::OuterCorner(window, &x, &y));
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
  e2e::Extents frame;
  ASSERT_TRUE(e2e::FrameExtents(window, &frame));
  EXPECT_GT(frame.top, frame.bottom) << "a caption";
  Geometry client;
  ASSERT_TRUE(e2e::GetGeometry(window, &client));
  EXPECT_EQ(client.width, 640);
  EXPECT_EQ(client.height, 480);
  EXPECT_FALSE(e2e::NetWmFullscreen(window));
  EXPECT_TRUE(e2e::WaitForScreenSize(kDesktopWidth, kDesktopHeight, 5));
}

// Fullscreen: the screen switched to 640 x 480 and covered by the window,
// which has no frame, and the cube in the middle.
void ExpectCoveringTheScreen(e2e::WindowId window) {
  EXPECT_TRUE(e2e::WaitForScreenSize(640, 480, 5));
  Geometry client;
  ASSERT_TRUE(e2e::GetGeometry(window, &client));
  EXPECT_EQ(client.x, 0);
  EXPECT_EQ(client.y, 0);
  EXPECT_EQ(client.width, 640);
  EXPECT_EQ(client.height, 480);
  EXPECT_TRUE(e2e::NetWmFullscreen(window));
  e2e::Extents frame;
  if (e2e::FrameExtents(window, &frame)) {
    EXPECT_EQ(frame.top + frame.left + frame.bottom + frame.right, 0);
  }
  e2e::Picture screen;
  ASSERT_TRUE(e2e::Screenshot(&screen));
  e2e::Bounds cube;
  ASSERT_TRUE(e2e::LitBounds(screen, {0, 0, 640, 480}, &cube));
  EXPECT_NEAR((cube.left + cube.right) / 2.0, 319.5, 2.0);
  EXPECT_NEAR((cube.top + cube.bottom) / 2.0, 239.5, 2.0);
}

class DesktopRun : public TexturedRun {
 protected:
  // F1: the window goes and a new one comes in the other mode.
  e2e::WindowId Toggle(e2e::WindowId window) {
    if (!e2e::Press(window, "F1")) return 0;
    for (int i = 0; i < 200; ++i) {
      for (e2e::WindowId found : e2e::FindWindows(e2e::kMainWindowName)) {
        if (found != window) return Drawing(found);
      }
      e2e::SleepSeconds(0.05);
    }
    return 0;
  }
};

TEST_F(DesktopRun, TheWindowsFrameStartsAtTheCornerAlsoAfterFullscreen) {
  e2e::WindowId window = StartWith("Escape");  // No: a window
  ASSERT_NE(window, 0u);
  ExpectFramedAtTheCorner(window);

  window = Toggle(window);
  ASSERT_NE(window, 0u);
  ExpectCoveringTheScreen(window);

  window = Toggle(window);
  ASSERT_NE(window, 0u);
  ExpectFramedAtTheCorner(window);
  ASSERT_TRUE(e2e::Press(window, "Escape"));
  EXPECT_EQ(ExitStatus(), 0);
}

TEST_F(DesktopRun, YesSwitchesTheDesktopToSixFortyByFourEightyAndEveryWayOutRestoresIt) {
  e2e::WindowId window = StartWith("Return");  // Yes
  ASSERT_NE(window, 0u);
  EXPECT_EQ(e2e::FindTitled("Varn GL"), 0u) << "the mode was refused";
  ExpectCoveringTheScreen(window);

  window = Toggle(window);
  ASSERT_NE(window, 0u);
  ExpectFramedAtTheCorner(window);

  window = Toggle(window);
  ASSERT_NE(window, 0u);
  ExpectCoveringTheScreen(window);

  ASSERT_TRUE(e2e::Press(window, "Escape"));
  EXPECT_EQ(ExitStatus(), 0);
  EXPECT_TRUE(e2e::WaitForScreenSize(kDesktopWidth, kDesktopHeight, 5));
}

// A stop signal is a close request: the program ends through its own
// shutdown. SIGKILL it cannot see; the desktop guard puts the mode back.
struct StopCase {
  const char* name;
  int signal;
  int status;
};

class StopTest : public DesktopRun, public ::testing::WithParamInterface<StopCase> {};

TEST_P(StopTest, WhileFullscreenTheDesktopSizeComesBack) {
  const StopCase& c = GetParam();
  const e2e::WindowId window = StartWith("Return");
  ASSERT_NE(window, 0u);
  ASSERT_TRUE(e2e::WaitForScreenSize(640, 480, 5));

  ASSERT_EQ(kill(process_.pid, c.signal), 0);
  EXPECT_TRUE(e2e::WaitForScreenSize(kDesktopWidth, kDesktopHeight, 5));
  EXPECT_EQ(ExitStatus(), c.status);
}

INSTANTIATE_TEST_SUITE_P(Signals, StopTest,
                         ::testing::Values(StopCase{"Term", SIGTERM, 0}, StopCase{"Interrupt", SIGINT, 0},
                                           StopCase{"HangUp", SIGHUP, 0}, StopCase{"Kill", SIGKILL, 128 + SIGKILL}),
                         [](const ::testing::TestParamInfo<StopCase>& info) { return info.param.name; });

// With Num Lock off the keypad's 4, 6, 8 and 2 are the arrow keys; with it
// on they are digits, which the program does not use.
TEST_F(DesktopRun, KeypadArrowsStepThePictureAndTheSpeedWithNumLockOff) {
  const e2e::WindowId window = StartWith("Escape");
  ASSERT_NE(window, 0u);
  Geometry client;
  ASSERT_TRUE(Client(window, &client));
  const double share = textured::LightShare(Face(client), pictures_.mean[0]);
  ASSERT_EQ(textured::NearestSlot(pictures_, Face(client), share), 0);

  ASSERT_TRUE(e2e::Press(window, "KP_Right"));
  EXPECT_EQ(textured::NearestSlot(pictures_, FaceShowing(client, 1, share), share), 1);
  ASSERT_TRUE(e2e::Press(window, "KP_Left"));
  EXPECT_EQ(textured::NearestSlot(pictures_, FaceShowing(client, 0, share), share), 0);

  ASSERT_TRUE(e2e::Press(window, "Num_Lock"));
  ASSERT_TRUE(e2e::Press(window, "KP_Right"));  // keypad 6 now
  EXPECT_EQ(textured::NearestSlot(pictures_, Face(client), share), 0);
  ASSERT_TRUE(e2e::Press(window, "Num_Lock"));

  ASSERT_TRUE(e2e::Press(window, "KP_Up"));
  EXPECT_GT(e2e::MostChanged(client, 4), 1000) << "spinning";
  ASSERT_TRUE(e2e::Press(window, "KP_Down"));
  EXPECT_EQ(e2e::MostChanged(client, 2), 0) << "still";
  ASSERT_TRUE(e2e::Press(window, "Escape"));
  EXPECT_EQ(ExitStatus(), 0);
}

// The button released while the window is minimised never reaches it; the
// light must not go on sinking once the window is back.
TEST_F(DesktopRun, TheLightStopsSinkingAfterAReleaseWhileMinimised) {
  const e2e::WindowId window = StartWith("Escape");
  ASSERT_NE(window, 0u);
  Geometry client;
  ASSERT_TRUE(Client(window, &client));
  ASSERT_EQ(e2e::MostChanged(client, 2), 0) << "still";

  const std::string id = std::to_string(window);
  ASSERT_EQ(e2e::Shell("xdotool mousemove --window " + id + " 600 40 mousedown 1 >/dev/null 2>&1; echo $?"), "0\n");
  EXPECT_GT(e2e::MostChanged(client, 2), 0) << "the light sinks while the button is held";
  ASSERT_TRUE(e2e::Minimise(window));
  ASSERT_EQ(e2e::Shell("xdotool mouseup 1 >/dev/null 2>&1; echo $?"), "0\n");
  ASSERT_TRUE(e2e::Activate(window));  // restores it
  ASSERT_TRUE(e2e::GetGeometry(window, &client));
  e2e::SleepSeconds(0.5);
  EXPECT_EQ(e2e::MostChanged(client, 4), 0) << "the light goes on sinking";
  ASSERT_TRUE(e2e::Press(window, "Escape"));
  EXPECT_EQ(ExitStatus(), 0);
}

}  // namespace
