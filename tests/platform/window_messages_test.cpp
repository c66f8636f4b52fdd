// Windows, classes and the messages sent into the window procedure during
// creation, showing and destruction, against the real SDL2 on Xvfb.
#include <gtest/gtest.h>

#include "platform_test_support.h"
#include "seam.h"

using namespace platform_test;

namespace {

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    seam::Reset();
    ASSERT_TRUE(RegisterTestClass());
  }
  void TearDown() override { TearDownWindows(window); }
  HWND window = nullptr;
};

TEST_F(WindowTest, CreationSendsLimitsCreateSizeAndMoveBeforeReturning) {
  const CREATESTRUCTA* seen = nullptr;
  std::string nameSeen;
  SetOverride([&](HWND, UINT message, WPARAM, LPARAM lParam, LRESULT*) {
    if (message == WM_CREATE) {
      seen = reinterpret_cast<const CREATESTRUCTA*>(lParam);
      nameSeen = seen->lpszName;
    }
    return false;
  });
  window = CreateTestWindow("Creation", 640, 480, 0, 0);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(LoggedMessages(), (std::vector<UINT>{WM_GETMINMAXINFO, WM_NCCREATE, WM_CREATE, WM_SIZE, WM_MOVE}));
  EXPECT_EQ(nameSeen, "Creation");
  Received size = Logged(WM_SIZE).at(0);
  EXPECT_EQ(size.wParam, static_cast<WPARAM>(SIZE_RESTORED));
  EXPECT_EQ(LOWORD(size.lParam), 640);
  EXPECT_EQ(HIWORD(size.lParam), 480);
  EXPECT_FALSE(IsWindowVisible(window));  // created hidden

  // The outer size was what AdjustWindowRectEx asked for; the client is the rest.
  RECT client{};
  ASSERT_TRUE(GetClientRect(window, &client));
  EXPECT_EQ(client.right, 640);
  EXPECT_EQ(client.bottom, 480);
  RECT outer{};
  ASSERT_TRUE(GetWindowRect(window, &outer));
  RECT expected{0, 0, 640, 480};
  AdjustWindowRectEx(&expected, WS_OVERLAPPEDWINDOW, FALSE, WS_EX_APPWINDOW | WS_EX_WINDOWEDGE);
  EXPECT_EQ(outer.right - outer.left, expected.right - expected.left);
  EXPECT_EQ(outer.bottom - outer.top, expected.bottom - expected.top);
}

TEST_F(WindowTest, AdjustWindowRectExGrowsByTheFrame) {
  struct Case {
    DWORD style;
    BOOL menu;
    RECT grown;
  } cases[] = {
      {WS_OVERLAPPEDWINDOW, FALSE, {-8, -31, 648, 488}},
      {WS_OVERLAPPEDWINDOW, TRUE, {-8, -51, 648, 488}},
      {WS_CAPTION | WS_SYSMENU, FALSE, {-3, -26, 643, 483}},
      {WS_POPUP, FALSE, {0, 0, 640, 480}},
      {WS_POPUP | WS_BORDER, FALSE, {-1, -1, 641, 481}},
  };
  for (const Case& c : cases) {
    RECT rect{0, 0, 640, 480};
    ASSERT_TRUE(AdjustWindowRectEx(&rect, c.style, c.menu, 0));
    EXPECT_EQ(rect.left, c.grown.left) << std::hex << c.style;
    EXPECT_EQ(rect.top, c.grown.top) << std::hex << c.style;
    EXPECT_EQ(rect.right, c.grown.right) << std::hex << c.style;
    EXPECT_EQ(rect.bottom, c.grown.bottom) << std::hex << c.style;
  }
  EXPECT_FALSE(AdjustWindowRectEx(nullptr, WS_OVERLAPPEDWINDOW, FALSE, 0));
}

