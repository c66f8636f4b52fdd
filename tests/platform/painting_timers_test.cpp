// What needs painting, timers and GetMessageA's wait, against the real SDL2
// on Xvfb: X's exposures and a show come as WM_PAINT once the queue is
// empty, the class's brush is on the screen, a timer and the window system
// wake a GetMessageA that waits, and every call given a non-window says so.
#include <gtest/gtest.h>

#include <time.h>

#include "platform_test_support.h"
#include "seam.h"

using namespace platform_test;

namespace {

const char* const kPaintClass = "PaintTest";

struct Painted {
  RECT area;
  bool erase;
};

class PaintTest : public ::testing::Test {
 protected:
  void SetUp() override {
    seam::Reset();
    Log().clear();
  }
  void TearDown() override {
    for (HWND w : windows) {
      if (IsWindow(w)) DestroyWindow(w);
    }
    SetOverride(nullptr);
    UnregisterClassA(kPaintClass, GetModuleHandleA(nullptr));
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
    Log().clear();
  }

  // A popup of a class with the given style and background, at (x, y).
  HWND Make(UINT style, HBRUSH background, int x, int y, int width, int height) {
    if (!registered) {
      WNDCLASSEXA wc{};
      wc.cbSize = sizeof wc;
      wc.style = style;
      wc.lpfnWndProc = RecordingProc;
      wc.hInstance = GetModuleHandleA(nullptr);
      wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
      wc.hbrBackground = background;
      wc.lpszClassName = kPaintClass;
      registered = RegisterClassExA(&wc) != 0;
    }
    HWND w = CreateWindowExA(0, kPaintClass, "Paint", WS_POPUP, x, y, width, height, nullptr, nullptr,
                             GetModuleHandleA(nullptr), nullptr);
    windows.push_back(w);
    return w;
  }

  // Paints with BeginPaint and EndPaint, noting what BeginPaint said.
  void PaintAndNote() {
    SetOverride([this](HWND w, UINT message, WPARAM, LPARAM, LRESULT* result) {
      if (message != WM_PAINT) return false;
      PAINTSTRUCT ps;
      BeginPaint(w, &ps);
      painted.push_back(Painted{ps.rcPaint, ps.fErase != 0});
      EndPaint(w, &ps);
      *result = 0;
      return true;
    });
  }

