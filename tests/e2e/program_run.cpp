#include "program_run.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <utility>

#include "program_texts.h"
#include "test_tree.h"

namespace e2e {

const char kMainWindowName[] = "^(Varn's OpenGL Framework|FPS: [0-9]+)$";

std::string VarnglPath() {
  return tree::BinaryDir() + "/varngl";
}

const Geometry kFullScreen = {0, 0, 640, 480};

::testing::AssertionResult CoversTheScreen(WindowId window) {
  Geometry g;
  if (!xs::GetGeometry(window, &g)) return ::testing::AssertionFailure() << "no geometry for the window";
  const bool fullscreen = xs::NetWmFullscreen(window);
  if (g.x == 0 && g.y == 0 && g.width == 640 && g.height == 480 && fullscreen) {
    return ::testing::AssertionSuccess() << "the window covers the 640 x 480 screen";
  }
  return ::testing::AssertionFailure() << "the window is " << g.width << " x " << g.height << " at " << g.x << ","
                                       << g.y << (fullscreen ? ", fullscreen" : ", not fullscreen");
}

void ExpectCubeCentred(const Geometry& area, xs::Bounds* cube, Picture* screen, double seconds) {
  const double x = area.x + (area.width - 1) / 2.0, y = area.y + (area.height - 1) / 2.0;
  Picture shot;
  xs::Bounds found;
  bool lit = false;
  for (double waited = 0;; waited += 0.2) {
    ASSERT_TRUE(xs::Screenshot(&shot));
    lit = xs::LitBounds(shot, area, &found);
    const bool centred = lit && std::abs((found.left + found.right) / 2.0 - x) <= 2.0 &&
                         std::abs((found.top + found.bottom) / 2.0 - y) <= 2.0;
    if (centred || waited >= seconds) break;
    xs::SleepSeconds(0.2);
  }
  ASSERT_TRUE(lit);
  EXPECT_NEAR((found.left + found.right) / 2.0, x, 2.0);
  EXPECT_NEAR((found.top + found.bottom) / 2.0, y, 2.0);
  if (cube != nullptr) *cube = found;
  if (screen != nullptr) *screen = std::move(shot);
}

void ExpectSpinsAndStops(WindowId window, const Geometry& client, const char* faster, const char* slower) {
  ASSERT_TRUE(xs::Press(window, faster));
  EXPECT_GT(xs::MostChanged(client, 4), 1000) << "spinning";
  ASSERT_TRUE(xs::Press(window, slower));
  EXPECT_EQ(xs::MostChanged(client, 2), 0) << "still";
}

WindowId WaitForMainWindow(double seconds, xs::Process* process) {
  return xs::WaitForWindow(kMainWindowName, seconds, process);
}

bool SinkLight(WindowId window, double units) {
  double fps = 0;
  std::sscanf(xs::WindowName(window).c_str(), "FPS: %lf", &fps);
  // Held for at least a few frames even on a slow run; a press and release
  // within one pass of the message loop would do nothing.
  const double seconds = fps > 0 ? std::clamp(units / (0.01 * fps), 0.03, 1.0) : 0.05;
  return xs::Succeeds("xdotool mousemove --window " + std::to_string(window) + " 600 40 mousedown 1 sleep " +
                      std::to_string(seconds) + " mouseup 1");
}

std::string DataName(const ::testing::TestParamInfo<Data>& info) {
  return info.param == Data::With ? "WithData" : "WithoutData";
}

void ProgramRunBase::SetUp() {
  pictures_ = view::LoadShippedPictures();
  ASSERT_TRUE(pictures_.loaded) << "the built Data/ is needed: " << view::BuiltData();
  workDir_ = xs::MakeWorkDir();
  ASSERT_FALSE(workDir_.empty());
}

void ProgramRunBase::TearDown() {
  if (HasFailure()) {
    std::cerr << "windows at the end:\n"
              << xs::Shell("xwininfo -root -tree 2>/dev/null | grep '\"' | grep -v 'has no name'") << "\n";
  }
  xs::Kill(process_);
  if (HasFailure()) std::cerr << "varngl output:\n" << xs::ReadLog(process_) << "\n";
  if (!workDir_.empty()) {
    EXPECT_EQ(std::system(("rm -rf '" + workDir_ + "'").c_str()), 0);
  }
}

void ProgramRunBase::Launch(const std::string& program, const std::vector<std::string>& environment) {
  if (WithData()) {
    ASSERT_EQ(std::system(("cp -r '" + view::BuiltData() + "' '" + workDir_ + "/Data'").c_str()), 0);
  }
  // The built program would find the built Data/ beside it: a copy in a
  // folder of its own sees only the working folder's.
  std::string started = program;
  if (started.empty()) {
    started = workDir_ + "/bin/varngl";
    ASSERT_EQ(std::system(("mkdir '" + workDir_ + "/bin' && cp '" + VarnglPath() + "' '" + started + "'").c_str()), 0);
  }
  process_ = xs::Start(started, workDir_, environment);
  ASSERT_GT(process_.pid, 0);
}

WindowId ProgramRunBase::StartWith(const char* key) {
  if (process_.pid <= 0) Launch();
  EXPECT_TRUE(xs::AnswerBox(texts::kStartQuestion.caption, key, 20, &process_));
  AnswerTextureWarning();
  return Drawing(WaitForMainWindow(20, &process_));
}

void ProgramRunBase::AnswerTextureWarning() {
  if (WithData()) return;
  EXPECT_TRUE(xs::AnswerBox(texts::kTexturesFailed.caption, "Return", 20, &process_));
}

WindowId ProgramRunBase::Drawing(WindowId window) {
  if (window == 0) return 0;
  xs::WaitForName(window, "^FPS: [0-9]+$", 20);
  xs::SleepSeconds(0.2);
  return window;
}

WindowId ProgramRunBase::Toggle(WindowId window) {
  if (!xs::Press(window, "F1")) return 0;
  AnswerTextureWarning();
  for (int i = 0; i < 100 && xs::Running(process_); ++i) {
    for (WindowId w : xs::FindWindows(kMainWindowName))
      if (w != window) return Drawing(w);
    xs::SleepSeconds(0.1);
  }
  return 0;
}

bool ProgramRunBase::Client(WindowId window, Geometry* client) {
  return xs::GetGeometry(window, client) && client->width == 640 && client->height == 480;
}

Colour ProgramRunBase::Face(const Geometry& client) {
  xs::SleepSeconds(0.3);
  Picture screen;
  if (!xs::Screenshot(&screen)) return {-1, -1, -1};
  return view::FaceColour(screen, client);
}

Colour ProgramRunBase::FaceShowing(const Geometry& client, int slot, double share) {
  Colour face = Face(client);
  if (!WithData()) return face;
  for (int i = 0; i < 20 && view::NearestSlot(pictures_, face, share) != slot; ++i) face = Face(client);
  return face;
}

double ProgramRunBase::CloudsShare(const Colour& face) const {
  return WithData() ? view::LightShare(face, pictures_.mean[0]) : 1.0;
}

void ProgramRunBase::ExpectSlot(const Colour& face, int slot, double share) const {
  const std::string seen = std::to_string(face[0]) + ", " + std::to_string(face[1]) + ", " + std::to_string(face[2]);
  if (!WithData()) {
    EXPECT_TRUE(view::IsLitGrey(face)) << seen;
    return;
  }
  EXPECT_EQ(view::NearestSlot(pictures_, face, share), slot) << seen;
  EXPECT_NEAR(view::LightShare(face, pictures_.mean[slot]), share, 0.1 * share) << "slot " << slot;
  const Colour a = view::Chroma(face), b = view::Chroma(pictures_.mean[slot]);
  for (int c = 0; c < 3; ++c) EXPECT_NEAR(a[c], b[c], 0.03) << "slot " << slot << " channel " << c;
}

int ProgramRunBase::ExitStatus() { return xs::WaitForExit(process_, 20) ? process_.status : -1; }

}  // namespace e2e
