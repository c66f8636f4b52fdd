// The built program where no display can be opened: the boxes it would show
// are told on standard error, caption and text, with the reason once, and the
// program goes the way the design goes when no box can be shown (the start
// question answers neither Yes nor No, the refusal question not Yes) to its
// end with status 0.
#include <gtest/gtest.h>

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

}  // namespace
