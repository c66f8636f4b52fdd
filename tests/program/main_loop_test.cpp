// WinMain's loop, driven through the seam's PeekMessageA hook: messages are
// posted before chosen idle passes, and the frames drawn (SwapBuffers), the
// scene values and the window's lifecycle are checked afterwards.
#include <gtest/gtest.h>

#include <vector>

#include "program_fixture.h"

namespace {

struct Post {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

struct Pass {
  std::vector<Post> posts;  // drained before the idle pass
  bool drawn;               // the pass draws a frame
};

// Idle passes left alone after start-up, for the messages the platform sends
// by itself while the window appears.
const int kSettlePasses = 3;

struct LoopRun {
  int exitCode = -1;
  std::vector<int> swapsBefore;  // SwapBuffers calls before each idle pass, then in all
  bool reachedEnd = false;       // every scripted pass ran
};

Post KeyDown(WPARAM key) { return {WM_KEYDOWN, key, 1}; }
Post KeyUp(WPARAM key) { return {WM_KEYUP, key, static_cast<LPARAM>(0xC0000001u)}; }
const Post kMinimise = {WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 1), 0};
const Post kRestore = {WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, 0), 0};

// Runs WinMain to its end. The script's passes follow the settling ones; after
// them WM_CLOSE is posted when `close` is set (and always, much later, so that
// a loop that fails to end cannot hang the test).
LoopRun RunWinMain(bool answerFullscreen, const std::vector<Pass>& script, bool close) {
  LoopRun run;
  run.swapsBefore.push_back(0);  // before the first pass
  const int scriptEnd = kSettlePasses + static_cast<int>(script.size());
  run.exitCode = driver::RunProgram({answerFullscreen ? IDYES : IDNO, IDOK}, [&](int pass) {
    run.swapsBefore.push_back(TraceCount("SwapBuffers"));
    int step = pass - kSettlePasses;
    if (step >= 0 && step < static_cast<int>(script.size())) {
      for (const Post& p : script[step].posts) PostMessageA(AppState.windowHandle, p.message, p.wParam, p.lParam);
    }
    if (pass == scriptEnd - 1) run.reachedEnd = true;
    if ((close && pass == scriptEnd) || pass > scriptEnd + 200) driver::PostClose();
  });
  run.swapsBefore.push_back(TraceCount("SwapBuffers"));
  return run;
}

// Frames drawn in the scripted pass `step`.
int FramesIn(const LoopRun& run, int step) {
  size_t pass = static_cast<size_t>(kSettlePasses + step);
  if (pass + 1 >= run.swapsBefore.size()) return -1;
  return run.swapsBefore[pass + 1] - run.swapsBefore[pass];
}

struct LoopCase {
  const char* name;
  bool presetEscape;          // keyDown[VK_ESCAPE] already set when the loop starts
  std::vector<Pass> script;
  bool close;                 // WM_CLOSE after the script
  int exitCode;
  float spinSpeed;
  int textureIndex;
  bool fullscreen;
  std::vector<std::string> lifecycle;  // CreateWindowExA / DestroyWindow in order
  bool escapeStillSet;
};

const std::vector<std::string> kOneWindow = {"CreateWindowExA", "DestroyWindow"};
const std::vector<std::string> kToggledOnce = {"CreateWindowExA", "DestroyWindow", "CreateWindowExA",
                                               "DestroyWindow"};

