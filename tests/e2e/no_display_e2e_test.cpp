// The built program where no display can be opened: its own reason comes
// first, once, then the boxes it would show are told on standard error,
// caption and text, and nothing else (no library that tried a display of its
// own); the program goes the way the design goes when no box can be shown
// (the start question answers neither Yes nor No, the refusal question not
// Yes) to its end, with status 1: the start failed. And a display that goes
// away under the running program ends it, rather than leave it spinning.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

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
  e2e::ExpectEndsSaying(c.environment, texts::NoDisplayOutput(c.reason));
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
    e2e::ForgetFailure();
    dir_ = xs::MakeWorkDir();
    ASSERT_FALSE(dir_.empty());
    // A child of the test itself, not of a shell that ends: CTest's end of a
    // test that runs out of time takes the test's children with it.
    const std::string display = dir_ + "/display";
    server_ = fork();
    if (server_ == 0) {
      const int fd = open(display.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      const int null = open("/dev/null", O_WRONLY);
      if (fd < 0 || dup2(fd, 3) < 0 || null < 0 || dup2(null, 1) < 0 || dup2(null, 2) < 0) _exit(126);
      execlp("Xvfb", "Xvfb", "-displayfd", "3", "-screen", "0", "640x480x24", "-nolisten", "tcp",
             static_cast<char*>(nullptr));
      _exit(127);
    }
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
    if (HasFailure()) e2e::KeepFailure(process_.log);
    xs::Kill(process_);
    if (server_ > 0) kill(server_, SIGKILL), waitpid(server_, nullptr, 0);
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
  waitpid(server_, nullptr, 0);
  server_ = -1;
  ASSERT_TRUE(xs::WaitForExit(process_, 10)) << "still running without its display";
  EXPECT_EQ(process_.status, 1);  // Xlib's own end for a lost server
}

}  // namespace
