// MainWindowProc on single messages: what each records in AppState, what it
// returns and whether it passes the message on to DefWindowProcA.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include "display_window.h"
#include "program_fixture.h"

namespace {

// Sends MainWindowProc one message at a time and checks what it leaves in AppState, what it
// returns and which API calls the trace counted. Most messages are rows of one table run by a
// parameterised test. Closing and resizing have their own tests, because their results appear in
// the message queue and in the GL viewport. AppState outlives a test, so each body starts with
// driver::ResetProgram. Only the resize test opens a window; the others pass a null handle.
struct MessageCase {
  const char* name;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  bool keysHeldBefore;    // every keyDown entry set before the message
  bool buttonHeldBefore;  // leftButtonDown set before the message
  int key;                // keyDown entry expected to differ from the rest, or -1
  bool active;            // expected afterwards
  bool leftButtonDown;
  bool passedOn;          // reached DefWindowProcA
};

// For WM_ACTIVATE the low word is the activation state and the high word the minimised flag. Only
// the high word decides `active`, while either can drop the button: InactiveNotMinimised stays
// active but loses it. Key codes are compared at full width: 0x10000 + VK_UP cut to 16 bits would
// wrongly set VK_UP.
const MessageCase kMessageCases[] = {
    // Activation keeps a held button; deactivation and minimising forget it,
    // since its release may never reach the window.
    {"ActivateShown", WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, 0), 0, false, true, -1, true, true, false},
    {"ClickActivateKeepsTheButton", WM_ACTIVATE, MAKEWPARAM(WA_CLICKACTIVE, 0), 0, false, true, -1, true, true,
     false},
    {"ActivateMinimised", WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 1), 0, false, true, -1, false, false, false},
    {"ActiveButMinimised", WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, 1), 0, false, true, -1, false, false, false},
    {"InactiveNotMinimised", WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0), 0, false, true, -1, true, false, false},
    {"KeyDownUp", WM_KEYDOWN, VK_UP, 0, false, false, VK_UP, true, false, false},
    {"KeyDownLastCode", WM_KEYDOWN, 255, 0, false, false, 255, true, false, false},
    {"KeyUpReleases", WM_KEYUP, VK_F1, 0, true, false, VK_F1, true, false, false},
    {"KeyDownOutOfTable", WM_KEYDOWN, 256, 0, false, false, -1, true, false, false},
    {"KeyDownHighBitsNotMasked", WM_KEYDOWN, 0x10000 + VK_UP, 0, false, false, -1, true, false, false},
    {"KeyUpOutOfTable", WM_KEYUP, ~static_cast<WPARAM>(0), 0, true, false, -1, true, false, false},
    {"SystemKeyNotRecorded", WM_SYSKEYDOWN, VK_F10, 0, false, false, -1, true, false, true},
    {"LeftButtonDown", WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10), false, false, -1, true, true, false},
    {"LeftButtonUp", WM_LBUTTONUP, 0, MAKELPARAM(10, 10), false, true, -1, true, false, false},
    {"LeftDoubleClickPassedOn", WM_LBUTTONDBLCLK, MK_LBUTTON, 0, false, false, -1, true, false, true},
    {"RightButtonDownSwallowed", WM_RBUTTONDOWN, MK_RBUTTON, 0, false, false, -1, true, false, false},
    {"RightButtonUpSwallowed", WM_RBUTTONUP, 0, 0, false, false, -1, true, false, false},
    {"ScreenSaverRefused", WM_SYSCOMMAND, SC_SCREENSAVE, 0, false, false, -1, true, false, false},
    {"MonitorPowerRefused", WM_SYSCOMMAND, SC_MONITORPOWER, 2, false, false, -1, true, false, false},
    {"ScreenSaverWithLowBitsPassedOn", WM_SYSCOMMAND, SC_SCREENSAVE | 0x2, 0, false, false, -1, true, false, true},
    {"OtherCommandPassedOn", WM_SYSCOMMAND, SC_KEYMENU, 0, false, false, -1, true, false, true},
    {"UnlistedPassedOn", WM_MOUSEMOVE, 0, MAKELPARAM(5, 5), false, false, -1, true, false, true},
};

