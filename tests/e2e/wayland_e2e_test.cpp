// The built program on a Wayland desktop, through the compositor's XWayland
// (tests/wayland_run.sh): one CTest test for each of kwin, mutter (headless,
// and nested in an X server, where its output can be seen), sway and weston,
// all from this source, the compositor's ways in the table below.
// Driven as a user would through XWayland (XTEST keys, signals); what it
// shows is read from screenshots, the output's mode from wayland-info.
#include <gtest/gtest.h>
#include <signal.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "program_run.h"
#include "program_texts.h"

namespace {

using namespace e2e;

// Where a compositor shows a window's title bar.
enum class Caption {
  FrameExtents,  // it frames the window and says so in _NET_FRAME_EXTENTS
  FrameWindow,   // it frames the window, a taller margin above, and says nothing
  SwayTitleBar,  // sway draws it itself, beside XWayland: its tree tells
};

struct Compositor {
  const char* name;
  bool emulatesModes;  // fullscreen is the program's 640 x 480 mode, scaled; else the output's size
  bool tiles;          // a window gets its tile's size, not its own
  Caption caption;
};

const Compositor kCompositors[] = {
    {"kwin", false, false, Caption::FrameExtents},
    {"mutter", true, false, Caption::FrameExtents},
    {"mutter-nested", true, false, Caption::FrameExtents},
    {"sway", false, true, Caption::SwayTitleBar},
    {"weston", false, false, Caption::FrameWindow},
};

// A look at the screen may come before the compositor shows the program's
// newest frames (grim reads sway's output), or before a box is gone.
const double kSettle = 3;

const Compositor* Current() {
  const char* name = std::getenv("VARNGL_COMPOSITOR");
  for (const Compositor& c : kCompositors)
    if (name != nullptr && std::strcmp(c.name, name) == 0) return &c;
  return nullptr;
}

// The output's current mode as the compositor has it, and XWayland's screen
// size as X clients see it.
std::string OutputMode() {
  return xs::Shell("wayland-info 2>/dev/null | grep -B1 'flags: current' | grep width") + "X screen " +
         xs::Shell("xrandr 2>/dev/null | sed -n 's/.*\\(current [0-9]* x [0-9]*\\).*/\\1/p'");
}

::testing::AssertionResult HasCaption(const Compositor& compositor, WindowId window) {
  Geometry client;
  if (!xs::GetGeometry(window, &client)) return ::testing::AssertionFailure() << "no geometry";
  switch (compositor.caption) {
    case Caption::FrameExtents: {
      xs::Extents frame;
      if (!xs::FrameExtents(window, &frame)) return ::testing::AssertionFailure() << "no _NET_FRAME_EXTENTS";
      if (frame.top > frame.bottom) return ::testing::AssertionSuccess();
      return ::testing::AssertionFailure() << "frame extents top " << frame.top << ", bottom " << frame.bottom;
    }
    case Caption::FrameWindow: {
      const std::string tree = xs::Shell("xwininfo -children -id " + xs::HexId(window) + " 2>/dev/null");
      const size_t at = tree.find("Parent window id: ");
      Geometry frame;
      if (at == std::string::npos || !xs::GetGeometry(std::stoul(tree.substr(at + 18), nullptr, 16), &frame)) {
        return ::testing::AssertionFailure() << "no frame window";
      }
      const int above = client.y - frame.y;
      const int below = frame.y + frame.height - client.y - client.height;
      if (above > below) return ::testing::AssertionSuccess();
      return ::testing::AssertionFailure() << "frame " << above << " above the client, " << below << " below";
    }
    case Caption::SwayTitleBar: {
      // In a node the keys come in this order: "border", ..., "deco_rect": {...
      // "height": n }, ..., "name", "window".
      const std::string tree = xs::Shell("swaymsg -t get_tree 2>/dev/null");
      const size_t node = tree.find("\"window\": " + std::to_string(window) + ",");
      const size_t border = tree.rfind("\"border\": ", node);
      const size_t deco = tree.rfind("\"deco_rect\"", node);
      const size_t name = tree.rfind("\"name\": ", node);
      if (node == std::string::npos || border == std::string::npos || deco == std::string::npos ||
          name == std::string::npos) {
        return ::testing::AssertionFailure() << "the window is not in sway's tree";
      }
      int height = 0;
      const size_t heightAt = tree.find("\"height\": ", deco);
      if (heightAt != std::string::npos) height = std::atoi(tree.c_str() + heightAt + 10);
      const std::string title = "\"name\": \"" + xs::WindowName(window) + "\"";
      if (tree.compare(border, 18, "\"border\": \"normal\"") == 0 && height > 0 &&
          tree.compare(name, title.size(), title) == 0) {
        return ::testing::AssertionSuccess();
      }
      return ::testing::AssertionFailure() << "sway's node: " << tree.substr(border, node - border);
    }
  }
  return ::testing::AssertionFailure();
}

class WaylandRun : public ProgramRunBase {
 protected:
  explicit WaylandRun(Data data = Data::With) : ProgramRunBase(data) {}
  void SetUp() override {
    compositor_ = Current();
    ASSERT_NE(compositor_, nullptr) << "VARNGL_COMPOSITOR names none of the compositors known here";
    ProgramRunBase::SetUp();
    mode_ = OutputMode();
    ASSERT_NE(mode_.find("width"), std::string::npos) << "wayland-info shows no output mode";
    ASSERT_TRUE(xs::ScreenSize(&output_.width, &output_.height));
  }