TEST_F(WindowTest, PopupClientIsTheWholeWindow) {
  window = CreateWindowExA(WS_EX_APPWINDOW, testClass, "Popup", WS_POPUP | WS_CLIPSIBLINGS, 10, 20, 320, 240,
                           nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
  ASSERT_NE(window, nullptr);
  Received size = Logged(WM_SIZE).at(0);
  EXPECT_EQ(LOWORD(size.lParam), 320);
  EXPECT_EQ(HIWORD(size.lParam), 240);
}

TEST_F(WindowTest, ShowSendsShowActivateEraseAndSizeBeforeReturning) {
  window = CreateTestWindow("Showing", 400, 300);
  ASSERT_NE(window, nullptr);
  Log().clear();
  EXPECT_FALSE(ShowWindow(window, SW_SHOW));  // it was hidden
  // The order Wine's desktop sends them in (tests/probe/); the focus comes
  // from DefWindowProcA's WM_ACTIVATE.
  ASSERT_EQ(LoggedMessages(),
            (std::vector<UINT>{WM_SHOWWINDOW, WM_ACTIVATEAPP, WM_ACTIVATE, WM_SETFOCUS, WM_ERASEBKGND, WM_SIZE}));
  EXPECT_EQ(Log()[0].wParam, static_cast<WPARAM>(TRUE));
  EXPECT_EQ(Log()[1].wParam, static_cast<WPARAM>(TRUE));
  EXPECT_EQ(LOWORD(Log()[2].wParam), WA_ACTIVE);
  EXPECT_EQ(HIWORD(Log()[2].wParam), 0);  // not minimised
  EXPECT_NE(Log()[4].wParam, 0u);          // the window's DC to erase with
  EXPECT_EQ(LOWORD(Log()[5].lParam), 400);
  EXPECT_EQ(HIWORD(Log()[5].lParam), 300);
  EXPECT_EQ(GetFocus(), window);
  EXPECT_TRUE(IsWindowVisible(window));
  EXPECT_EQ(GetForegroundWindow(), window);

  Log().clear();
  EXPECT_TRUE(ShowWindow(window, SW_SHOW));  // already visible: nothing more
  EXPECT_TRUE(Log().empty());
}

TEST_F(WindowTest, SetFocusMovesTheFocusAndReturnsThePrevious) {
  window = CreateTestWindow("Focus");
  HWND other = CreateTestWindow("Other");
  ASSERT_NE(window, nullptr);
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(SetFocus(window), nullptr);
  EXPECT_EQ(GetFocus(), window);
  Log().clear();
  EXPECT_EQ(SetFocus(window), window);  // already: nothing is sent
  EXPECT_EQ(SetFocus(other), window);
  EXPECT_EQ(GetFocus(), other);
  ASSERT_EQ(LoggedMessages(), (std::vector<UINT>{WM_KILLFOCUS, WM_SETFOCUS}));
  EXPECT_EQ(Log()[0].window, window);
  EXPECT_EQ(Log()[1].window, other);
  EXPECT_EQ(SetFocus(reinterpret_cast<HWND>(0x4321)), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
  EXPECT_EQ(GetFocus(), other);
  DestroyWindow(other);
  EXPECT_EQ(GetFocus(), nullptr);  // nobody has it after the focus window is gone
}

TEST_F(WindowTest, DestroySendsDestroyThenNcDestroyBeforeReturning) {
  window = CreateTestWindow("Destroying");
  ASSERT_NE(window, nullptr);
  ShowAndFocus(window);
  PostMessageA(window, WM_USER, 0, 0);
  Log().clear();
  ASSERT_TRUE(DestroyWindow(window));
  std::vector<UINT> seen = LoggedMessages();
  ASSERT_GE(seen.size(), 2u);
  EXPECT_EQ(seen[seen.size() - 2], static_cast<UINT>(WM_DESTROY));
  EXPECT_EQ(seen.back(), static_cast<UINT>(WM_NCDESTROY));
  EXPECT_FALSE(IsWindow(window));
  EXPECT_EQ(GetFocus(), nullptr);
  MSG msg;
  EXPECT_FALSE(PeekMessageA(&msg, window, 0, 0, PM_REMOVE));  // its posted messages went with it

  EXPECT_FALSE(DestroyWindow(window));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
  window = nullptr;
}

TEST_F(WindowTest, ProcedureCanRefuseCreation) {
  struct Case {
    UINT refusedAt;
    LRESULT refusal;
    std::vector<UINT> sent;
  } cases[] = {
      {WM_NCCREATE, FALSE, {WM_GETMINMAXINFO, WM_NCCREATE, WM_NCDESTROY}},
      {WM_CREATE, -1, {WM_GETMINMAXINFO, WM_NCCREATE, WM_CREATE, WM_DESTROY, WM_NCDESTROY}},
  };
  for (const Case& c : cases) {
    Log().clear();
    SetOverride([&](HWND, UINT message, WPARAM, LPARAM, LRESULT* result) {
      if (message != c.refusedAt) return false;
      *result = c.refusal;
      return true;
    });
    EXPECT_EQ(CreateTestWindow("Refused"), nullptr);
    EXPECT_EQ(LoggedMessages(), c.sent);
  }
  // No window of the class is left behind.
  EXPECT_TRUE(UnregisterClassA(testClass, GetModuleHandleA(nullptr)));
}

TEST_F(WindowTest, ClassRegistrationRules) {
  WNDCLASSA again{};
  again.lpfnWndProc = RecordingProc;
  again.hInstance = GetModuleHandleA(nullptr);
  again.lpszClassName = "platformtest";  // class names ignore case
  EXPECT_EQ(RegisterClassA(&again), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_ALREADY_EXISTS));

  window = CreateTestWindow("Classy");
  ASSERT_NE(window, nullptr);
  EXPECT_FALSE(UnregisterClassA(testClass, GetModuleHandleA(nullptr)));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_HAS_WINDOWS));
  DestroyWindow(window);
  window = nullptr;
  EXPECT_TRUE(UnregisterClassA(testClass, GetModuleHandleA(nullptr)));
  EXPECT_FALSE(UnregisterClassA(testClass, GetModuleHandleA(nullptr)));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_DOES_NOT_EXIST));

  EXPECT_EQ(CreateTestWindow("NoClass"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CANNOT_FIND_WND_CLASS));
}

