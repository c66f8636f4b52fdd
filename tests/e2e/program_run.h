// One run of the built varngl for an end-to-end test, in a working folder of
// its own that holds a copy of the built Data/ or none: the same behaviours
// are checked both ways, with the pictures and with the grey cube.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cube_view.h"
#include "x_session.h"

namespace e2e {

using xs::Geometry;
using xs::Picture;
using xs::WindowId;
using view::Colour;

// The program's window: its title at creation, or the frame rate.
extern const char kMainWindowName[];
// The build tree's varngl.
std::string VarnglPath();
WindowId WaitForMainWindow(double seconds, xs::Process* process = nullptr);
// Holds the left button down in the window long enough for the program's
// light, which sinks 0.01 a frame while it is held, to sink by about `units`
// at the frame rate the title shows.
bool SinkLight(WindowId window, double units);

// The program's fullscreen screen, 640 x 480 at (0, 0).
extern const Geometry kFullScreen;
// The window is the fullscreen one: the whole 640 x 480 screen, marked
// fullscreen for the window manager.
::testing::AssertionResult CoversTheScreen(WindowId window);
// In a screenshot taken now, the lit cube lies centred in `area`, within 2
// pixels; its bounds and the screenshot go to *cube and *screen when asked for.
// With `seconds`, screenshots are taken until one shows it so, for a
// compositor that shows a change a moment after the program has made it.
void ExpectCubeCentred(const Geometry& area, xs::Bounds* cube = nullptr, Picture* screen = nullptr,
                       double seconds = 0);

// `faster` sets the standing cube spinning in `client`, one press of
// `slower` stops it again.
void ExpectSpinsAndStops(WindowId window, const Geometry& client, const char* faster, const char* slower);

// ---- after a failure
// The folder of the build tree for what the running test leaves when it
// fails: test-output/<suite>.<case>, with ".<compositor>" after it under a
// Wayland compositor (the '/' of parameterised names as '_').
std::string FailureFolder();
// Removes the folder a failure of the running test left on an earlier run.
void ForgetFailure();
// Fills FailureFolder() for the failing test: its last screenshots
// (shot-1.png the oldest), the screen now (screen-at-failure.png), the
// windows on it (windows.txt), the program's output `log` (varngl.log) and
// the compositor's log under a compositor (compositor.log); without
// `screen`, the program's output alone. Adds a failure that names the folder.
void KeepFailure(const std::string& log, bool screen = true);

// Starts the built program in an empty folder, its environment changed as
// xs::Start takes it, where it has no display: it must end by itself within
// 30 s with status 1, a failed start, having written exactly `output` (it
// is killed if it does not end).
void ExpectEndsSaying(const std::vector<std::string>& environment, const std::string& output);

enum class Data { With, Without };

class ProgramRunBase : public ::testing::Test {
 protected:
  explicit ProgramRunBase(Data data) : data_(data) {}
  void SetUp() override;
  void TearDown() override;

  bool WithData() const { return data_ == Data::With; }
  // Starts the program (`program`, or a copy of the built one away from the
  // build's Data/) in the working folder, its environment changed as
  // xs::Start takes it.
  void Launch(const std::string& program = "", const std::vector<std::string>& environment = {});
  // Answers the start question with `key` ("Return" Yes, "Escape" No) and,
  // without Data/, the texture warning; the window, once it draws.
  WindowId StartWith(const char* key);
  // Answers the texture warning when there is no Data/.
  void AnswerTextureWarning();
  // Waits for the first frame (it sets the title to the frame rate) and a little more.
  WindowId Drawing(WindowId window);
  // F1: the window goes and one in the other mode comes; the new one, drawing.
  WindowId Toggle(WindowId window);
  // The client area; false unless it is 640 x 480.
  bool Client(WindowId window, Geometry* client);
  // The face colour now, after giving the program a moment to draw.
  Colour Face(const Geometry& client);
  // The face colour once it shows `slot`'s picture lit by `share` (the grey
  // cube without Data/), or the last one seen when it does not soon.
  Colour FaceShowing(const Geometry& client, int slot, double share);
  // The light's share on the clouds, the picture a start shows (1 without Data/).
  double CloudsShare(const Colour& face) const;
  // The face shows `slot`'s picture lit by `share`, or, without Data/, the grey cube.
  void ExpectSlot(const Colour& face, int slot, double share) const;
  // Ends the run; its exit status, -1 if it did not end.
  int ExitStatus();

  Data data_;
  view::PictureSet pictures_;
  std::string workDir_;
  xs::Process process_;
};

// The same test with Data/ and without.
class ProgramRun : public ProgramRunBase, public ::testing::WithParamInterface<Data> {
 protected:
  ProgramRun() : ProgramRunBase(GetParam()) {}
};

std::string DataName(const ::testing::TestParamInfo<Data>& info);

}  // namespace e2e

#define VARNGL_BOTH_WAYS(suite) \
  INSTANTIATE_TEST_SUITE_P(Data, suite, ::testing::Values(e2e::Data::With, e2e::Data::Without), e2e::DataName)
