// The built program on a desktop as people have one: 1024 x 768 at 24 bits,
// 640 x 480 among the screen's modes, a window manager (openbox). Driven by
// keys, the mouse and signals; the window's frame, the screen's size and the
// program's end are read from the X server, what it shows from screenshots.
#include <gtest/gtest.h>
#include <signal.h>

#include <string>

#include "program_run.h"
#include "program_texts.h"

namespace {

using namespace e2e;

const int kDesktopWidth = 1024;
const int kDesktopHeight = 768;

// A window as the program opens it windowed: the frame's outer corner at
// (0, 0), a caption above a 640 x 480 client, the desktop at its own size.
void ExpectFramedAtTheCorner(WindowId window) {
  EXPECT_TRUE(xs::WaitForScreenSize(kDesktopWidth, kDesktopHeight, 5));
  int x = -1, y = -1;
  ASSERT_TRUE(xs::OuterCorner(window, &x, &y));
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
  xs::Extents frame;
  ASSERT_TRUE(xs::FrameExtents(window, &frame));
  EXPECT_GT(frame.top, frame.bottom) << "a caption";
  Geometry client;
  ASSERT_TRUE(xs::GetGeometry(window, &client));
  EXPECT_EQ(client.width, 640);
  EXPECT_EQ(client.height, 480);
  EXPECT_FALSE(xs::NetWmFullscreen(window));
}

// Fullscreen: the screen switched to 640 x 480 and covered by the window,
// which has no frame, with the cube in the middle.
void ExpectCoveringTheScreen(WindowId window) {
  EXPECT_TRUE(xs::WaitForScreenSize(640, 480, 5));
  EXPECT_TRUE(CoversTheScreen(window));
  xs::Extents frame;
  if (xs::FrameExtents(window, &frame)) {
    EXPECT_EQ(frame.top + frame.left + frame.bottom + frame.right, 0);
  }
  ExpectCubeCentred(kFullScreen);
}

TEST_P(ProgramRun, TheFramesCornerIsAtTheScreensCornerAlsoAfterFullscreen) {
  WindowId window = StartWith("Escape");  // No: a window
  ASSERT_NE(window, 0u);
  ExpectFramedAtTheCorner(window);

  window = Toggle(window);
  ASSERT_NE(window, 0u);
  ExpectCoveringTheScreen(window);

  window = Toggle(window);
  ASSERT_NE(window, 0u);
  ExpectFramedAtTheCorner(window);

  // Resized through the window manager (at xdotool's request), as a tiling
  // one would: the picture fills the new client.
  ASSERT_TRUE(xs::Succeeds("xdotool windowsize --sync " + std::to_string(window) + " 800 600")) << xs::LastFailure();
  Geometry client;
  ASSERT_TRUE(xs::GetGeometry(window, &client));
  EXPECT_EQ(client.width, 800);
  EXPECT_EQ(client.height, 600);
  ExpectCubeCentred(client, nullptr, nullptr, 3);
  ASSERT_TRUE(xs::Press(window, "Escape")) << xs::LastFailure();
  EXPECT_EQ(ExitStatus(), 0);
}

// A 16-bit request on this 24-bit desktop: the resolution changes, the
// depth stays, as on current Windows.
TEST_P(ProgramRun, YesSwitchesTheDesktopAndEveryWayOutRestoresIt) {
  WindowId window = StartWith("Return");  // Yes
  ASSERT_NE(window, 0u);
  EXPECT_EQ(xs::FindTitled(texts::kModeRefused.caption), 0u);
  ExpectCoveringTheScreen(window);

  window = Toggle(window);
  ASSERT_NE(window, 0u);
  ExpectFramedAtTheCorner(window);

  window = Toggle(window);
  ASSERT_NE(window, 0u);
  ExpectCoveringTheScreen(window);

  ASSERT_TRUE(xs::Press(window, "Escape")) << xs::LastFailure();
  EXPECT_EQ(ExitStatus(), 0);
  EXPECT_TRUE(xs::WaitForScreenSize(kDesktopWidth, kDesktopHeight, 5));
}

// With Num Lock off the keypad's 4, 6, 8 and 2 are the arrow keys; with it
// on they are digits, which the program does not use.
TEST_P(ProgramRun, KeypadArrowsStepThePictureAndTheSpeedWithNumLockOff) {
  const WindowId window = StartWith("Escape");
  ASSERT_NE(window, 0u);
  Geometry client;
  ASSERT_TRUE(Client(window, &client));
  const double share = CloudsShare(Face(client));
  ExpectSlot(Face(client), 0, share);

  ASSERT_TRUE(xs::Press(window, "KP_Right")) << xs::LastFailure();
  ExpectSlot(FaceShowing(client, 1, share), 1, share);
  ASSERT_TRUE(xs::Press(window, "Num_Lock")) << xs::LastFailure();
  ASSERT_TRUE(xs::Press(window, "KP_Right")) << xs::LastFailure();  // the keypad's 6 now
  ExpectSlot(Face(client), 1, share);
  ASSERT_TRUE(xs::Press(window, "Num_Lock")) << xs::LastFailure();
  ASSERT_TRUE(xs::Press(window, "KP_Left")) << xs::LastFailure();
  ExpectSlot(FaceShowing(client, 0, share), 0, share);

  ExpectSpinsAndStops(window, client, "KP_Up", "KP_Down");
  ASSERT_TRUE(xs::Press(window, "Escape")) << xs::LastFailure();
  EXPECT_EQ(ExitStatus(), 0);
}

// A button released while the window is minimised never reaches it; the
// light must not go on sinking once the window is back.
TEST_P(ProgramRun, TheLightStopsSinkingAfterAReleaseWhileMinimised) {
  const WindowId window = StartWith("Escape");
  ASSERT_NE(window, 0u);
  Geometry client;
  ASSERT_TRUE(Client(window, &client));
  ASSERT_EQ(xs::MostChanged(client, 2), 0) << "still";

  ASSERT_TRUE(xs::Succeeds("xdotool mousemove --window " + std::to_string(window) + " 600 40 mousedown 1")) << xs::LastFailure();
  EXPECT_GT(xs::MostChanged(client, 2), 0) << "the light sinks while the button is held";
  ASSERT_TRUE(xs::Minimise(window)) << xs::LastFailure();
  ASSERT_TRUE(xs::Succeeds("xdotool mouseup 1")) << xs::LastFailure();
  ASSERT_TRUE(xs::Activate(window)) << xs::LastFailure();  // restores it
  ASSERT_TRUE(xs::GetGeometry(window, &client));
  xs::SleepSeconds(0.5);
  EXPECT_EQ(xs::MostChanged(client, 4), 0) << "the light goes on sinking";
  ASSERT_TRUE(xs::Press(window, "Escape")) << xs::LastFailure();
  EXPECT_EQ(ExitStatus(), 0);
}

VARNGL_BOTH_WAYS(ProgramRun);

// A stop signal is a close request: the program ends through its own
// shutdown. SIGKILL no handler sees: the desktop guard puts the mode back.
struct StopCase {
  const char* name;
  int signal;
  int status;
};

class StopTest : public ProgramRunBase, public ::testing::WithParamInterface<StopCase> {
 protected:
  StopTest() : ProgramRunBase(Data::With) {}
};

TEST_P(StopTest, WhileFullscreenTheDesktopSizeComesBack) {
  const StopCase& c = GetParam();
  const WindowId window = StartWith("Return");
  ASSERT_NE(window, 0u);
  ASSERT_TRUE(xs::WaitForScreenSize(640, 480, 5));

  ASSERT_EQ(kill(process_.pid, c.signal), 0);
  EXPECT_TRUE(xs::WaitForScreenSize(kDesktopWidth, kDesktopHeight, 5));
  EXPECT_EQ(ExitStatus(), c.status);
}

INSTANTIATE_TEST_SUITE_P(Signals, StopTest,
                         ::testing::Values(StopCase{"Term", SIGTERM, 0}, StopCase{"Interrupt", SIGINT, 0},
                                           StopCase{"HangUp", SIGHUP, 0}, StopCase{"Kill", SIGKILL, 128 + SIGKILL}),
                         [](const ::testing::TestParamInfo<StopCase>& info) { return info.param.name; });

// Without Data/ the texture warning comes up over the fullscreen window; a
// stop signal then ends the box as well, nobody has to answer it.
class StopDuringABox : public ProgramRunBase {
 protected:
  StopDuringABox() : ProgramRunBase(Data::Without) {}
};

TEST_F(StopDuringABox, ASignalEndsTheOpenBoxAndThenTheProgram) {
  Launch();
  ASSERT_TRUE(xs::AnswerBox(texts::kStartQuestion.caption, "Return", 20, &process_));
  ASSERT_NE(xs::WaitForTitled(texts::kTexturesFailed.caption, 20, &process_), 0u);
  ASSERT_TRUE(xs::WaitForScreenSize(640, 480, 5));

  ASSERT_EQ(kill(process_.pid, SIGTERM), 0);
  EXPECT_TRUE(xs::WaitForTitledGone(texts::kTexturesFailed.caption, 5));
  EXPECT_EQ(ExitStatus(), 0);
  EXPECT_TRUE(xs::WaitForScreenSize(kDesktopWidth, kDesktopHeight, 5));
  EXPECT_NE(xs::ReadLog(process_).find(texts::kTexturesFailed.text), std::string::npos);
}

// Before any window exists: the start question is ended, the answer taken
// as its Escape (No), and the close request waits for the window.
TEST_F(StopDuringABox, ASignalDuringTheStartQuestionEndsTheProgram) {
  Launch();
  ASSERT_NE(xs::WaitForTitled(texts::kStartQuestion.caption, 20, &process_), 0u);
  ASSERT_EQ(kill(process_.pid, SIGINT), 0);
  EXPECT_TRUE(xs::WaitForTitledGone(texts::kStartQuestion.caption, 5));
  EXPECT_EQ(ExitStatus(), 0);
  int width = 0, height = 0;
  EXPECT_TRUE(xs::ScreenSize(&width, &height));
  EXPECT_EQ(width, kDesktopWidth);
  EXPECT_EQ(height, kDesktopHeight);
}

}  // namespace
