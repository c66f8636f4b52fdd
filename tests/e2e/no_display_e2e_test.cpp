// The built program where no display can be opened: the boxes it would show
// are told on standard error, caption and text, with the reason once, and the
// program goes the way the design goes when no box can be shown (the start
// question answers neither Yes nor No, the refusal question not Yes) to its
// end with status 0. And a display that goes away under the running program
// ends it, rather than leave it spinning.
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

size_t Count(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
  return count;
}

struct NoDisplayCase {
  const char* name;
  std::vector<std::string> environment;
  const char* reason;
};

class NoDisplayTest : public ::testing::TestWithParam<NoDisplayCase> {};

TEST_P(NoDisplayTest, TheBoxesGoToStandardErrorAndTheProgramEnds) {
  const NoDisplayCase& c = GetParam();
  const std::string dir = xs::MakeWorkDir();
  ASSERT_FALSE(dir.empty());
  xs::Process process = xs::Start(e2e::VarnglPath(), dir, c.environment);
  ASSERT_GT(process.pid, 0);
  ASSERT_TRUE(xs::WaitForExit(process, 30));
  EXPECT_EQ(process.status, 0);
  const std::string log = xs::ReadLog(process);
  EXPECT_EQ(Count(log, c.reason), 1u) << log;
  for (const texts::Box& box : {texts::kStartQuestion, texts::kModeRefused, texts::kWillClose}) {
    EXPECT_EQ(Count(log, std::string(box.caption) + ": " + box.text), 1u) << box.text << "\n" << log;
  }
  EXPECT_EQ(log.find("SDL_ShowMessageBox"), std::string::npos) << log;
  xs::Shell("rm -rf '" + dir + "'");
}

INSTANTIATE_TEST_SUITE_P(
    Display, NoDisplayTest,
    ::testing::Values(NoDisplayCase{"Unset", {"DISPLAY", "WAYLAND_DISPLAY"}, "cannot open display: DISPLAY is not set"},
                      NoDisplayCase{"NoServer", {"DISPLAY=:987", "WAYLAND_DISPLAY"}, "cannot open display :987"}),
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
