// MessageBoxA: real SDL boxes answered by key presses on the box's own X
// window, scripted answers, and window events that arrive
// while a box is open.
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform_test_support.h"
#include "seam.h"
#include "test_tree.h"

using namespace platform_test;

namespace {

// Starts the process that waits for the box titled `caption` (resizing
// `resize` = {window, width, height} meanwhile, when given) and presses `key`
// on it.
pid_t Answer(const std::string& caption, const std::string& key, const std::vector<std::string>& resize = {}) {
  std::string script = tree::SourceDir() + "/tests/platform/answer_box.sh";
  std::vector<std::string> args = {script, caption, key};
  args.insert(args.end(), resize.begin(), resize.end());
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(&a[0]);
  argv.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
  return pid;
}

// Whether the answering process found its box and saw it go.
bool Answered(pid_t answer) {
  int status = 0;
  return answer > 0 && waitpid(answer, &status, 0) == answer && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

class MessageBoxTest : public ::testing::Test {
 protected:
  void SetUp() override { seam::Reset(); }
};

TEST_F(MessageBoxTest, RealBoxReturnsTheButtonChosenByKey) {
  struct Case {
    const char* caption;
    UINT flags;
    const char* key;
    int answer;
  } cases[] = {
      {"BoxYesByReturn", MB_YESNO | MB_ICONQUESTION, "Return", IDYES},
      {"BoxNoByEscape", MB_YESNO | MB_ICONEXCLAMATION, "Escape", IDNO},
      {"BoxOkByReturn", MB_OK | MB_ICONSTOP, "Return", IDOK},
      {"BoxCancelByEscape", MB_OKCANCEL, "Escape", IDCANCEL},
  };
  for (const Case& c : cases) {
    const pid_t answer = Answer(c.caption, c.key);
    int result = MessageBoxA(nullptr, "Would You Like To Run In Fullscreen Mode?", c.caption, c.flags);
    EXPECT_TRUE(Answered(answer)) << c.caption;
    EXPECT_EQ(result, c.answer) << c.caption;
    ASSERT_FALSE(seam::Boxes().empty());
    const seam::BoxRecord& record = seam::Boxes().back();
    EXPECT_TRUE(record.shown);
    EXPECT_EQ(record.caption, c.caption);
    EXPECT_EQ(record.text, "Would You Like To Run In Fullscreen Mode?");
    EXPECT_EQ(record.flags, c.flags);
    EXPECT_EQ(record.answer, c.answer);
  }
}

TEST_F(MessageBoxTest, WindowEventsWhileTheBoxIsOpenAreNotLost) {
  ASSERT_TRUE(RegisterTestClass());
  HWND window = CreateTestWindow("BoxOwner", 320, 240);
  ASSERT_NE(window, nullptr);
  ShowAndFocus(window);
  unsigned long owner = xs::WaitForTitled("BoxOwner", 5);
  ASSERT_NE(owner, 0u);
  Log().clear();
  const pid_t answer = Answer("ResizeWhileOpen", "Return", {xs::HexId(owner), "300", "200"});
  EXPECT_EQ(MessageBoxA(window, "Resizing", "ResizeWhileOpen", MB_OK), IDOK);
  EXPECT_TRUE(Answered(answer));
  EXPECT_EQ(seam::Boxes().back().owner, window);
  ASSERT_TRUE(PumpUntil([] {
    for (const Received& r : Logged(WM_SIZE)) {
      if (LOWORD(r.lParam) == 300 && HIWORD(r.lParam) == 200) return true;
    }
    return false;
  }));
  TearDownWindows(window);
}

TEST_F(MessageBoxTest, ScriptedAnswersComeFirstAndShowNothing) {
  seam::QueueBoxAnswer(IDNO);
  EXPECT_EQ(MessageBoxA(nullptr, "Question", "Scripted", MB_YESNO), IDNO);
  EXPECT_EQ(seam::PendingBoxAnswers(), 0u);
  ASSERT_EQ(seam::Boxes().size(), 1u);
  EXPECT_FALSE(seam::Boxes().back().shown);
  EXPECT_EQ(seam::Boxes().back().answer, IDNO);
}

TEST_F(MessageBoxTest, UnknownBoxTypeAndInjectedFailureGiveZero) {
  EXPECT_EQ(MessageBoxA(nullptr, "text", "caption", 0x7), 0);  // no such button set
  seam::FailCall("MessageBoxA");
  seam::QueueBoxAnswer(IDYES);
  EXPECT_EQ(MessageBoxA(nullptr, "text", "caption", MB_YESNO), 0);
  EXPECT_EQ(seam::PendingBoxAnswers(), 1u);  // the failed call took no answer
}

}  // namespace
