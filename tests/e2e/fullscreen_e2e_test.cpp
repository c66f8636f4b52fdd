// On a 640 x 480 x 16 screen the program's fullscreen mode is the screen's
// own: F1 switches to it and back, and the start question can choose it.
#include <gtest/gtest.h>

#include "e2e_support.h"
#include "e2e_test_fixture.h"

namespace {

using e2e::Geometry;

bool CoversTheScreen(e2e::WindowId window) {
  Geometry g;
  return e2e::GetGeometry(window, &g) && g.x == 0 && g.y == 0 && g.width == 640 && g.height == 480 &&
         e2e::NetWmFullscreen(window);
}

// After F1 the old window is gone and a new one appears; its texture warning
// comes once it is shown.
e2e::WindowId Toggle(e2e::WindowId window, e2e::Process* process) {
  e2e::Press(window, "F1");
  if (!e2e::AnswerBox("Warning", "Return", 20, process)) return 0;
  return e2e::WaitForMainWindow(20, process);
}

TEST_F(VarnglRun, F1SwitchesToFullscreenAndBack) {
  e2e::WindowId window = StartWith("Escape");
  ASSERT_NE(window, 0u);
  EXPECT_FALSE(CoversTheScreen(window));

  window = Toggle(window, &process);
  ASSERT_NE(window, 0u);
  EXPECT_TRUE(CoversTheScreen(window));
  e2e::Picture screen;
  ASSERT_TRUE(e2e::Screenshot(&screen));
  e2e::Bounds cube;
  ASSERT_TRUE(e2e::LitBounds(screen, {0, 0, 640, 480}, &cube));
  EXPECT_NEAR((cube.left + cube.right) / 2.0, 319.5, 2.0);
  EXPECT_NEAR((cube.top + cube.bottom) / 2.0, 239.5, 2.0);

  window = Toggle(window, &process);
  ASSERT_NE(window, 0u);
  EXPECT_FALSE(e2e::NetWmFullscreen(window));
  e2e::Press(window, "Escape");
  EXPECT_EQ(ExitStatus(), 0);
}

TEST_F(VarnglRun, YesStartsFullscreen) {
  e2e::WindowId window = StartWith("Return");
  ASSERT_NE(window, 0u);
  EXPECT_TRUE(CoversTheScreen(window));
  e2e::Press(window, "Escape");
  EXPECT_EQ(ExitStatus(), 0);
}

}  // namespace
