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

struct Box {
  Box(const std::string& t, const std::string& c, UINT f) : text(t), caption(c), flags(f) {}
  Box(const texts::Box& b) : text(b.text), caption(b.caption), flags(b.flags) {}  // NOLINT: implicit by design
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

// Where the window's outer rectangle belongs: at (0, 0). This screen has no
// window manager to put a frame around a window, so windowed or fullscreen
// the outer rectangle is the 640 x 480 client area itself.
const RECT kExpectedWindowRect = {0, 0, 640, 480};

const std::vector<std::string> kOpenSteps = {
    "GetModuleHandleA", "RegisterClassA", "ChangeDisplaySettingsA", "ShowCursor", "AdjustWindowRectEx",
    "CreateWindowExA", "GetDC", "ChoosePixelFormat", "SetPixelFormat", "wglCreateContext", "wglMakeCurrent",
    "ShowWindow", "SetForegroundWindow", "SetFocus", "MessageBoxA"};

class OpenTest : public ::testing::TestWithParam<ModeCase> {};

TEST_P(OpenTest, BuildsInOrderAndShowsTheWindowLast) {
  const ModeCase& c = GetParam();
  driver::ResetProgram();
  ASSERT_TRUE(OpenTestWindow(c.fullscreen));
  EXPECT_EQ(TracedAmong(kOpenSteps), c.steps);
  EXPECT_EQ(AppState.fullscreen, c.fullscreen);
  EXPECT_EQ(AppState.instance, GetModuleHandleA(nullptr));

  RECT client = {}, outer = {};
  ASSERT_TRUE(GetClientRect(AppState.windowHandle, &client));
  ASSERT_TRUE(GetWindowRect(AppState.windowHandle, &outer));
  EXPECT_EQ(client.right - client.left, 640);
  EXPECT_EQ(client.bottom - client.top, 480);
  EXPECT_EQ(outer.left, kExpectedWindowRect.left);
  EXPECT_EQ(outer.top, kExpectedWindowRect.top);
  EXPECT_EQ(outer.right, kExpectedWindowRect.right);
  EXPECT_EQ(outer.bottom, kExpectedWindowRect.bottom);
  EXPECT_TRUE(IsWindowVisible(AppState.windowHandle));
  EXPECT_EQ(GetFocus(), AppState.windowHandle);
  EXPECT_EQ(wglGetCurrentContext(), AppState.renderContext);
  char title[64] = {};
  GetWindowTextA(AppState.windowHandle, title, sizeof(title));
  EXPECT_STREQ(title, kTitle);

  ExpectBoxes(BoxesFrom(0), {texts::kTexturesFailed});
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
  driver::ResetProgram();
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

std::vector<OpenFailure> OpenFailures() {
  std::vector<OpenFailure> cases = {
      {"Registration", "RegisterClassA", false, {IDOK},
       {texts::kRegisterFailed}, {"MessageBoxA"}, false, false},
      {"ModeRefusedAnsweredYes", "ChangeDisplaySettingsA", true, {IDYES, IDOK},
       {texts::kModeRefused, texts::kTexturesFailed},
       {"MessageBoxA", "wglMakeCurrent", "MessageBoxA"}, true, false},  // no mode, no hidden cursor
      {"ModeRefusedAnsweredNo", "ChangeDisplaySettingsA", true, {IDNO, IDOK},
       {texts::kModeRefused, texts::kWillClose}, {"MessageBoxA", "MessageBoxA"}, false, true},
      {"ModeRefusedBoxFailed", "ChangeDisplaySettingsA", true, {0, IDOK},
       {texts::kModeRefused, texts::kWillClose}, {"MessageBoxA", "MessageBoxA"}, false, true},
  };
  // Steps from the window on: everything made so far is released before the
  // box; when fullscreen, the desktop mode and the cursor come back first.
  const struct {
    const char* name;
    const char* failing;
    texts::Box box;
    std::vector<std::string> released;
  } steps[] = {
      {"Window", "CreateWindowExA", texts::kWindowFailed, {"UnregisterClassA"}},
      {"DeviceContext", "GetDC", texts::kDeviceContextFailed, {"DestroyWindow", "UnregisterClassA"}},
      {"PixelFormatChoice", "ChoosePixelFormat", texts::kChooseFormatFailed,
       {"ReleaseDC", "DestroyWindow", "UnregisterClassA"}},
      {"PixelFormatSetting", "SetPixelFormat", texts::kSetFormatFailed,
       {"ReleaseDC", "DestroyWindow", "UnregisterClassA"}},
      {"ContextCreation", "wglCreateContext", texts::kCreateContextFailed,
       {"ReleaseDC", "DestroyWindow", "UnregisterClassA"}},
      {"ContextActivation", "wglMakeCurrent", texts::kActivateContextFailed,
       {"wglMakeCurrent", "wglDeleteContext", "ReleaseDC", "DestroyWindow", "UnregisterClassA"}},
  };
  for (bool fullscreen : {false, true}) {
    for (const auto& step : steps) {
      std::vector<std::string> after;
      if (fullscreen) after = {"ChangeDisplaySettingsA", "ShowCursor"};
      after.insert(after.end(), step.released.begin(), step.released.end());
      after.push_back("MessageBoxA");
      cases.push_back({std::string(step.name) + (fullscreen ? "Fullscreen" : "Windowed"), step.failing, fullscreen,
                       {IDOK}, {step.box}, after, false, false});
    }
  }
  return cases;
}

class OpenFailureTest : public ::testing::TestWithParam<OpenFailure> {};

TEST_P(OpenFailureTest, TellsTheUserAfterReleasing) {
  const OpenFailure& c = GetParam();
  driver::ResetProgram();
  driver::EnterEmptyDirectory();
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
    driver::ResetProgram();
    ASSERT_TRUE(OpenTestWindow(m.fullscreen));
    size_t from = seam::Trace().size();
    CloseDisplayWindow();
    EXPECT_EQ(TracedAmong(kReleaseCalls, from), m.released) << "fullscreen " << m.fullscreen;
    EXPECT_EQ(seam::Boxes().size(), 1u);  // only the texture warning
    ExpectNothingHeld();
  }
}

TEST(Close, WithNothingMadeOnlyUnregistersTheClass) {
  driver::ResetProgram();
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
  std::vector<texts::Box> boxes;  // in order
  std::vector<std::string> calls;  // release calls and boxes, in order
};

const CloseFailure kCloseFailures[] = {
    {"wglMakeCurrent", {texts::kReleaseDcRcFailed},
     {"wglMakeCurrent", "MessageBoxA", "wglDeleteContext", "ReleaseDC", "DestroyWindow", "UnregisterClassA"}},
    {"wglDeleteContext", {texts::kReleaseRcFailed},
     {"wglMakeCurrent", "wglDeleteContext", "MessageBoxA", "ReleaseDC", "DestroyWindow", "UnregisterClassA"}},
    {"ReleaseDC", {texts::kReleaseDcFailed},
     {"wglMakeCurrent", "wglDeleteContext", "ReleaseDC", "MessageBoxA", "DestroyWindow", "UnregisterClassA"}},
    // A window that stays makes the class refuse to go, as on Windows.
    {"DestroyWindow", {texts::kReleaseWindowFailed, texts::kUnregisterFailed},
     {"wglMakeCurrent", "wglDeleteContext", "ReleaseDC", "DestroyWindow", "MessageBoxA", "UnregisterClassA",
      "MessageBoxA"}},
    {"UnregisterClassA", {texts::kUnregisterFailed},
     {"wglMakeCurrent", "wglDeleteContext", "ReleaseDC", "DestroyWindow", "UnregisterClassA", "MessageBoxA"}},
};

class CloseFailureTest : public ::testing::TestWithParam<CloseFailure> {};

TEST_P(CloseFailureTest, ToldAndTeardownGoesOn) {
  const CloseFailure& c = GetParam();
  driver::ResetProgram();
  ASSERT_TRUE(OpenTestWindow(false));
  HWND window = AppState.windowHandle;
  HGLRC context = AppState.renderContext;
  size_t boxesBefore = seam::Boxes().size();
  size_t from = seam::Trace().size();
  seam::FailCall(c.failing);
  for (size_t i = 0; i < c.boxes.size(); ++i) seam::QueueBoxAnswer(IDOK);

  CloseDisplayWindow();

  ExpectBoxes(BoxesFrom(boxesBefore), std::vector<Box>(c.boxes.begin(), c.boxes.end()));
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
