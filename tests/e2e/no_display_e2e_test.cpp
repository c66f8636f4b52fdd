// The built program where no display can be opened: its own reason comes
// first, once, then the boxes it would show are told on standard error,
// caption and text, and nothing else (no library that tried a display of its
// own); the program goes the way the design goes when no box can be shown
// (the start question answers neither Yes nor No, the refusal question not
// Yes) to its end with status 0. And a display that goes away under the
// running program ends it, rather than leave it spinning.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>

#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "program_run.h"
#include "program_texts.h"

namespace {

struct NoDisplayCase {
  const char* name;
  std::vector<std::string> environment;
  const char* reason;
};

void PrintTo(const NoDisplayCase& c, std::ostream* out) { *out << c.name; }

class NoDisplayTest : public ::testing::TestWithParam<NoDisplayCase> {};

TEST_P(NoDisplayTest, TheReasonComesFirstThenTheBoxesOnStandardErrorAndTheProgramEnds) {
  const NoDisplayCase& c = GetParam();
  const std::string dir = xs::MakeWorkDir();
  ASSERT_FALSE(dir.empty());
  xs::Process process = xs::Start(e2e::VarnglPath(), dir, c.environment);
  ASSERT_GT(process.pid, 0);
  ASSERT_TRUE(xs::WaitForExit(process, 30));
  EXPECT_EQ(process.status, 0);
  EXPECT_EQ(xs::ReadLog(process), texts::NoDisplayOutput(c.reason));
  xs::Shell("rm -rf '" + dir + "'");
}

INSTANTIATE_TEST_SUITE_P(
    Display, NoDisplayTest,
    // Without XDG_RUNTIME_DIR libwayland complains first, should anything try it.
    ::testing::Values(NoDisplayCase{"Unset", {"DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR"}, texts::kNoDisplay},
                      NoDisplayCase{"NoServer", {"DISPLAY=:987", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR"},
                                    "varngl platform: cannot open display :987"},
                      // A user's choice of SDL's Wayland backend does not take the program off X.
                      NoDisplayCase{"WaylandAskedFor", {"DISPLAY", "SDL_VIDEODRIVER=wayland", "XDG_RUNTIME_DIR"},
                                    texts::kNoDisplay}),
    [](const ::testing::TestParamInfo<NoDisplayCase>& info) { return info.param.name; });

// An X server of the test's own, on a display Xvfb picks.
class OwnServer : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = xs::MakeWorkDir();
    ASSERT_FALSE(dir_.empty());
    const std::string pid = xs::Shell("Xvfb -displayfd 3 -screen 0 640x480x24 -nolisten tcp 3>'" + dir_ +
                                      "/display' >/dev/null 2>&1 & echo $!");
    server_ = std::atoi(pid.c_str());
    ASSERT_GT(server_, 0);
    std::string number;
    for (int i = 0; i < 100 && number.empty(); ++i) {
      xs::SleepSeconds(0.05);
      std::ifstream in(dir_ + "/display");
      std::getline(in, number);
    }
    ASSERT_FALSE(number.empty()) << "Xvfb did not start";
    // The helpers below and the program both talk to this server.
    setenv("DISPLAY", (":" + number).c_str(), 1);
  }
  void TearDown() override {
    xs::Kill(process_);
    if (server_ > 0) kill(server_, SIGKILL);
    if (HasFailure()) std::cerr << "varngl output:\n" << xs::ReadLog(process_) << "\n";
    xs::Shell("rm -rf '" + dir_ + "'");
  }
  std::string dir_;
  pid_t server_ = -1;
  xs::Process process_;
};

TEST_F(OwnServer, TheProgramEndsWhenTheDisplayGoesAway) {
  process_ = xs::Start(e2e::VarnglPath(), dir_);
  ASSERT_GT(process_.pid, 0);
  ASSERT_TRUE(xs::AnswerBox(texts::kStartQuestion.caption, "Escape", 20, &process_));
  ASSERT_NE(e2e::WaitForMainWindow(20, &process_), 0u);  // its pictures are beside it

  ASSERT_EQ(kill(server_, SIGKILL), 0);
  server_ = -1;
  ASSERT_TRUE(xs::WaitForExit(process_, 10)) << "still running without its display";
  EXPECT_EQ(process_.status, 1);  // Xlib's own end for a lost server
}

}  // namespace