const LoopCase kLoopCases[] = {
    {"PressAndReleaseInOneDrainDoNothing", false, {{{KeyDown(VK_UP), KeyUp(VK_UP)}, true}, {{}, true}}, true, 0,
     0.0f, 0, false, kOneWindow, false},
    {"RepeatsInOneDrainActOnce", false, {{{KeyDown(VK_UP), KeyDown(VK_UP), KeyDown(VK_UP)}, true}, {{}, true}},
     true, 0, 3.0f, 0, false, kOneWindow, false},
    {"RepeatInALaterPassActsAgain", false, {{{KeyDown(VK_UP)}, true}, {{KeyDown(VK_UP)}, true}}, true, 0, 6.0f, 0,
     false, kOneWindow, false},
    {"UpActsBeforeDown", false, {{{KeyDown(VK_DOWN), KeyDown(VK_UP)}, true}}, true, 0, 0.0f, 0, false, kOneWindow,
     false},
    {"MinimisedDrawsNothingEscapeWaitsArrowsAct", false,
     {{{kMinimise}, false},
      {{KeyDown(VK_ESCAPE), KeyDown(VK_UP), KeyDown(VK_RIGHT)}, false},
      {{KeyDown(VK_RIGHT)}, false},
      {{kRestore}, false}},
     false, 0, 3.0f, 2, false, kOneWindow, true},
    {"F1WhileMinimisedToggles", false, {{{kMinimise}, false}, {{KeyDown(VK_F1)}, false}}, true, 0, 0.0f, 0, true,
     kToggledOnce, false},
    {"F1AndEscapeInOnePass", false, {{{KeyDown(VK_F1), KeyDown(VK_ESCAPE)}, false}}, false, 0, 0.0f, 0, true,
     kToggledOnce, true},
    {"EscapeAndArrowsInOnePass", false, {{{KeyDown(VK_ESCAPE), KeyDown(VK_UP), KeyDown(VK_LEFT)}, false}}, false,
     0, 3.0f, 5, false, kOneWindow, true},
    {"CloseEndsWithZero", false, {{{KeyDown(VK_RIGHT)}, true}}, true, 0, 0.0f, 1, false, kOneWindow, false},
    {"EscapeBeforeAnyPassReturnsZero", true, {}, false, 0, 0.0f, 0, false, kOneWindow, true},
};

class LoopTest : public ::testing::TestWithParam<LoopCase> {};

TEST_P(LoopTest, ActsOnTheStateLeftAfterEachDrain) {
  const LoopCase& c = GetParam();
  driver::EnterEmptyDirectory();
  driver::ResetProgram();
  if (c.presetEscape) AppState.keyDown[VK_ESCAPE] = true;
  int opens = static_cast<int>(c.lifecycle.size() / 2);

  LoopRun run = RunWinMain(false, c.script, c.close);

  EXPECT_EQ(run.exitCode, c.exitCode);
  EXPECT_TRUE(run.reachedEnd || c.script.empty());
  for (size_t step = 0; step < c.script.size(); ++step) {
    int frames = FramesIn(run, static_cast<int>(step));
    if (frames >= 0) { EXPECT_EQ(frames, c.script[step].drawn ? 1 : 0) << "pass " << step; }
  }
  if (c.presetEscape) { EXPECT_EQ(run.swapsBefore.back(), 0); }
  EXPECT_EQ(AppState.spinSpeed, c.spinSpeed);
  EXPECT_EQ(AppState.textureIndex, c.textureIndex);
  EXPECT_EQ(AppState.fullscreen, c.fullscreen);
  EXPECT_EQ(AppState.keyDown[VK_ESCAPE], c.escapeStillSet);
  EXPECT_EQ(TracedAmong({"CreateWindowExA", "DestroyWindow"}), c.lifecycle);
  EXPECT_EQ(AppState.windowHandle, nullptr);

  // The question, then one texture warning per context made.
  std::vector<std::string> captions;
  for (const seam::BoxRecord& box : seam::Boxes()) captions.push_back(box.caption);
  std::vector<std::string> expected = {texts::kStartQuestion.caption};
  expected.insert(expected.end(), opens, texts::kTexturesFailed.caption);
  EXPECT_EQ(captions, expected);
}

INSTANTIATE_TEST_SUITE_P(Loop, LoopTest, ::testing::ValuesIn(kLoopCases),
                         [](const ::testing::TestParamInfo<LoopCase>& info) { return info.param.name; });