  // Windowed: framed, titled with the frame rate, the picture filling the
  // client, which is the program's 640 x 480 unless the compositor tiles.
  void ExpectWindowed(WindowId window) {
    EXPECT_FALSE(xs::NetWmFullscreen(window));
    EXPECT_TRUE(HasCaption(*compositor_, window));
    Geometry client;
    ASSERT_TRUE(xs::GetGeometry(window, &client));
    if (!compositor_->tiles) {
      EXPECT_EQ(client.width, 640);
      EXPECT_EQ(client.height, 480);
    }
    ExpectCubeCentred(client, nullptr, nullptr, kSettle);
  }

  // Fullscreen: the window covers the output at the size the compositor
  // gives, and the picture fills it: the cube in its middle, not in the
  // corner of a 640 x 480 view.
  void ExpectFullscreen(WindowId window) {
    EXPECT_TRUE(xs::NetWmFullscreen(window));
    Geometry g;
    ASSERT_TRUE(xs::GetGeometry(window, &g));
    const Geometry expected = compositor_->emulatesModes ? kFullScreen : output_;
    EXPECT_EQ(g.x, 0);
    EXPECT_EQ(g.y, 0);
    EXPECT_EQ(g.width, expected.width);
    EXPECT_EQ(g.height, expected.height);
    xs::Bounds cube;
    ExpectCubeCentred(g, &cube, nullptr, kSettle);
    EXPECT_EQ(OutputMode(), mode_);
    if (compositor_->emulatesModes) ExpectScaledUpOnTheOutput(window, g, cube);
  }

  // An emulated mode as the user sees it: the 640 x 480 picture scaled up to
  // the whole output, the cube in its middle and as many times larger.
  // Headless mutter lets no other program read its output, so there the
  // X window's picture is all a test can see; the nested one shows its
  // output in an X server of its own (VARNGL_OUTPUT_SCREENSHOT).
  void ExpectScaledUpOnTheOutput(WindowId window, const Geometry& view, const xs::Bounds& cube) {
    const char* command = std::getenv("VARNGL_OUTPUT_SCREENSHOT");
    if (command == nullptr || command[0] == 0) return;
    // The pointer over the program's window, which hides it: the
    // compositor draws it into its output elsewhere.
    ASSERT_TRUE(xs::Succeeds("xdotool mousemove --window " + std::to_string(window) + " " +
                             std::to_string(view.width / 2) + " " + std::to_string(view.height / 2)));
    const double scale = static_cast<double>(output_.width) / view.width;
    EXPECT_DOUBLE_EQ(static_cast<double>(output_.height) / view.height, scale) << "the same scale both ways";
    const double width = (cube.right - cube.left + 1) * scale, height = (cube.bottom - cube.top + 1) * scale;
    // Drawn in software, a nested output on a busy machine may show the new
    // window seconds after XWayland has it (once more than 10 s, with the
    // suite on 2 cores).
    const double kOutputSettle = 30;
    Picture shot;
    xs::Bounds seen;
    bool lit = false;
    for (double waited = 0;; waited += 0.2) {
      lit = xs::ParsePpm(xs::Shell(std::string(command) + " 2>/dev/null"), &shot) && shot.width == output_.width &&
            shot.height == output_.height && xs::LitBounds(shot, output_, &seen);
      if ((lit && std::abs(seen.right - seen.left + 1 - width) <= 4) || waited >= kOutputSettle) break;
      xs::SleepSeconds(0.2);
    }
    ASSERT_TRUE(lit) << "no picture of the " << output_.width << " x " << output_.height << " output, or a black one";
    EXPECT_NEAR((seen.left + seen.right) / 2.0, (output_.width - 1) / 2.0, 3) << "centred on the output";
    EXPECT_NEAR((seen.top + seen.bottom) / 2.0, (output_.height - 1) / 2.0, 3);
    EXPECT_NEAR(seen.right - seen.left + 1, width, 4) << "scaled up " << scale << " times";
    EXPECT_NEAR(seen.bottom - seen.top + 1, height, 4);
  }

