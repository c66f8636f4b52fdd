// The built program with its shipped pictures, under a window manager on a
// 1024 x 768 x 24 screen (no 640 x 480 mode), driven by keys and the mouse;
// what it shows is read from screenshots.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <string>

#include "e2e_support.h"
#include "textured_cube.h"

namespace {

using e2e::Geometry;
using e2e::Picture;
using textured::Colour;
using textured::TexturedRun;

constexpr const char* kFpsAboveZero = "^FPS: [1-9][0-9]*$";

// The face shows `slot`'s picture: nearest of the six, and at the light share
// that the first picture was seen at.
void ExpectSlot(const textured::PictureSet& set, const Colour& face, double share, int slot) {
  EXPECT_EQ(textured::NearestSlot(set, face, share), slot) << face[0] << ", " << face[1] << ", " << face[2];
  EXPECT_NEAR(textured::LightShare(face, set.mean[slot]), share, 0.1 * share) << "slot " << slot;
}

void ExpectSameChroma(const Colour& a, const Colour& b) {
  const Colour ca = textured::Chroma(a), cb = textured::Chroma(b);
  for (int c = 0; c < 3; ++c) EXPECT_NEAR(ca[c], cb[c], 0.03) << "channel " << c;
}

TEST_F(TexturedRun, TheCubeWearsCloudsAndTheArrowsStepPictureAndSpeed) {
  const e2e::WindowId window = StartWith("Escape");  // No: a window
  ASSERT_NE(window, 0u);
  // The first frame shows "FPS: 0"; the rate measured follows a second later.
  EXPECT_TRUE(std::regex_match(e2e::WaitForName(window, kFpsAboveZero, 2.0), std::regex(kFpsAboveZero)));
  EXPECT_EQ(e2e::FindTitled("Warning"), 0u);
  Geometry client;
  ASSERT_TRUE(Client(window, &client));

  // Slot 0: the clouds' own colour, dimmed by the light by a plausible share.
  const Colour clouds = Face(client);
  ExpectSameChroma(clouds, pictures_.mean[0]);
  const double share = textured::LightShare(clouds, pictures_.mean[0]);
  EXPECT_GT(share, 0.4);
  EXPECT_LT(share, 0.75);
  ASSERT_EQ(textured::NearestSlot(pictures_, clouds, share), 0);

  const struct {
    const char* key;
    int slots[6];
  } steps[] = {{"Right", {1, 2, 3, 4, 5, 0}}, {"Left", {5, 4, 3, 2, 1, 0}}};
  for (const auto& step : steps) {
    for (int slot : step.slots) {
      SCOPED_TRACE(std::string(step.key) + " to slot " + std::to_string(slot));
      ASSERT_TRUE(e2e::Press(window, step.key));
      const Colour face = FaceShowing(client, slot, share);
      ExpectSlot(pictures_, face, share, slot);
      ExpectSameChroma(face, pictures_.mean[slot]);
    }
  }

  ASSERT_TRUE(e2e::Press(window, "Up"));
  EXPECT_GT(e2e::MostChanged(client, 4), 1000) << "spinning";
  ASSERT_TRUE(e2e::Press(window, "Down"));
  EXPECT_EQ(e2e::MostChanged(client, 2), 0) << "still";

  // The picture for the README: the cube stopped at whatever angle it reached.
  Picture screen;
  ASSERT_TRUE(e2e::Screenshot(&screen));
  const char* dir = std::getenv("VARNGL_BINARY_DIR");
  EXPECT_TRUE(textured::SavePng(screen, client, std::string(dir ? dir : ".") + "/screenshot-textured.png"));

  ASSERT_TRUE(e2e::Press(window, "Escape"));
  EXPECT_EQ(ExitStatus(), 0);
}

TEST_F(TexturedRun, TheLeftButtonLowersTheLightAndTheCloseButtonQuits) {
  const e2e::WindowId window = StartWith("Escape");
  ASSERT_NE(window, 0u);
  Geometry client;
  ASSERT_TRUE(Client(window, &client));
  ASSERT_EQ(e2e::MostChanged(client, 2), 0) << "still";

  // The light starts above the cube and sinks while the button is held, by
  // a step a frame: held long enough, it lights the bottom of the face more
  // than the top. The picture stays the same.
  Picture screen;
  ASSERT_TRUE(e2e::Screenshot(&screen));
  const textured::Bands before = textured::FaceBands(screen, client);
  const Colour colourBefore = textured::FaceColour(screen, client);
  // The light sinks at the frame rate, so the tilt passes its deepest within
  // about a second at 1000 frames a second and evens out again as the light
  // falls far below. Short presses of half a unit each look at every stage
  // with the light standing still.
  double tilt = 1;  // top-to-bottom ratio against the one before
  for (int i = 0; i < 60 && tilt > 0.8; ++i) {
    ASSERT_TRUE(e2e::SinkLight(window, 0.5));
    ASSERT_TRUE(e2e::Screenshot(&screen));
    const textured::Bands now = textured::FaceBands(screen, client);
    tilt = (now.top / now.bottom) / (before.top / before.bottom);
  }
  EXPECT_LE(tilt, 0.8);
  ExpectSameChroma(Face(client), colourBefore);

  // The window manager's close button (Alt+F4 asks the same) ends the program.
  ASSERT_TRUE(e2e::Press(window, "alt+F4"));
  EXPECT_EQ(ExitStatus(), 0);
}

TEST_F(TexturedRun, WithoutDataTheWarningComesThenTheGreyCube) {
  withData_ = false;
  Launch();
  ASSERT_TRUE(e2e::AnswerBox("Start FullScreen?", "Escape", 20, &process_));
  ASSERT_TRUE(e2e::AnswerBox("Warning", "Return", 20, &process_));  // "Texture Loading Failed."
  const e2e::WindowId window = Drawing(e2e::WaitForMainWindow(20, &process_));
  ASSERT_NE(window, 0u);
  Geometry client;
  ASSERT_TRUE(Client(window, &client));
  const Colour face = Face(client);
  EXPECT_GT(face[0], 60);
  EXPECT_NEAR(face[1], face[0], 4);
  EXPECT_NEAR(face[2], face[0], 4);
  ASSERT_TRUE(e2e::Press(window, "Escape"));
  EXPECT_EQ(ExitStatus(), 0);
}

// This screen has no 640 x 480 mode: the program offers a window instead.
TEST_F(TexturedRun, RefusedFullscreenYesGoesOnInATexturedWindow) {
  Launch();
  ASSERT_TRUE(e2e::AnswerBox("Start FullScreen?", "Return", 20, &process_));  // Yes
  ASSERT_TRUE(e2e::AnswerBox("Varn GL", "Return", 20, &process_));            // Yes, a window
  const e2e::WindowId window = Drawing(e2e::WaitForMainWindow(20, &process_));
  ASSERT_NE(window, 0u);
  Geometry client;
  ASSERT_TRUE(Client(window, &client));
  EXPECT_FALSE(e2e::NetWmFullscreen(window));
  const Colour face = Face(client);
  EXPECT_EQ(textured::NearestSlot(pictures_, face, textured::LightShare(face, pictures_.mean[0])), 0);
  ExpectSameChroma(face, pictures_.mean[0]);
  ASSERT_TRUE(e2e::Press(window, "Escape"));
  EXPECT_EQ(ExitStatus(), 0);
}

TEST_F(TexturedRun, RefusedFullscreenNoEndsTheProgram) {
  Launch();
  ASSERT_TRUE(e2e::AnswerBox("Start FullScreen?", "Return", 20, &process_));
  ASSERT_TRUE(e2e::AnswerBox("Varn GL", "Escape", 20, &process_));  // No
  ASSERT_TRUE(e2e::AnswerBox("ERROR", "Return", 20, &process_));    // "Program Will Now Close."
  EXPECT_EQ(ExitStatus(), 0);
  EXPECT_TRUE(e2e::FindWindows(e2e::kMainWindowName).empty());
}

// Installed to a prefix of its own, the program started as the desktop entry
// starts it finds its pictures, whatever the caller's directory.
TEST_F(TexturedRun, TheInstalledProgramStartsFromItsDesktopEntry) {
  const std::string prefix = workDir_ + "/prefix";
  const char* built = std::getenv("VARNGL_BINARY_DIR");
  ASSERT_NE(built, nullptr);
  ASSERT_EQ(std::system((std::string(CMAKE_COMMAND) + " --install '" + built + "' --prefix '" + prefix +
                         "' >/dev/null").c_str()),
            0);
  std::ifstream entry(prefix + "/share/applications/varngl.desktop");
  std::string line, exec;
  while (std::getline(entry, line))
    if (line.rfind("Exec=", 0) == 0) exec = line.substr(5);
  ASSERT_FALSE(exec.empty());
  // The entry's command line, as a launcher would run it (its quoting is the shell's).
  const std::string launcher = workDir_ + "/launch.sh";
  std::ofstream(launcher) << "#!/bin/sh\nexec " << exec << "\n";
  ASSERT_EQ(std::system(("chmod +x '" + launcher + "'").c_str()), 0);

  withData_ = false;
  Launch(launcher);
  const e2e::WindowId window = StartWith("Escape");
  ASSERT_NE(window, 0u);
  EXPECT_EQ(e2e::FindTitled("Warning"), 0u);
  Geometry client;
  ASSERT_TRUE(Client(window, &client));
  const Colour face = Face(client);
  ExpectSameChroma(face, pictures_.mean[0]);
  ASSERT_TRUE(e2e::Press(window, "Escape"));
  EXPECT_EQ(ExitStatus(), 0);
}

}  // namespace