// The question's answer picks the start mode; the exact box is asked for.
TEST(Start, TheAnswerChoosesTheMode) {
  driver::EnterEmptyDirectory();
  const struct { int answer; bool fullscreen; } answers[] = {{IDYES, true}, {IDNO, false}};
  for (const auto& a : answers) {
    driver::ResetProgram();
    bool fullscreenOpen = false;
    EXPECT_EQ(driver::RunProgram({a.answer, IDOK},
                                 [&](int pass) {
                                   if (pass != 1) return;
                                   fullscreenOpen = AppState.fullscreen;
                                   driver::PostClose();
                                 }),
              0);
    EXPECT_EQ(fullscreenOpen, a.fullscreen) << "answer " << a.answer;
    ASSERT_FALSE(seam::Boxes().empty());
    const seam::BoxRecord& question = seam::Boxes().front();
    EXPECT_EQ(question.owner, nullptr);
    EXPECT_EQ(question.text, texts::kStartQuestion.text);
    EXPECT_EQ(question.caption, texts::kStartQuestion.caption);
    EXPECT_EQ(question.flags, texts::kStartQuestion.flags);
  }
}

// A failed open at start ends the program at once, no loop, with status 1:
// a failed start, not a quit.
TEST(Start, FailedOpenReturnsOneAtOnce) {
  driver::EnterEmptyDirectory();
  driver::ResetProgram();
  seam::FailAlways("CreateWindowExA");
  EXPECT_EQ(driver::RunProgram({IDNO, IDOK}, [](int) {}), 1);
  EXPECT_EQ(TraceCount("PeekMessageA"), 0);
  ASSERT_EQ(seam::Boxes().size(), 2u);
  EXPECT_EQ(seam::Boxes()[1].text, texts::kWindowFailed.text);
}

// After a toggle that cannot reopen, the program ends at once with status
// 1; the user hears only about the window, not about releasing it.
TEST(Toggle, FailedReopenEndsTheProgram) {
  driver::EnterEmptyDirectory();
  driver::ResetProgram();
  EXPECT_EQ(driver::RunProgram({IDNO, IDOK},
                               [](int pass) {
                                 if (pass != 1) return;
                                 seam::FailCall("CreateWindowExA");
                                 driver::PostKeyDown(VK_F1);
                               }),
            1);
  std::vector<std::string> shown;
  for (const seam::BoxRecord& box : seam::Boxes()) shown.push_back(box.text);
  EXPECT_EQ(shown, (std::vector<std::string>{texts::kStartQuestion.text, texts::kTexturesFailed.text,
                                             texts::kWindowFailed.text}));
  EXPECT_EQ(AppState.windowHandle, nullptr);
  EXPECT_EQ(AppState.deviceContext, nullptr);
  // The reopen was fullscreen: its close brings the desktop mode and the
  // cursor back before the message; the old window was gone already.
  size_t failure = FirstFailure("CreateWindowExA");
  EXPECT_EQ(TracedAmong(kReleaseCalls, failure + 1),
            (std::vector<std::string>{"ChangeDisplaySettingsA", "ShowCursor", "UnregisterClassA", "MessageBoxA"}));
}

// A toggle changes nothing in the scene: the angle goes on by one step per
// frame drawn, in the old window and the new.
TEST(Toggle, SceneValuesSurvive) {
  driver::EnterEmptyDirectory();
  driver::ResetProgram();
  std::vector<Pass> script = {{{KeyDown(VK_UP), KeyDown(VK_LEFT)}, true},
                              {{KeyDown(VK_F1)}, true},
                              {{KeyDown(VK_F1)}, true},
                              {{}, true}};
  LoopRun run = RunWinMain(false, script, true);
  ASSERT_TRUE(run.reachedEnd);
  // Speed 3 from the first scripted pass's key actions on.
  int framesAtSpeed = run.swapsBefore.back() - run.swapsBefore[kSettlePasses + 1];
  EXPECT_EQ(AppState.spinSpeed, 3.0f);
  EXPECT_EQ(AppState.textureIndex, 5);
  EXPECT_EQ(AppState.spinAngle, static_cast<float>((3 * framesAtSpeed) % 360));
  EXPECT_FALSE(AppState.fullscreen);
  EXPECT_EQ(TracedAmong({"CreateWindowExA", "DestroyWindow"}),
            (std::vector<std::string>{"CreateWindowExA", "DestroyWindow", "CreateWindowExA", "DestroyWindow",
                                      "CreateWindowExA", "DestroyWindow"}));
}

}  // namespace
