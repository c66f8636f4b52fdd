// OpenDisplayWindow and CloseDisplayWindow with the real platform: the order
// of the steps, the window they make, every failure's box and what was
// released before it, and teardown that goes on past failed releases.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "display_window.h"
#include "program_fixture.h"

namespace {

const char kTitle[] = "Varn's OpenGL Framework";
const UINT kErrorFlags = MB_OK | MB_ICONEXCLAMATION;

struct Box {
  std::string text;
  std::string caption;
  UINT flags;
};

std::vector<Box> BoxesFrom(size_t first) {
  std::vector<Box> boxes;
  for (size_t i = first; i < seam::Boxes().size(); ++i) {
    const seam::BoxRecord& b = seam::Boxes()[i];
    EXPECT_EQ(b.owner, nullptr) << b.text;
    boxes.push_back({b.text, b.caption, b.flags});
  }
  return boxes;
}

void ExpectBoxes(const std::vector<Box>& actual, const std::vector<Box>& expected) {
  ASSERT_EQ(actual.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(actual[i].text, expected[i].text);
    EXPECT_EQ(actual[i].caption, expected[i].caption);
    EXPECT_EQ(actual[i].flags, expected[i].flags) << expected[i].text;
  }
}

void ExpectNothingHeld() {
  EXPECT_EQ(AppState.windowHandle, nullptr);
  EXPECT_EQ(AppState.deviceContext, nullptr);
  EXPECT_EQ(AppState.renderContext, nullptr);
}

// True when a class "OpenGL" was still registered (it is gone afterwards).
bool UnregisterLeftoverClass() { return UnregisterClassA("OpenGL", GetModuleHandleA(nullptr)) != FALSE; }

// ------------------------------------------------------------ a good open

struct ModeCase {
  const char* name;
  bool fullscreen;
  std::vector<std::string> steps;  // traced operations of the open, in order
};

// Where the window's outer rectangle belongs: at (0, 0), around a 640 x 480
// client when windowed, the whole 640 x 480 screen when fullscreen.
RECT ExpectedWindowRect(bool fullscreen) {
  RECT r = {0, 0, 640, 480};
  if (!fullscreen) AdjustWindowRectEx(&r, WS_OVERLAPPEDWINDOW, FALSE, WS_EX_APPWINDOW | WS_EX_WINDOWEDGE);
  return {0, 0, r.right - r.left, r.bottom - r.top};
}

const std::vector<std::string> kOpenSteps = {
    "GetModuleHandleA", "RegisterClassA", "ChangeDisplaySettingsA", "ShowCursor", "AdjustWindowRectEx",
    "CreateWindowExA", "GetDC", "ChoosePixelFormat", "SetPixelFormat", "wglCreateContext", "wglMakeCurrent",
    "ShowWindow", "SetForegroundWindow", "SetFocus", "MessageBoxA"};

class OpenTest : public ::testing::TestWithParam<ModeCase> {};

TEST_P(OpenTest, BuildsInOrderAndShowsTheWindowLast) {
  const ModeCase& c = GetParam();
  ResetProgram();
  ASSERT_TRUE(OpenTestWindow(c.fullscreen));
  EXPECT_EQ(TracedAmong(kOpenSteps), c.steps);
  EXPECT_EQ(AppState.fullscreen, c.fullscreen);
  EXPECT_EQ(AppState.instance, GetModuleHandleA(nullptr));

  RECT client = {}, outer = {};
  ASSERT_TRUE(GetClientRect(AppState.windowHandle, &client));
  ASSERT_TRUE(GetWindowRect(AppState.windowHandle, &outer));
  EXPECT_EQ(client.right - client.left, 640);
  EXPECT_EQ(client.bottom - client.top, 480);
  RECT expected = ExpectedWindowRect(c.fullscreen);
  EXPECT_EQ(outer.left, expected.left);
  EXPECT_EQ(outer.top, expected.top);
  EXPECT_EQ(outer.right, expected.right);
  EXPECT_EQ(outer.bottom, expected.bottom);
  EXPECT_TRUE(IsWindowVisible(AppState.windowHandle));
  EXPECT_EQ(GetFocus(), AppState.windowHandle);
  EXPECT_EQ(wglGetCurrentContext(), AppState.renderContext);
  char title[64] = {};
  GetWindowTextA(AppState.windowHandle, title, sizeof(title));
  EXPECT_STREQ(title, kTitle);

  ExpectBoxes(BoxesFrom(0), {{"Texture Loading Failed.", "Warning", kErrorFlags}});
  CloseDisplayWindow();
  ExpectNothingHeld();
}

INSTANTIATE_TEST_SUITE_P(
    Display, OpenTest,
    ::testing::Values(ModeCase{"Windowed", false,
                               {"GetModuleHandleA", "RegisterClassA", "AdjustWindowRectEx", "CreateWindowExA", "GetDC",
                                "ChoosePixelFormat", "SetPixelFormat", "wglCreateContext", "wglMakeCurrent",
                                "ShowWindow", "SetForegroundWindow", "SetFocus", "MessageBoxA"}},
                      ModeCase{"Fullscreen", true,
                               {"GetModuleHandleA", "RegisterClassA", "ChangeDisplaySettingsA", "ShowCursor",
                                "CreateWindowExA", "GetDC", "ChoosePixelFormat", "SetPixelFormat",
                                "wglCreateContext", "wglMakeCurrent", "ShowWindow", "SetForegroundWindow",
                                "SetFocus", "MessageBoxA"}}),
    [](const ::testing::TestParamInfo<ModeCase>& info) { return info.param.name; });

// The request is filled by the first open that gets past the window and
// reused unchanged by later ones.
TEST(PixelFormatRequest, FilledOnceAfterTheFirstWindow) {
  ResetProgram();
  seam::FailCall("CreateWindowExA");
  seam::QueueBoxAnswer(IDOK);
  ASSERT_FALSE(OpenDisplayWindow(kTitle, 640, 480, 16, false));
  EXPECT_EQ(AppState.pixelFormatRequest.nSize, 0);

  ASSERT_TRUE(OpenTestWindow(false));
  CloseDisplayWindow();
  seam::QueueBoxAnswer(IDOK);
  ASSERT_TRUE(OpenDisplayWindow(kTitle, 640, 480, 32, false));
  CloseDisplayWindow();

  PIXELFORMATDESCRIPTOR expected = {};
  expected.nSize = 40;
  expected.nVersion = 1;
  expected.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
  expected.iPixelType = PFD_TYPE_RGBA;
  expected.cColorBits = 16;
  expected.cDepthBits = 16;
  expected.iLayerType = PFD_MAIN_PLANE;
  EXPECT_EQ(std::memcmp(&AppState.pixelFormatRequest, &expected, sizeof(expected)), 0);
}

// ------------------------------------------------------ failures to open

struct OpenFailure {
  std::string name;
  const char* failing;        // operation made to fail once
  bool fullscreen;            // requested mode
  std::vector<int> answers;   // to the boxes, in order
  std::vector<Box> boxes;
  std::vector<std::string> afterFailure;  // release calls and boxes from the failure to the end of the open
  bool result;
  bool classLeftRegistered;
};

const Box kQuestion = {
    "The Requested Fullscreen Mode Is Not Supported By\nYour Video Card. Use Windowed Mode Instead?", "Varn GL",
    MB_YESNO | MB_ICONEXCLAMATION};

std::vector<OpenFailure> OpenFailures() {
  std::vector<OpenFailure> cases = {
      {"Registration", "RegisterClassA", false, {IDOK},
       {{"Failed To Register The Window Class.", "ERROR", kErrorFlags}}, {"MessageBoxA"}, false, false},
      {"ModeRefusedAnsweredYes", "ChangeDisplaySettingsA", true, {IDYES, IDOK},
       {kQuestion, {"Texture Loading Failed.", "Warning", kErrorFlags}},
       {"MessageBoxA", "wglMakeCurrent", "MessageBoxA"}, true, false},  // no mode, no hidden cursor
      {"ModeRefusedAnsweredNo", "ChangeDisplaySettingsA", true, {IDNO, IDOK},
       {kQuestion, {"Program Will Now Close.", "ERROR", MB_OK | MB_ICONSTOP}}, {"MessageBoxA", "MessageBoxA"},
       false, true},
      {"ModeRefusedBoxFailed", "ChangeDisplaySettingsA", true, {0, IDOK},
       {kQuestion, {"Program Will Now Close.", "ERROR", MB_OK | MB_ICONSTOP}}, {"MessageBoxA", "MessageBoxA"},
       false, true},
  };
  // Steps from the window on: everything made so far is released before the
  // box; when fullscreen, the desktop mode and the cursor come back first.
  const struct {
    const char* name;
    const char* failing;
    const char* text;
    std::vector<std::string> released;
  } steps[] = {
      {"Window", "CreateWindowExA", "Window Creation Error.", {"UnregisterClassA"}},
      {"DeviceContext", "GetDC", "Can't Create A GL Device Context.", {"DestroyWindow", "UnregisterClassA"}},
      {"PixelFormatChoice", "ChoosePixelFormat", "Can't Find A Suitable PixelFormat.",
       {"ReleaseDC", "DestroyWindow", "UnregisterClassA"}},
      {"PixelFormatSetting", "SetPixelFormat", "Can't Set The PixelFormat.",
       {"ReleaseDC", "DestroyWindow", "UnregisterClassA"}},
      {"ContextCreation", "wglCreateContext", "Can't Create A GL Rendering Context.",
       {"ReleaseDC", "DestroyWindow", "UnregisterClassA"}},
      {"ContextActivation", "wglMakeCurrent", "Can't Activate The GL Rendering Context.",
       {"wglMakeCurrent", "wglDeleteContext", "ReleaseDC", "DestroyWindow", "UnregisterClassA"}},
  };
  for (bool fullscreen : {false, true}) {
    for (const auto& step : steps) {
      std::vector<std::string> after;
      if (fullscreen) after = {"ChangeDisplaySettingsA", "ShowCursor"};
      after.insert(after.end(), step.released.begin(), step.released.end());
      after.push_back("MessageBoxA");
      cases.push_back({std::string(step.name) + (fullscreen ? "Fullscreen" : "Windowed"), step.failing, fullscreen,
                       {IDOK}, {{step.text, "ERROR", kErrorFlags}}, after, false, false});
    }
  }
  return cases;
}

class OpenFailureTest : public ::testing::TestWithParam<OpenFailure> {};

TEST_P(OpenFailureTest, TellsTheUserAfterReleasing) {
  const OpenFailure& c = GetParam();
  ResetProgram();
  EnterEmptyDirectory();
  seam::FailCall(c.failing);
  for (int answer : c.answers) seam::QueueBoxAnswer(answer);

  bool result = OpenDisplayWindow(kTitle, 640, 480, 16, c.fullscreen);

  EXPECT_EQ(result, c.result);
  ExpectBoxes(BoxesFrom(0), c.boxes);
  EXPECT_EQ(TracedAmong(kReleaseCalls, FirstFailure(c.failing) + 1), c.afterFailure);
  if (c.result) {
    EXPECT_FALSE(AppState.fullscreen);  // the next F1 tries fullscreen again
    CloseDisplayWindow();
  } else {
    ExpectNothingHeld();
  }
  EXPECT_EQ(UnregisterLeftoverClass(), c.classLeftRegistered);
}

INSTANTIATE_TEST_SUITE_P(Display, OpenFailureTest, ::testing::ValuesIn(OpenFailures()),
                         [](const ::testing::TestParamInfo<OpenFailure>& info) { return info.param.name; });

// ------------------------------------------------------------- teardown

const std::vector<std::string> kWindowedRelease = {"wglMakeCurrent", "wglDeleteContext", "ReleaseDC",
                                                   "DestroyWindow", "UnregisterClassA"};

TEST(Close, ReleasesInOrderFullscreenModeFirst) {
  const struct { bool fullscreen; std::vector<std::string> released; } modes[] = {
      {false, kWindowedRelease},
      {true, {"ChangeDisplaySettingsA", "ShowCursor", "wglMakeCurrent", "wglDeleteContext", "ReleaseDC",
              "DestroyWindow", "UnregisterClassA"}},
  };
  for (const auto& m : modes) {
    ResetProgram();
    ASSERT_TRUE(OpenTestWindow(m.fullscreen));
    size_t from = seam::Trace().size();
    CloseDisplayWindow();
    EXPECT_EQ(TracedAmong(kReleaseCalls, from), m.released) << "fullscreen " << m.fullscreen;
    EXPECT_EQ(seam::Boxes().size(), 1u);  // only the texture warning
    ExpectNothingHeld();
  }
}

TEST(Close, WithNothingMadeOnlyUnregistersTheClass) {
  ResetProgram();
  WNDCLASSA windowClass = {};
  windowClass.lpfnWndProc = DefWindowProcA;
  windowClass.hInstance = GetModuleHandleA(nullptr);
  windowClass.lpszClassName = "OpenGL";
  ASSERT_NE(RegisterClassA(&windowClass), 0);
  AppState.instance = windowClass.hInstance;
  AppState.fullscreen = false;
  seam::ClearTrace();
  CloseDisplayWindow();
  EXPECT_EQ(TracedAmong(kReleaseCalls), std::vector<std::string>{"UnregisterClassA"});
  EXPECT_TRUE(seam::Boxes().empty());
  EXPECT_FALSE(UnregisterLeftoverClass());
}

struct CloseFailure {
  const char* failing;
  std::vector<std::string> texts;  // "SHUTDOWN ERROR" boxes, in order
  std::vector<std::string> calls;  // release calls and boxes, in order
};

const CloseFailure kCloseFailures[] = {
    {"wglMakeCurrent", {"Release Of DC And RC Failed."},
     {"wglMakeCurrent", "MessageBoxA", "wglDeleteContext", "ReleaseDC", "DestroyWindow", "UnregisterClassA"}},
    {"wglDeleteContext", {"Release Rendering Context Failed."},
     {"wglMakeCurrent", "wglDeleteContext", "MessageBoxA", "ReleaseDC", "DestroyWindow", "UnregisterClassA"}},
    {"ReleaseDC", {"Release Device Context Failed."},
     {"wglMakeCurrent", "wglDeleteContext", "ReleaseDC", "MessageBoxA", "DestroyWindow", "UnregisterClassA"}},
    // A window that stays makes the class refuse to go, as on Windows.
    {"DestroyWindow", {"Could Not Release hWnd.", "Could Not Unregister Class."},
     {"wglMakeCurrent", "wglDeleteContext", "ReleaseDC", "DestroyWindow", "MessageBoxA", "UnregisterClassA",
      "MessageBoxA"}},
    {"UnregisterClassA", {"Could Not Unregister Class."},
     {"wglMakeCurrent", "wglDeleteContext", "ReleaseDC", "DestroyWindow", "UnregisterClassA", "MessageBoxA"}},
};

class CloseFailureTest : public ::testing::TestWithParam<CloseFailure> {};

TEST_P(CloseFailureTest, ToldAndTeardownGoesOn) {
  const CloseFailure& c = GetParam();
  ResetProgram();
  ASSERT_TRUE(OpenTestWindow(false));
  HWND window = AppState.windowHandle;
  HGLRC context = AppState.renderContext;
  size_t boxesBefore = seam::Boxes().size();
  size_t from = seam::Trace().size();
  seam::FailCall(c.failing);
  for (size_t i = 0; i < c.texts.size(); ++i) seam::QueueBoxAnswer(IDOK);

  CloseDisplayWindow();

  std::vector<Box> expected;
  for (const std::string& text : c.texts) expected.push_back({text, "SHUTDOWN ERROR", MB_OK | MB_ICONINFORMATION});
  ExpectBoxes(BoxesFrom(boxesBefore), expected);
  EXPECT_EQ(TracedAmong(kReleaseCalls, from), c.calls);
  ExpectNothingHeld();

  // What the injected failure left behind goes now, so the next test starts clean.
  if (std::string(c.failing) == "wglDeleteContext") wglDeleteContext(context);
  if (std::string(c.failing) == "DestroyWindow") DestroyWindow(window);
  UnregisterLeftoverClass();
}

INSTANTIATE_TEST_SUITE_P(Display, CloseFailureTest, ::testing::ValuesIn(kCloseFailures),
                         [](const ::testing::TestParamInfo<CloseFailure>& info) { return info.param.failing; });

}  // namespace
