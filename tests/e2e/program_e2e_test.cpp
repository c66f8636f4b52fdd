// The built program under a window manager on a 1024 x 768 x 24 screen (no
// 640 x 480 mode), as a user runs it: questions answered by key presses,
// keys and the mouse through xdotool, the window and its title read from the
// X server, what the cube shows read from screenshots. Every behaviour runs
// with the shipped pictures in Data/ and without Data/ (the grey cube).
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "program_run.h"
#include "program_texts.h"
#include "test_tree.h"

namespace {

using namespace e2e;

constexpr const char* kFpsAboveZero = "^FPS: [1-9][0-9]*$";

TEST_P(ProgramRun, AWindowShowsTheCubeAndEscapeQuits) {
  const WindowId window = StartWith("Escape");  // No: a window
  ASSERT_NE(window, 0u);
  // The first frame shows "FPS: 0"; the rate measured follows a second later.
  EXPECT_TRUE(std::regex_match(xs::WaitForName(window, kFpsAboveZero, 2.0), std::regex(kFpsAboveZero)));
  EXPECT_EQ(xs::FindTitled(texts::kTexturesFailed.caption), 0u);
  Geometry client;
  ASSERT_TRUE(Client(window, &client));
  EXPECT_FALSE(xs::NetWmFullscreen(window));
  // The icon its class names (IDI_WINLOGO), for the window manager's title
  // bar and task switcher: xprop draws it, or lists its size and pixels.
  const std::string icon = xs::Shell("xprop -id " + xs::HexId(window) + " _NET_WM_ICON");
  EXPECT_TRUE(icon.find("Icon (32 x 32)") != std::string::npos || icon.find("= 32, 32,") != std::string::npos)
      << icon;

  // The unturned cube shows its front face, centred, about 166 pixels wide,
  // on black.
  Picture screen;
  xs::Bounds cube;
  ASSERT_NO_FATAL_FAILURE(ExpectCubeCentred(client, &cube, &screen));
  EXPECT_NEAR(cube.right - cube.left + 1, 166, 4);
  const uint8_t* corner = screen.At(client.x + 2, client.y + 2);
  EXPECT_LT(corner[0] + corner[1] + corner[2], 16);

  // Slot 0: the clouds, dimmed by the light by a plausible share; or grey.
  const Colour face = view::FaceColour(screen, client);
  const double share = CloudsShare(face);
  if (WithData()) {
    EXPECT_GT(share, 0.4);
    EXPECT_LT(share, 0.75);
  }
  ExpectSlot(face, 0, share);

  ASSERT_TRUE(xs::Press(window, "Escape")) << xs::LastFailure();
  EXPECT_EQ(ExitStatus(), 0);
}

TEST_P(ProgramRun, TheArrowsStepThePictureAndTheSpeed) {
  const WindowId window = StartWith("Escape");
  ASSERT_NE(window, 0u);
  Geometry client;
  ASSERT_TRUE(Client(window, &client));
  const double share = CloudsShare(Face(client));

  const struct {
    const char* key;
    int slots[6];
  } steps[] = {{"Right", {1, 2, 3, 4, 5, 0}}, {"Left", {5, 4, 3, 2, 1, 0}}};
  for (const auto& step : steps) {
    for (int slot : step.slots) {
      SCOPED_TRACE(std::string(step.key) + " to slot " + std::to_string(slot));
      ASSERT_TRUE(xs::Press(window, step.key)) << xs::LastFailure();
      ExpectSlot(FaceShowing(client, slot, share), slot, share);
    }
  }

  // At speed 0 the cube stands still; Up turns it, Down stops it again.
  EXPECT_EQ(xs::MostChanged(client, 2), 0) << "still";
  ASSERT_TRUE(xs::Press(window, "Up")) << xs::LastFailure();
  EXPECT_GT(xs::MostChanged(client, 4), 1000) << "spinning";
  ASSERT_TRUE(xs::Press(window, "Down")) << xs::LastFailure();
  EXPECT_EQ(xs::MostChanged(client, 2), 0) << "still";

  if (WithData()) {
    // The picture for the README: the cube stopped at whatever angle it reached.
    Picture screen;
    ASSERT_TRUE(xs::Screenshot(&screen)) << xs::LastFailure();
    std::string error;
    EXPECT_TRUE(view::SavePng(screen, client, tree::BinaryDir() + "/screenshot-textured.png", &error)) << error;
  }
  ASSERT_TRUE(xs::Press(window, "Escape")) << xs::LastFailure();
  EXPECT_EQ(ExitStatus(), 0);
}

TEST_P(ProgramRun, TheLeftButtonLowersTheLightAndTheCloseButtonQuits) {
  const WindowId window = StartWith("Escape");
  ASSERT_NE(window, 0u);
  Geometry client;
  ASSERT_TRUE(Client(window, &client));
  ASSERT_EQ(xs::MostChanged(client, 2), 0) << "still";

  // The light starts above the cube and sinks while the button is held, by
  // a step a frame: held long enough, it lights the bottom of the face more
  // than the top, and the picture stays the same. The tilt passes its
  // deepest within about a second at 1000 frames a second and evens out
  // again as the light falls far below, so short presses of half a unit
  // each look at every stage with the light standing still.
  Picture screen;
  ASSERT_TRUE(xs::Screenshot(&screen)) << xs::LastFailure();
  const view::Bands before = view::FaceBands(screen, client);
  const Colour colourBefore = view::FaceColour(screen, client);
  ASSERT_GT(before.top, before.bottom);
  double tilt = 1;  // top-to-bottom ratio against the one before
  for (int i = 0; i < 60 && tilt > 0.8; ++i) {
    ASSERT_TRUE(SinkLight(window, 0.5));
    ASSERT_TRUE(xs::Screenshot(&screen)) << xs::LastFailure();
    const view::Bands now = view::FaceBands(screen, client);
    tilt = (now.top / now.bottom) / (before.top / before.bottom);
  }
  EXPECT_LE(tilt, 0.8);
  const Colour a = view::Chroma(Face(client)), b = view::Chroma(colourBefore);
  for (int c = 0; c < 3; ++c) EXPECT_NEAR(a[c], b[c], 0.03) << "channel " << c;

  // The window manager's close button (Alt+F4 asks the same) ends the program.
  ASSERT_TRUE(xs::Press(window, "alt+F4")) << xs::LastFailure();
  EXPECT_EQ(ExitStatus(), 0);
}

// This screen has no 640 x 480 mode: the program offers a window instead.
TEST_P(ProgramRun, RefusedFullscreenAnsweredYesGoesOnInAWindow) {
  Launch();
  ASSERT_TRUE(xs::AnswerBox(texts::kStartQuestion.caption, "Return", 20, &process_));  // Yes
  ASSERT_TRUE(xs::AnswerBox(texts::kModeRefused.caption, "Return", 20, &process_));    // Yes, a window
  AnswerTextureWarning();
  const WindowId window = Drawing(WaitForMainWindow(20, &process_));
  ASSERT_NE(window, 0u);
  Geometry client;
  ASSERT_TRUE(Client(window, &client));
  EXPECT_FALSE(xs::NetWmFullscreen(window));
  const Colour face = Face(client);
  ExpectSlot(face, 0, CloudsShare(face));
  ASSERT_TRUE(xs::Press(window, "Escape")) << xs::LastFailure();
  EXPECT_EQ(ExitStatus(), 0);
}

TEST_P(ProgramRun, RefusedFullscreenAnsweredNoEnds) {
  Launch();
  ASSERT_TRUE(xs::AnswerBox(texts::kStartQuestion.caption, "Return", 20, &process_));
  ASSERT_TRUE(xs::AnswerBox(texts::kModeRefused.caption, "Escape", 20, &process_));  // No
  ASSERT_TRUE(xs::AnswerBox(texts::kWillClose.caption, "Return", 20, &process_));
  EXPECT_EQ(ExitStatus(), 1);  // a failed start, not a quit
  EXPECT_TRUE(xs::FindWindows(kMainWindowName).empty());
}

VARNGL_BOTH_WAYS(ProgramRun);

// A start box that another client takes away (killed, as xkill does, or its
// window closed) counts as a box that could not be shown: its answer, 0,
// leaves fullscreen asked for, this screen refuses it, and the program goes
// on through its own questions. Nothing asks the start question again (SDL's
// fallback through zenity), and no X error is reported.
class LostStartBox : public ProgramRunBase, public ::testing::WithParamInterface<const char*> {
 protected:
  LostStartBox() : ProgramRunBase(Data::With) {}
};

TEST_P(LostStartBox, CountsAsABoxThatCouldNotBeShown) {
  Launch();
  const WindowId box = xs::WaitForTitled(texts::kStartQuestion.caption, 20, &process_);
  ASSERT_NE(box, 0u);
  ASSERT_EQ(std::system(("xdotool " + std::string(GetParam()) + " " + std::to_string(box)).c_str()), 0);
  ASSERT_TRUE(xs::AnswerBox(texts::kModeRefused.caption, "Return", 20, &process_));  // Yes, a window
  const WindowId window = Drawing(WaitForMainWindow(20, &process_));
  ASSERT_NE(window, 0u);
  EXPECT_EQ(xs::FindTitled(texts::kStartQuestion.caption), 0u) << "asked again";
  ASSERT_TRUE(xs::Press(window, "Escape")) << xs::LastFailure();
  EXPECT_EQ(ExitStatus(), 0);
  const std::string log = xs::ReadLog(process_);
  EXPECT_EQ(log.find("X connection"), std::string::npos) << log;
  EXPECT_EQ(log.find("X Error"), std::string::npos) << log;
}

INSTANTIATE_TEST_SUITE_P(Ways, LostStartBox, ::testing::Values("windowkill", "windowclose"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

// F1 from a window on this screen cannot reopen in fullscreen: answered No,
// the refusal closes the program as a failure, the old window already gone.
class FailedReopen : public ProgramRunBase {
 protected:
  FailedReopen() : ProgramRunBase(Data::With) {}
};

TEST_F(FailedReopen, EndsWithStatusOne) {
  const WindowId window = StartWith("Escape");
  ASSERT_NE(window, 0u);
  ASSERT_TRUE(xs::Press(window, "F1"));
  ASSERT_TRUE(xs::AnswerBox(texts::kModeRefused.caption, "Escape", 20, &process_));  // No
  ASSERT_TRUE(xs::AnswerBox(texts::kWillClose.caption, "Return", 20, &process_));
  EXPECT_EQ(ExitStatus(), 1);
  EXPECT_TRUE(xs::FindWindows(kMainWindowName).empty());
}

// Installed to a prefix of its own, the program started as the desktop entry
// starts it finds its pictures, whatever the caller's folder.
class InstalledRun : public ProgramRunBase {
 protected:
  InstalledRun() : ProgramRunBase(Data::Without) {}
};

TEST_F(InstalledRun, TheInstalledProgramStartsFromItsDesktopEntry) {
  const std::string prefix = workDir_ + "/prefix";
  ASSERT_EQ(std::system((std::string(CMAKE_COMMAND) + " --install '" + tree::BinaryDir() + "' --prefix '" + prefix +
                         "' >/dev/null").c_str()),
            0);
  // The pictures of the build's pictures folder are installed beside the painted ones.
  const std::string own = xs::Shell("cd '" VARNGL_PICTURES_DIR "' && ls *.bmp *.BMP 2>/dev/null");
  std::istringstream names(own);
  for (std::string name; std::getline(names, name);) {
    EXPECT_TRUE(xs::Succeeds("cmp -s '" VARNGL_PICTURES_DIR "/" + name + "' '" + prefix + "/share/varngl/Data/" + name +
                             "'"))
        << name << " is not installed";
  }
  std::ifstream entry(prefix + "/share/applications/varngl.desktop");
  std::string line, exec;
  while (std::getline(entry, line))
    if (line.rfind("Exec=", 0) == 0) exec = line.substr(5);
  ASSERT_FALSE(exec.empty());
  // The entry's command line, as a launcher would run it (its quoting is the shell's).
  const std::string launcher = workDir_ + "/launch.sh";
  std::ofstream(launcher) << "#!/bin/sh\nexec " << exec << "\n";
  ASSERT_EQ(std::system(("chmod +x '" + launcher + "'").c_str()), 0);

  Launch(launcher);
  ASSERT_TRUE(xs::AnswerBox(texts::kStartQuestion.caption, "Escape", 20, &process_));
  const WindowId window = Drawing(WaitForMainWindow(20, &process_));
  ASSERT_NE(window, 0u);
  EXPECT_EQ(xs::FindTitled(texts::kTexturesFailed.caption), 0u);
  Geometry client;
  ASSERT_TRUE(Client(window, &client));
  const Colour face = Face(client);
  EXPECT_EQ(view::NearestSlot(pictures_, face, view::LightShare(face, pictures_.mean[0])), 0);
  ASSERT_TRUE(xs::Press(window, "Escape")) << xs::LastFailure();
  EXPECT_EQ(ExitStatus(), 0);
}

}  // namespace