class MessageTest : public ::testing::TestWithParam<MessageCase> {};

TEST_P(MessageTest, RecordsStateAndReturns) {
  const MessageCase& c = GetParam();
  driver::ResetProgram();
  // Starting with all keys held exposes a key-up that clears a wrong entry or too many.
  if (c.keysHeldBefore) std::fill(std::begin(AppState.keyDown), std::end(AppState.keyDown), true);
  AppState.leftButtonDown = c.buttonHeldBefore;
  // Starting from the opposite value means the case passes only if the handler really writes the
  // field.
  if (c.message == WM_ACTIVATE) AppState.active = !c.active;

  LRESULT result = MainWindowProc(nullptr, c.message, c.wParam, c.lParam);

  EXPECT_EQ(TraceCount("DefWindowProcA"), c.passedOn ? 1 : 0);
  // When the message is passed on, the result is left unchecked.
  if (!c.passedOn) { EXPECT_EQ(result, 0); }
  EXPECT_EQ(AppState.active, c.active);
  EXPECT_EQ(AppState.leftButtonDown, c.leftButtonDown);
  for (int key = 0; key < 256; ++key) {
    // The != acts as exclusive or. KeyUpReleases starts all true, so VK_F1 gives true != true,
    // false, and the rest stay true. A key of -1 matches no index, so nothing may change.
    bool expected = c.keysHeldBefore != (key == c.key);
    ASSERT_EQ(AppState.keyDown[key], expected) << "key " << key;
  }
}

// The names become part of the test names, so they must be unique and use only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Messages, MessageTest, ::testing::ValuesIn(kMessageCases),
                         [](const ::testing::TestParamInfo<MessageCase>& info) { return info.param.name; });

// WM_CLOSE asks the loop to end; the window itself stays.
TEST(CloseMessage, PostsQuitWithZeroAndKeepsTheWindow) {
  driver::ResetProgram();
  EXPECT_EQ(MainWindowProc(nullptr, WM_CLOSE, 0, 0), 0);
  EXPECT_EQ(TraceCount("PostQuitMessage"), 1);
  EXPECT_EQ(TraceCount("DestroyWindow"), 0);
  MSG message = {};
  // The trace shows only that the call was made; the queue shows that WM_QUIT arrives with exit
  // code 0.
  ASSERT_TRUE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(message.message, static_cast<UINT>(WM_QUIT));
  EXPECT_EQ(message.wParam, 0u);
}

// WM_SIZE resizes the scene in the current context: minimising reports 0 x 0,
// restoring the client size.
TEST(SizeMessage, MinimiseAndRestoreResizeTheScene) {
  driver::ResetProgram();
  ASSERT_TRUE(OpenTestWindow(false));
  // A height of 0 becomes a viewport height of 1, while a width of 0 stays 0. The last step checks
  // this without minimising.
  struct { int width, height; GLint viewport[4]; } steps[] = {
      {0, 0, {0, 0, 0, 1}},
      {640, 480, {0, 0, 640, 480}},
      {320, 0, {0, 0, 320, 1}},
  };
  for (const auto& step : steps) {
    EXPECT_EQ(MainWindowProc(AppState.windowHandle, WM_SIZE, step.width == 0 ? SIZE_MINIMIZED : SIZE_RESTORED,
                             MAKELPARAM(step.width, step.height)),
              0);
    // A viewport size is never negative, so -1 left here reveals a query that wrote nothing.
    GLint viewport[4] = {-1, -1, -1, -1};
    glGetIntegerv(GL_VIEWPORT, viewport);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(viewport[i], step.viewport[i]) << step.width << "x" << step.height;
  }
  // ResetProgram must not run while a display window is open, so the window is closed before
  // another test starts.
  CloseDisplayWindow();
}

}  // namespace