  // The end of a run: the status, the output's mode as before, not a word.
  void ExpectEnd(int status) {
    EXPECT_EQ(ExitStatus(), status);
    EXPECT_EQ(OutputMode(), mode_);
    EXPECT_EQ(xs::ReadLog(process_), "");
  }

  const Compositor* compositor_ = nullptr;
  std::string mode_;
  Geometry output_;
};

// No: a window; F1 to fullscreen and back; the keys (after the toggles,
// which look for the unturned cube); Escape.
TEST_F(WaylandRun, NoGivesAFramedWindowF1GoesFullscreenAndBackAndTheKeysAct) {
  WindowId window = StartWith("Escape");
  ASSERT_NE(window, 0u);
  EXPECT_NE(xs::WaitForName(window, "^FPS: [0-9]+$", 5).find("FPS: "), std::string::npos);
  ExpectWindowed(window);
  window = Toggle(window);
  ASSERT_NE(window, 0u);
  ExpectFullscreen(window);
  window = Toggle(window);
  ASSERT_NE(window, 0u);
  ExpectWindowed(window);

  Geometry client;
  ASSERT_TRUE(xs::GetGeometry(window, &client));
  const double share = CloudsShare(Face(client));
  ExpectSlot(Face(client), 0, share);
  ASSERT_TRUE(xs::Press(window, "Right")) << xs::LastFailure();
  ExpectSlot(FaceShowing(client, 1, share), 1, share);
  ExpectSpinsAndStops(window, client, "Up", "Down");

  ASSERT_TRUE(xs::Press(window, "Escape")) << xs::LastFailure();
  ExpectEnd(0);
}

class WaylandRunWithoutData : public WaylandRun {
 protected:
  WaylandRunWithoutData() : WaylandRun(Data::Without) {}
};

// Yes, and the texture warning: fullscreen, the grey cube filling it;
// SIGTERM. (No keys after the box: weston, now and then, leaves a fullscreen
// window without the focus when a box has gone, whoever's transient it was,
// until the user clicks the window.)
TEST_F(WaylandRunWithoutData, YesGoesFullscreenAndSigtermEndsIt) {
  const WindowId window = StartWith("Return");
  ASSERT_NE(window, 0u);
  ExpectFullscreen(window);
  ASSERT_EQ(kill(process_.pid, SIGTERM), 0);
  ExpectEnd(0);
}

// The other ways to end a fullscreen run. A user's SDL_VIDEODRIVER=wayland
// changes nothing: the program is all on XWayland, boxes and window.
struct StopCase {
  const char* name;
  int signal;
  int status;
  std::vector<std::string> environment;
};

void PrintTo(const StopCase& c, std::ostream* out) { *out << c.name; }

class WaylandStop : public WaylandRun, public ::testing::WithParamInterface<StopCase> {};

TEST_P(WaylandStop, ASignalInFullscreenEndsTheProgramAsOnX11) {
  const StopCase& c = GetParam();
  Launch("", c.environment);
  const WindowId window = StartWith("Return");
  ASSERT_NE(window, 0u);
  EXPECT_TRUE(xs::NetWmFullscreen(window));
  ASSERT_EQ(kill(process_.pid, c.signal), 0);
  ExpectEnd(c.status);
}

INSTANTIATE_TEST_SUITE_P(Signals, WaylandStop,
                         ::testing::Values(StopCase{"Interrupt", SIGINT, 0, {"SDL_VIDEODRIVER=wayland"}},
                                           StopCase{"Kill", SIGKILL, 128 + SIGKILL, {}}),
                         [](const ::testing::TestParamInfo<StopCase>& info) { return info.param.name; });

// A Wayland session without XWayland: the program says first what it needs,
// then tells its boxes on standard error and ends as a failed start; no
// library says a word.
TEST(WaylandWithoutX, TheProgramSaysItNeedsAnXDisplayAndEnds) {
  ASSERT_NE(std::getenv("WAYLAND_DISPLAY"), nullptr);
  ExpectEndsSaying({"DISPLAY", "XAUTHORITY"}, texts::NoDisplayOutput(texts::kNoDisplay));
}

}  // namespace
