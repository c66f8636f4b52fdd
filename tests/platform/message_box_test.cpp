// MessageBoxA: real SDL boxes answered by key presses on the box's own X
// window, scripted answers, the console sink, and window events that arrive
// while a box is open.
#include <gtest/gtest.h>

#include <thread>

#include <unistd.h>

#include "platform_test_support.h"
#include "seam.h"
#include "tool_hooks.h"

using namespace platform_test;

namespace {

// Waits for the box titled `caption`, optionally does `meanwhile`, then
// presses `key` on the box.
std::thread Answer(const std::string& caption, const std::string& key, std::function<void()> meanwhile = {}) {
  return std::thread([=] {
    unsigned long box = XWindowNamed(caption, 10000);
    if (box == 0) {
      // MessageBoxA would wait for ever: end the box's drawing process, so the
      // call returns and the test fails with its expectations, not a timeout.
      ADD_FAILURE() << "no box titled " << caption << " appeared";
      Shell("pkill -KILL -P " + std::to_string(getpid()));
      return;
    }
    if (meanwhile) meanwhile();
    // A box may take a moment to listen to keys after it is mapped, longer
    // under load: press again until it has gone.
    for (int tries = 0; tries < 50 && XWindowNamed(caption, 0) == box; ++tries) {
      Shell("xdotool key --window " + HexId(box) + " " + key);
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
  });
}

class MessageBoxTest : public ::testing::Test {
 protected:
  void SetUp() override { seam::Reset(); }
  void TearDown() override { varngl_platform::SetMessageBoxSink(nullptr); }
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
    std::thread answer = Answer(c.caption, c.key);
    int result = MessageBoxA(nullptr, "Would You Like To Run In Fullscreen Mode?", c.caption, c.flags);
    answer.join();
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
  unsigned long owner = XWindowNamed("BoxOwner");
  ASSERT_NE(owner, 0u);
  Log().clear();
  std::thread answer = Answer("ResizeWhileOpen", "Return", [owner] {
    Shell("xdotool windowsize " + HexId(owner) + " 300 200");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
  });
  EXPECT_EQ(MessageBoxA(window, "Resizing", "ResizeWhileOpen", MB_OK), IDOK);
  answer.join();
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
  varngl_platform::SetMessageBoxSink([](HWND, LPCSTR, LPCSTR, UINT) { return IDYES; });
  EXPECT_EQ(MessageBoxA(nullptr, "Question", "Scripted", MB_YESNO), IDNO);
  EXPECT_EQ(seam::PendingBoxAnswers(), 0u);
  EXPECT_FALSE(seam::Boxes().back().shown);
  // Then the sink, which a console tool uses instead of a box.
  EXPECT_EQ(MessageBoxA(nullptr, "Question", "Sunk", MB_YESNO), IDYES);
  ASSERT_EQ(seam::Boxes().size(), 2u);
  EXPECT_EQ(seam::Boxes()[1].caption, "Sunk");
  EXPECT_EQ(seam::Boxes()[1].answer, IDYES);
}

TEST_F(MessageBoxTest, UnknownBoxTypeAndInjectedFailureGiveZero) {
  EXPECT_EQ(MessageBoxA(nullptr, "text", "caption", 0x7), 0);  // no such button set
  seam::FailCall("MessageBoxA");
  seam::QueueBoxAnswer(IDYES);
  EXPECT_EQ(MessageBoxA(nullptr, "text", "caption", MB_YESNO), 0);
  EXPECT_EQ(seam::PendingBoxAnswers(), 1u);  // the failed call took no answer
}

}  // namespace
