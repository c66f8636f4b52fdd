// The built program under a window manager, as a user would run it:
// questions answered by key presses, the window and its title read from the
// X server, the cube seen in screenshots.
#include <gtest/gtest.h>

#include <regex>

#include "e2e_support.h"
#include "e2e_test_fixture.h"

namespace {

using e2e::Geometry;
using e2e::Picture;

bool Client(e2e::WindowId window, Geometry* client) {
  return e2e::GetGeometry(window, client) && client->width == 640 && client->height == 480;
}

TEST_F(VarnglRun, WindowedShowsTheGreyCubeAndEscapeQuits) {
  e2e::WindowId window = StartWith("Escape");  // No: a window
  ASSERT_NE(window, 0u);
  Geometry client;
  ASSERT_TRUE(e2e::GetGeometry(window, &client));
  EXPECT_EQ(client.width, 640);
  EXPECT_EQ(client.height, 480);
  EXPECT_FALSE(e2e::NetWmFullscreen(window));
  EXPECT_TRUE(std::regex_match(e2e::WaitForName(window, "^FPS: [0-9]+$", 10), std::regex("FPS: [0-9]+")));

  Picture screen;
  ASSERT_TRUE(e2e::Screenshot(&screen));
  e2e::Bounds cube;
  ASSERT_TRUE(e2e::LitBounds(screen, client, &cube));
  // The unturned cube shows its front face, centred, about 166 pixels wide.
  EXPECT_NEAR((cube.left + cube.right) / 2.0, client.x + 319.5, 2.0);
  EXPECT_NEAR((cube.top + cube.bottom) / 2.0, client.y + 239.5, 2.0);
  EXPECT_NEAR(cube.right - cube.left + 1, 166, 4);
  const uint8_t* centre = screen.At(client.x + 320, client.y + 240);
  EXPECT_GT(centre[0], 100);
  EXPECT_NEAR(centre[1], centre[0], 4);  // grey: lit, untextured, not red
  EXPECT_NEAR(centre[2], centre[0], 4);
  const uint8_t* corner = screen.At(client.x + 2, client.y + 2);
  EXPECT_LT(corner[0] + corner[1] + corner[2], 16);

  e2e::Press(window, "Escape");
  EXPECT_EQ(ExitStatus(), 0);
}

TEST_F(VarnglRun, UpSpinsTheCubeAndTheCloseButtonQuits) {
  e2e::WindowId window = StartWith("Escape");
  ASSERT_NE(window, 0u);
  Geometry client;
  ASSERT_TRUE(Client(window, &client));

  // At speed 0 the cube stands still.
  EXPECT_EQ(e2e::MostChanged(client, 2), 0);

  ASSERT_TRUE(e2e::Press(window, "Up"));
  EXPECT_GT(e2e::MostChanged(client, 4), 1000);

  // The window manager's close (Alt+F4) asks the window to close.
  ASSERT_TRUE(e2e::Press(window, "alt+F4"));
  EXPECT_EQ(ExitStatus(), 0);
}

TEST_F(VarnglRun, HoldingTheLeftButtonLowersTheLight) {
  e2e::WindowId window = StartWith("Escape");
  ASSERT_NE(window, 0u);
  Geometry client;
  ASSERT_TRUE(Client(window, &client));
  // The light starts above the cube: the front face is brighter at the top.
  // Sunk below its centre, it lights the bottom more. Short presses (the
  // light's speed follows the frame rate) until it has passed.
  auto green = [&](const Picture& p, int dy) { return p.At(client.x + 320, client.y + 240 + dy)[1]; };
  Picture screen;
  ASSERT_TRUE(e2e::Screenshot(&screen));
  ASSERT_GT(green(screen, -60), green(screen, 60));
  const uint8_t centreBefore = green(screen, 0);
  for (int i = 0; i < 60 && green(screen, -60) >= green(screen, 60); ++i) {
    ASSERT_TRUE(e2e::SinkLight(window, 0.5));
    ASSERT_TRUE(e2e::Screenshot(&screen));
  }
  EXPECT_LT(green(screen, -60), green(screen, 60));
  EXPECT_NE(green(screen, 0), centreBefore);
  e2e::Press(window, "Escape");
  EXPECT_EQ(ExitStatus(), 0);
}

// This screen has no 640 x 480 x 16 mode: the program offers a window instead.
TEST_F(VarnglRun, RefusedFullscreenFallsBackToAWindow) {
  ASSERT_TRUE(e2e::AnswerBox("Start FullScreen?", "Return", 20, &process));  // Yes
  ASSERT_TRUE(e2e::AnswerBox("Varn GL", "Return", 20, &process));            // Yes, windowed
  ASSERT_TRUE(e2e::AnswerBox("Warning", "Return", 20, &process));
  e2e::WindowId window = e2e::WaitForMainWindow(20, &process);
  ASSERT_NE(window, 0u);
  Geometry client;
  EXPECT_TRUE(Client(window, &client));
  EXPECT_FALSE(e2e::NetWmFullscreen(window));
  e2e::Press(window, "Escape");
  EXPECT_EQ(ExitStatus(), 0);
}

TEST_F(VarnglRun, RefusedFullscreenAnsweredNoEnds) {
  ASSERT_TRUE(e2e::AnswerBox("Start FullScreen?", "Return", 20, &process));
  ASSERT_TRUE(e2e::AnswerBox("Varn GL", "Escape", 20, &process));  // No
  ASSERT_TRUE(e2e::AnswerBox("ERROR", "Return", 20, &process));    // "Program Will Now Close."
  EXPECT_EQ(ExitStatus(), 0);
  EXPECT_TRUE(e2e::FindWindows(e2e::kMainWindowName).empty());
}

}  // namespace