  std::vector<HWND> windows;
  std::vector<Painted> painted;
  bool registered = false;
};

// The client area's centre on the screen, as a screenshot shows it.
const uint8_t* CentrePixel(HWND window, xs::Picture* picture) {
  RECT client{};
  GetClientRect(window, &client);
  POINT centre{client.right / 2, client.bottom / 2};
  ClientToScreen(window, &centre);
  if (!xs::Screenshot(picture)) return nullptr;
  return picture->At(centre.x, centre.y);
}

TEST_F(PaintTest, ShowAndExposureArePaintedWithTheClassBrush) {
  HWND window = Make(CS_OWNDC, CreateSolidBrush(RGB(255, 0, 0)), 20, 20, 200, 150);
  ASSERT_NE(window, nullptr);
  Log().clear();
  ShowWindow(window, SW_SHOW);
  // The erase is sent at once; the paint waits for the queue to run dry.
  EXPECT_EQ(Logged(WM_ERASEBKGND).size(), 1u);
  EXPECT_TRUE(Logged(WM_PAINT).empty());
  ASSERT_TRUE(PumpUntil([] { return !Logged(WM_PAINT).empty(); }));
  PumpFor(200);
  xs::Picture screen;
  const uint8_t* pixel = CentrePixel(window, &screen);
  ASSERT_NE(pixel, nullptr) << xs::LastFailure();
  EXPECT_EQ(pixel[0], 255);
  EXPECT_EQ(pixel[1], 0);
  EXPECT_EQ(pixel[2], 0);

  // Another window over it and gone again: X exposes what it covered.
  HWND cover = Make(CS_OWNDC, nullptr, 60, 60, 100, 80);
  ShowWindow(cover, SW_SHOWNOACTIVATE);
  PumpFor(200);
  Log().clear();
  DestroyWindow(cover);
  ASSERT_TRUE(PumpUntil([&] {
    for (const Received& r : Logged(WM_PAINT)) {
      if (r.window == window) return true;
    }
    return false;
  }));
  RECT update{};
  EXPECT_FALSE(GetUpdateRect(window, &update, FALSE)) << "DefWindowProcA validated it";
}

TEST_F(PaintTest, UpdateWindowPaintsAtOnceWhatWasInvalidated) {
  HWND window = Make(CS_OWNDC, nullptr, 0, 0, 200, 150);
  ShowWindow(window, SW_SHOW);
  PumpFor(200);
  PaintAndNote();
  painted.clear();
  RECT part{10, 20, 50, 60};
  ASSERT_TRUE(InvalidateRect(window, &part, TRUE));
  RECT update{};
  ASSERT_TRUE(GetUpdateRect(window, &update, FALSE));
  EXPECT_EQ(update.left, 10);
  EXPECT_EQ(update.bottom, 60);
  ASSERT_TRUE(UpdateWindow(window));
  ASSERT_EQ(painted.size(), 1u) << "sent before UpdateWindow returned";
  EXPECT_EQ(painted[0].area.left, 10);
  EXPECT_EQ(painted[0].area.top, 20);
  EXPECT_EQ(painted[0].area.right, 50);
  EXPECT_EQ(painted[0].area.bottom, 60);
  EXPECT_TRUE(painted[0].erase) << "the class has no brush: the erase is left to the paint";
  EXPECT_FALSE(GetUpdateRect(window, &update, FALSE));
  EXPECT_TRUE(UpdateWindow(window));
  EXPECT_EQ(painted.size(), 1u) << "nothing left to paint";

  // Validating part of it keeps the rest.
  InvalidateRect(window, nullptr, FALSE);
  RECT top{0, 0, 200, 100};
  ValidateRect(window, &top);
  ASSERT_TRUE(GetUpdateRect(window, &update, FALSE));
  EXPECT_EQ(update.top, 100);
  EXPECT_EQ(update.bottom, 150);
}

TEST_F(PaintTest, ResizingInvalidatesAsTheClassAsks) {
  struct Case {
    UINT style;
    RECT expected;  // what needs painting after a wider window
  } cases[] = {
      {CS_OWNDC | CS_HREDRAW | CS_VREDRAW, {0, 0, 300, 150}},
      {CS_OWNDC, {200, 0, 300, 150}},
  };
  for (const Case& c : cases) {
    HWND window = Make(c.style, nullptr, 0, 0, 200, 150);
    ShowWindow(window, SW_SHOW);
    PumpFor(200);
    ASSERT_TRUE(MoveWindow(window, 0, 0, 300, 150, TRUE));
    RECT update{};
    ASSERT_TRUE(GetUpdateRect(window, &update, FALSE)) << std::hex << c.style;
    EXPECT_EQ(update.left, c.expected.left) << std::hex << c.style;
    EXPECT_EQ(update.right, c.expected.right) << std::hex << c.style;
    EXPECT_EQ(update.bottom, c.expected.bottom) << std::hex << c.style;
    DestroyWindow(window);
    UnregisterClassA(kPaintClass, GetModuleHandleA(nullptr));
    registered = false;
  }
}

TEST_F(PaintTest, AnUnpaintedWindowGetsPaintAgainAfterWhatIsPosted) {
  HWND window = Make(CS_OWNDC, nullptr, 0, 0, 200, 150);
  ShowWindow(window, SW_SHOW);
  PumpFor(200);
  InvalidateRect(window, nullptr, FALSE);
  PostMessageA(window, WM_USER, 0, 0);
  MSG msg;
  ASSERT_EQ(GetMessageA(&msg, nullptr, 0, 0), TRUE);
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER)) << "posted messages come before WM_PAINT";
  for (int i = 0; i < 3; ++i) {
    ASSERT_EQ(GetMessageA(&msg, nullptr, 0, 0), TRUE);
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_PAINT)) << "taking it does not validate";
    EXPECT_EQ(msg.hwnd, window);
  }
  ValidateRect(window, nullptr);
  EXPECT_FALSE(PeekMessageA(&msg, window, WM_PAINT, WM_PAINT, PM_REMOVE));
}

double Seconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

int timerProcedureCalls = 0;
void CALLBACK CountTicks(HWND, UINT, UINT_PTR, DWORD) { ++timerProcedureCalls; }

TEST_F(PaintTest, GetMessageWaitsForTheTimerAndTimersCoalesce) {
  HWND window = Make(CS_OWNDC, nullptr, 0, 0, 200, 150);
  ShowWindow(window, SW_SHOW);
  PumpFor(200);
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);

  ASSERT_EQ(SetTimer(window, 5, 150, nullptr), 5u);
  const double start = Seconds();
  ASSERT_EQ(GetMessageA(&msg, nullptr, 0, 0), TRUE);
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_TIMER));
  EXPECT_EQ(msg.wParam, 5u);
  // It waited for the timer: not an early return (the bound is the timer's).
  EXPECT_GE(Seconds() - start, 0.14);

  // Busy for many periods: one WM_TIMER stands for them all.
  timespec busy{0, 600 * 1000 * 1000};
  nanosleep(&busy, nullptr);
  int timers = 0;
  while (PeekMessageA(&msg, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE)) ++timers;
  EXPECT_EQ(timers, 1);
  EXPECT_TRUE(KillTimer(window, 5));
  EXPECT_FALSE(KillTimer(window, 5));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));

  // A thread timer with a procedure: DispatchMessageA calls it.
  UINT_PTR thread = SetTimer(nullptr, 0, 20, CountTicks);
  ASSERT_NE(thread, 0u);
  timerProcedureCalls = 0;
  while (timerProcedureCalls < 3 && GetMessageA(&msg, nullptr, 0, 0) > 0) DispatchMessageA(&msg);
  EXPECT_EQ(timerProcedureCalls, 3);
  EXPECT_TRUE(KillTimer(nullptr, thread));

  // A window's timers go with it.
  SetTimer(window, 6, 10, nullptr);
  DestroyWindow(window);
  nanosleep(&busy, nullptr);
  EXPECT_FALSE(PeekMessageA(&msg, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE));
}