TEST_F(WindowTest, TitleIsSetAndRead) {
  window = CreateTestWindow("Varn's OpenGL Framework");
  ASSERT_NE(window, nullptr);
  char title[64] = {};
  EXPECT_EQ(GetWindowTextA(window, title, sizeof title), 23);
  EXPECT_STREQ(title, "Varn's OpenGL Framework");
  ASSERT_TRUE(SetWindowTextA(window, "FPS: 60"));
  char small[5] = {};
  EXPECT_EQ(GetWindowTextA(window, small, sizeof small), 4);  // cut to fit, terminated
  EXPECT_STREQ(small, "FPS:");
  EXPECT_FALSE(SetWindowTextA(reinterpret_cast<HWND>(0x4321), "x"));
}

TEST_F(WindowTest, StockIconsAndCursors) {
  HICON logo = LoadIconA(nullptr, IDI_WINLOGO);
  HICON application = LoadIconA(nullptr, IDI_APPLICATION);
  HCURSOR arrow = LoadCursorA(nullptr, IDC_ARROW);
  EXPECT_NE(logo, nullptr);
  EXPECT_NE(application, nullptr);
  EXPECT_NE(logo, application);
  EXPECT_NE(arrow, nullptr);
  EXPECT_EQ(LoadIconA(nullptr, IDI_WINLOGO), logo);  // stock: the same every time
  EXPECT_EQ(LoadIconA(nullptr, MAKEINTRESOURCEA(1)), nullptr);
  EXPECT_EQ(LoadCursorA(nullptr, MAKEINTRESOURCEA(1)), nullptr);
  EXPECT_EQ(LoadIconA(GetModuleHandleA(nullptr), IDI_WINLOGO), nullptr);  // the program has no resources
}

TEST_F(WindowTest, ShowCursorKeepsTheDisplayCounter) {
  EXPECT_EQ(ShowCursor(FALSE), -1);
  EXPECT_EQ(ShowCursor(FALSE), -2);
  EXPECT_EQ(ShowCursor(TRUE), -1);
  EXPECT_EQ(ShowCursor(TRUE), 0);
}

