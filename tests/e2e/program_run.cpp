#include "program_run.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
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
    ASSERT_TRUE(xs::Screenshot(&shot)) << xs::LastFailure();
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
  ASSERT_TRUE(xs::Press(window, faster)) << xs::LastFailure();
  EXPECT_GT(xs::MostChanged(client, 4), 1000) << "spinning";
  ASSERT_TRUE(xs::Press(window, slower)) << xs::LastFailure();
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

std::string FailureFolder() {
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(test->test_suite_name()) + "." + test->name();
  if (const char* compositor = std::getenv("VARNGL_COMPOSITOR")) name += std::string(".") + compositor;
  std::replace(name.begin(), name.end(), '/', '_');
  return tree::BinaryDir() + "/test-output/" + name;
}

void ForgetFailure() {
  std::error_code ignored;
  std::filesystem::remove_all(FailureFolder(), ignored);
}

void KeepFailure(const std::string& log, bool screen) {
  namespace fs = std::filesystem;
  const std::string dir = FailureFolder();
  std::error_code error;
  fs::remove_all(dir, error);
  fs::create_directories(dir, error);
  std::string problems;
  const auto save = [&](const Picture& shot, const std::string& name) {
    std::string why;
    if (!view::SavePng(shot, Geometry{0, 0, shot.width, shot.height}, dir + "/" + name, &why)) problems += why + "\n";
  };
  if (screen) {
    // Copied before the screenshot now: that one joins the recent ones.
    const std::vector<Picture> recent = xs::RecentScreenshots();
    for (size_t i = 0; i < recent.size(); ++i) save(recent[i], "shot-" + std::to_string(i + 1) + ".png");
    Picture now;
    if (xs::Screenshot(&now)) save(now, "screen-at-failure.png");
    std::ofstream(dir + "/windows.txt") << xs::Shell("xwininfo -root -tree 2>&1");
  }
  const auto copy = [&](const std::string& from, const std::string& name) {
    if (!from.empty() && fs::exists(from) && !fs::copy_file(from, dir + "/" + name, fs::copy_options::overwrite_existing, error))
      problems += "could not copy " + from + ": " + error.message() + "\n";
  };
  copy(log, "varngl.log");
  if (const char* compositorLog = std::getenv("VARNGL_COMPOSITOR_LOG")) copy(compositorLog, "compositor.log");
  ADD_FAILURE() << "what this failure left (screenshots, windows, the program's output): " << dir << "/\n" << problems;
}

void ExpectEndsSaying(const std::vector<std::string>& environment, const std::string& output) {
  ForgetFailure();
  const std::string dir = xs::MakeWorkDir();
  ASSERT_FALSE(dir.empty());
  xs::Process process = xs::Start(VarnglPath(), dir, environment);
  EXPECT_GT(process.pid, 0);
  EXPECT_TRUE(xs::WaitForExit(process, 30)) << "still running after 30 s";
  xs::Kill(process);
  EXPECT_EQ(process.status, 1);  // a failed start
  EXPECT_EQ(xs::ReadLog(process), output);
  // No screen: this test's own display, if any, is the caller's.
  if (::testing::Test::HasFailure()) KeepFailure(process.log, false);
  std::error_code ignored;
  std::filesystem::remove_all(dir, ignored);
}

std::string DataName(const ::testing::TestParamInfo<Data>& info) {
  return info.param == Data::With ? "WithData" : "WithoutData";
}

void ProgramRunBase::SetUp() {
  ForgetFailure();
  pictures_ = view::LoadShippedPictures();
  ASSERT_TRUE(pictures_.loaded) << "the built Data/ is needed: " << view::BuiltData() << "\n" << pictures_.error;
  workDir_ = xs::MakeWorkDir();
  ASSERT_FALSE(workDir_.empty());
}

void ProgramRunBase::TearDown() {
  if (HasFailure()) {
    std::cerr << "windows at the end:\n"
              << xs::Shell("xwininfo -root -tree 2>/dev/null | grep '\"' | grep -v 'has no name'") << "\n";
    // While the program still runs: the screen shows what it left.
    KeepFailure(process_.log);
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
