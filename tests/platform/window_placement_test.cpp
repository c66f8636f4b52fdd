// Placing and sizing windows under a real window manager (openbox): what
// MoveWindow and SetWindowPos ask is where the frame ends up, a changed
// style changes the frame, and CW_USEDEFAULT and WM_GETMINMAXINFO reach the
// window manager as Windows programs mean them.
#include <gtest/gtest.h>

#include "platform_test_support.h"
#include "seam.h"

using namespace platform_test;

namespace {

class PlacementTest : public ::testing::Test {
 protected:
  void SetUp() override {
    seam::Reset();
    ASSERT_TRUE(RegisterTestClass());
  }
  void TearDown() override { TearDownWindows(window); }

  // Shows the window titled `title` and waits for the window manager's frame.
  xs::WindowId ShowFramed(const char* title) {
    ShowAndFocus(window);
    xs::WindowId id = xs::WaitForTitled(title, 5);
    xs::Extents extents;
    for (int i = 0; i < 50 && id != 0 && !xs::FrameExtents(id, &extents); ++i) PumpFor(50);
    PumpFor(200);
    return id;
  }
  HWND window = nullptr;
};

TEST_F(PlacementTest, MoveWindowAndSetWindowPosPlaceTheOuterFrame) {
  window = CreateTestWindow("Placed", 300, 200, 20, 20);
  xs::WindowId id = ShowFramed("Placed");
  ASSERT_NE(id, 0u);
  xs::Extents frame;
  ASSERT_TRUE(xs::FrameExtents(id, &frame));
  Log().clear();
  ASSERT_TRUE(MoveWindow(window, 100, 80, 400, 300, TRUE));
  // Sent before it returns, as on Windows: DefWindowProcA makes WM_MOVE and
  // WM_SIZE of WM_WINDOWPOSCHANGED.
  EXPECT_EQ(LoggedMessages(),
            (std::vector<UINT>{WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_MOVE, WM_SIZE}));
  Received size = Logged(WM_SIZE).at(0);
  EXPECT_EQ(LOWORD(size.lParam), 400 - frame.left - frame.right);
  EXPECT_EQ(HIWORD(size.lParam), 300 - frame.top - frame.bottom);
  PumpFor(400);
  int x = 0;
  int y = 0;
  ASSERT_TRUE(xs::OuterCorner(id, &x, &y));
  EXPECT_EQ(x, 100);
  EXPECT_EQ(y, 80);
  RECT outer{};
  ASSERT_TRUE(GetWindowRect(window, &outer));
  EXPECT_EQ(outer.left, 100);
  EXPECT_EQ(outer.top, 80);
  EXPECT_EQ(outer.right, 500);
  EXPECT_EQ(outer.bottom, 380);
  xs::Geometry client;
  ASSERT_TRUE(xs::GetGeometry(id, &client));
  POINT origin{0, 0};
  ASSERT_TRUE(ClientToScreen(window, &origin));
  EXPECT_EQ(origin.x, client.x);
  EXPECT_EQ(origin.y, client.y);

  // A size alone keeps the place; the procedure may change the request.
  SetOverride([](HWND, UINT message, WPARAM, LPARAM lParam, LRESULT*) {
    if (message == WM_WINDOWPOSCHANGING) reinterpret_cast<WINDOWPOS*>(lParam)->cx = 350;
    return false;
  });
  Log().clear();
  ASSERT_TRUE(SetWindowPos(window, nullptr, 0, 0, 320, 240, SWP_NOMOVE | SWP_NOZORDER));
  EXPECT_EQ(LoggedMessages(), (std::vector<UINT>{WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_SIZE}));
  PumpFor(400);
  ASSERT_TRUE(GetWindowRect(window, &outer));
  EXPECT_EQ(outer.left, 100);
  EXPECT_EQ(outer.right - outer.left, 350);
  EXPECT_EQ(outer.bottom - outer.top, 240);
}

TEST_F(PlacementTest, AStyleAppliedWithFrameChangedAndTheTopmostOrder) {
  window = CreateTestWindow("Restyled", 300, 200, 20, 20);
  xs::WindowId id = ShowFramed("Restyled");
  ASSERT_NE(id, 0u);
  Log().clear();
  LONG_PTR old = SetWindowLongPtrA(window, GWL_STYLE, WS_POPUP | WS_VISIBLE);
  EXPECT_EQ(old & WS_CAPTION, static_cast<LONG_PTR>(WS_CAPTION));
  EXPECT_EQ(LoggedMessages(), (std::vector<UINT>{WM_STYLECHANGING, WM_STYLECHANGED}));
  ASSERT_TRUE(SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_FRAMECHANGED));
  bool unframed = false;
  for (int i = 0; i < 40 && !unframed; ++i) {
    PumpFor(50);
    xs::Extents extents;
    unframed = !xs::FrameExtents(id, &extents) ||
               (extents.left == 0 && extents.right == 0 && extents.top == 0 && extents.bottom == 0);
  }
  EXPECT_TRUE(unframed) << "a popup has no frame";
  EXPECT_NE(xs::Shell("xprop -id " + xs::HexId(id) + " _NET_WM_STATE").find("_NET_WM_STATE_ABOVE"),
            std::string::npos);
  EXPECT_EQ(static_cast<DWORD>(GetWindowLongPtrA(window, GWL_STYLE)), static_cast<DWORD>(WS_POPUP | WS_VISIBLE));
}

TEST_F(PlacementTest, DefaultPlaceAndSizeAndTheProceduresLimits) {
  SetOverride([](HWND, UINT message, WPARAM, LPARAM lParam, LRESULT*) {
    if (message == WM_GETMINMAXINFO) reinterpret_cast<MINMAXINFO*>(lParam)->ptMinTrackSize = POINT{416, 339};
    return false;
  });
  window = CreateWindowExA(0, testClass, "Defaulted", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
                           CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(Logged(WM_GETMINMAXINFO).size(), 1u);
  RECT client{};
  ASSERT_TRUE(GetClientRect(window, &client));
  // Three quarters of the 1024 x 768 screen, less the frame model's frame.
  RECT frame{0, 0, 0, 0};
  AdjustWindowRect(&frame, WS_OVERLAPPEDWINDOW, FALSE);
  EXPECT_EQ(client.right, 768 - (frame.right - frame.left));
  EXPECT_EQ(client.bottom, 576 - (frame.bottom - frame.top));
  xs::WindowId id = ShowFramed("Defaulted");
  ASSERT_NE(id, 0u);
  RECT outer{};
  ASSERT_TRUE(GetWindowRect(window, &outer));
  EXPECT_GE(outer.left, 0) << "the window manager placed it on the screen";
  EXPECT_GE(outer.top, 0);
  EXPECT_LE(outer.right, 1024);
  EXPECT_LE(outer.bottom, 768);
  // The limit, in client terms, is the window manager's smallest size.
  std::string hints = xs::Shell("xprop -id " + xs::HexId(id) + " WM_NORMAL_HINTS");
  EXPECT_NE(hints.find("minimum size: 400 by 300"), std::string::npos) << hints;
}

}  // namespace