TEST_F(PaintTest, CallsGivenANonWindowSayItIsNone) {
  HWND none = reinterpret_cast<HWND>(0x4321);
  RECT rect{0, 0, 1, 1};
  POINT point{0, 0};
  PAINTSTRUCT ps;
  MSG msg;
  struct Case {
    const char* call;
    std::function<long long()> make;
  } cases[] = {
      {"InvalidateRect", [&] { return InvalidateRect(none, nullptr, TRUE); }},
      {"ValidateRect", [&] { return ValidateRect(none, nullptr); }},
      {"GetUpdateRect", [&] { return GetUpdateRect(none, &rect, FALSE); }},
      {"UpdateWindow", [&] { return UpdateWindow(none); }},
      {"BeginPaint", [&] { return BeginPaint(none, &ps) != nullptr; }},
      {"GetWindowLongPtrA", [&] { return GetWindowLongPtrA(none, GWLP_USERDATA); }},
      {"SetWindowLongPtrA", [&] { return SetWindowLongPtrA(none, GWLP_USERDATA, 1); }},
      {"GetClassLongPtrA", [&] { return static_cast<long long>(GetClassLongPtrA(none, GCLP_HCURSOR)); }},
      {"SetClassLongPtrA", [&] { return static_cast<long long>(SetClassLongPtrA(none, GCLP_HCURSOR, 0)); }},
      {"MoveWindow", [&] { return MoveWindow(none, 0, 0, 10, 10, TRUE); }},
      {"SetWindowPos", [&] { return SetWindowPos(none, nullptr, 0, 0, 10, 10, SWP_NOZORDER); }},
      {"ClientToScreen", [&] { return ClientToScreen(none, &point); }},
      {"ScreenToClient", [&] { return ScreenToClient(none, &point); }},
      {"GetClientRect", [&] { return GetClientRect(none, &rect); }},
      {"SetCapture", [&] { return SetCapture(none) != nullptr; }},
      {"GetMessageA (-1)", [&] { return GetMessageA(&msg, none, 0, 0) + 1; }},
  };
  for (const Case& c : cases) {
    SetLastError(0);
    EXPECT_EQ(c.make(), 0) << c.call;
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE)) << c.call;
  }
  // Timers take Windows' handle error, as Wine has it.
  SetLastError(0);
  EXPECT_EQ(SetTimer(none, 1, 10, nullptr), 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

// What the window system reports reaches a program waiting in GetMessageA:
// the focus going to another client, and coming back.
TEST_F(PaintTest, FocusChangesReachAWaitingGetMessage) {
  HWND window = Make(CS_OWNDC, nullptr, 0, 0, 200, 150);
  ShowWindow(window, SW_SHOW);
  SetFocus(window);
  PumpFor(300);
  ASSERT_TRUE(xs::Succeeds("xmessage -title varngl-other -geometry +300+300 other >/dev/null 2>&1 &"));
  xs::WindowId id = xs::WaitForWindow("^varngl-other$", 5);
  ASSERT_NE(id, 0u);
  Log().clear();
  // While GetMessageA waits: the focus goes half a second from now, and
  // comes back half a second later.
  ASSERT_TRUE(xs::Succeeds("(sleep 0.5; xdotool windowfocus " + xs::HexId(id) + ") >/dev/null 2>&1 &"));
  auto waitFor = [&](UINT kind) {
    MSG msg;
    double start = Seconds();
    while (Seconds() - start < 5 && GetMessageA(&msg, nullptr, 0, 0) > 0) {
      DispatchMessageA(&msg);
      if (msg.message == kind) return true;
    }
    return false;
  };
  EXPECT_TRUE(waitFor(WM_KILLFOCUS));
  xs::WindowId ours = xs::FindWindows("^Paint$").empty() ? 0 : xs::FindWindows("^Paint$")[0];
  ASSERT_NE(ours, 0u);
  ASSERT_TRUE(xs::Succeeds("(sleep 0.5; xdotool windowfocus " + xs::HexId(ours) + ") >/dev/null 2>&1 &"));
  EXPECT_TRUE(waitFor(WM_SETFOCUS));
  EXPECT_EQ(GetFocus(), window);
  xs::Succeeds("xdotool windowkill " + xs::HexId(id));
}

}  // namespace