TEST_F(WindowTest, DefaultProcedureTurnsCloseRequestsIntoDestruction) {
  struct Case {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
  } cases[] = {
      {WM_SYSCOMMAND, SC_CLOSE, 0},
      {WM_SYSKEYDOWN, VK_F4, static_cast<LPARAM>(1u | (0x3Eu << 16) | (1u << 29))},  // Alt+F4
  };
  for (const Case& c : cases) {
    window = CreateTestWindow("Closing");
    ASSERT_NE(window, nullptr);
    Log().clear();
    SendMessageA(window, c.message, c.wParam, c.lParam);
    // Alt+F4's SC_CLOSE is posted, as Windows posts it.
    HWND closing = window;
    PumpUntil([&] { return !IsWindow(closing); }, 1000);
    std::vector<UINT> seen = LoggedMessages();
    EXPECT_NE(std::find(seen.begin(), seen.end(), static_cast<UINT>(WM_CLOSE)), seen.end());
    EXPECT_FALSE(IsWindow(window)) << "WM_CLOSE reached DefWindowProcA, which destroys";
  }
  window = nullptr;
  // F4 without Alt is only a key.
  window = CreateTestWindow("NotClosing");
  SendMessageA(window, WM_SYSKEYDOWN, VK_F4, 1);
  EXPECT_TRUE(IsWindow(window));
  EXPECT_EQ(DefWindowProcA(window, WM_NCCREATE, 0, 0), TRUE);
  EXPECT_EQ(DefWindowProcA(window, WM_USER, 1, 2), 0);
}

TEST_F(WindowTest, DispatchCallsTheProcedureAndReturnsItsResult) {
  window = CreateTestWindow("Dispatching");
  ASSERT_NE(window, nullptr);
  SetOverride([](HWND, UINT message, WPARAM wParam, LPARAM, LRESULT* result) {
    if (message != WM_USER) return false;
    *result = static_cast<LRESULT>(wParam) * 2;
    return true;
  });
  ASSERT_TRUE(PostMessageA(window, WM_USER, 21, 0));
  MSG msg{};
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.hwnd, window);
  EXPECT_EQ(DispatchMessageA(&msg), 42);
  EXPECT_FALSE(PostMessageA(reinterpret_cast<HWND>(0x4321), WM_USER, 0, 0));
}

TEST_F(WindowTest, TraceRecordsAcquisitionAndReleaseInOrder) {
  seam::ClearTrace();
  window = CreateTestWindow("Traced");
  ASSERT_NE(window, nullptr);
  HDC dc = GetDC(window);
  ASSERT_NE(dc, nullptr);
  EXPECT_EQ(ReleaseDC(window, dc), 1);
  EXPECT_TRUE(DestroyWindow(window));
  std::vector<std::string> expected{"AdjustWindowRectEx", "GetModuleHandleA", "CreateWindowExA", "GetDC",
                                    "ReleaseDC", "DestroyWindow"};
  std::vector<std::string> names;
  for (const std::string& name : seam::TraceNames()) {
    if (name != "DefWindowProcA") names.push_back(name);  // the procedure's own calls
  }
  EXPECT_EQ(names, expected);
  const auto& trace = seam::Trace();
  auto find = [&](const char* name) {
    return *std::find_if(trace.begin(), trace.end(), [&](const seam::Call& c) { return c.name == name; });
  };
  EXPECT_EQ(find("CreateWindowExA").handle, reinterpret_cast<uintptr_t>(window));
  EXPECT_EQ(find("CreateWindowExA").detail, testClass);
  EXPECT_EQ(find("GetDC").handle, reinterpret_cast<uintptr_t>(dc));
  EXPECT_EQ(find("ReleaseDC").handle, reinterpret_cast<uintptr_t>(dc));
  EXPECT_EQ(find("DestroyWindow").handle, reinterpret_cast<uintptr_t>(window));
  window = nullptr;
}

TEST_F(WindowTest, InjectedFailuresReturnTheFailureValue) {
  seam::FailCall("CreateWindowExA");
  EXPECT_EQ(CreateTestWindow("Fails"), nullptr);
  EXPECT_TRUE(Log().empty());  // nothing was made, nothing was sent
  EXPECT_TRUE(seam::Trace().back().failed);
  window = CreateTestWindow("Works");  // only the next call failed
  ASSERT_NE(window, nullptr);

  seam::FailCall("GetDC", 2);
  EXPECT_NE(GetDC(window), nullptr);
  EXPECT_EQ(GetDC(window), nullptr);
  EXPECT_NE(GetDC(window), nullptr);

  seam::FailAlways("DestroyWindow");
  EXPECT_FALSE(DestroyWindow(window));
  EXPECT_FALSE(DestroyWindow(window));
  EXPECT_TRUE(IsWindow(window));
  seam::Reset();
  seam::FailCall("RegisterClassA");
  EXPECT_FALSE(RegisterTestClass(CS_OWNDC));
}

}  // namespace
