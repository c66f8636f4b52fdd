// Behaviour that needs a window manager (openbox): the close button,
// minimise and restore, and a fullscreen popup in a changed display mode.
// The screen is Xvfb's 640x480x16, which has exactly that mode.
#include <gtest/gtest.h>

#include "platform_test_support.h"
#include "seam.h"

using namespace platform_test;

namespace {

class WindowManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    seam::Reset();
    ASSERT_TRUE(RegisterTestClass());
  }
  void TearDown() override {
    ChangeDisplaySettingsA(nullptr, 0);
    TearDownWindows(window);
  }
  // A shown overlapped window and its X window id.
  unsigned long OpenShown(const char* title, int width, int height) {
    window = CreateTestWindow(title, width, height);
    if (window == nullptr) return 0;
    ShowAndFocus(window);
    unsigned long id = xs::WaitForTitled(title, 5);
    Log().clear();
    return id;
  }
  HWND window = nullptr;
};

TEST_F(WindowManagerTest, CloseButtonEndsInClose) {
  unsigned long id = OpenShown("CloseMe", 320, 240);
  ASSERT_NE(id, 0u);
  // openbox takes Alt+F4 itself and asks the window to close (WM_DELETE_WINDOW),
  // which is what the title bar's close button does.
  ASSERT_TRUE(xs::Succeeds("xdotool windowactivate --sync " + xs::HexId(id) + " key alt+F4")) << xs::LastFailure();
  ASSERT_TRUE(PumpUntil([] { return !Logged(WM_CLOSE).empty(); }));
  std::vector<Received> commands = Logged(WM_SYSCOMMAND);
  ASSERT_FALSE(commands.empty());
  EXPECT_EQ(commands[0].wParam & 0xFFF0, static_cast<WPARAM>(SC_CLOSE));
  window = nullptr;  // DefWindowProcA destroyed it on WM_CLOSE
}

TEST_F(WindowManagerTest, MinimiseAndRestoreReportSizeAndActivation) {
  unsigned long id = OpenShown("MinimiseMe", 400, 300);
  ASSERT_NE(id, 0u);

  ASSERT_TRUE(xs::Succeeds("xdotool windowminimize " + xs::HexId(id))) << xs::LastFailure();
  auto sizeKind = [](WPARAM kind) {
    return [kind] {
      for (const Received& r : Logged(WM_SIZE)) {
        if (r.wParam == kind) return true;
      }
      return false;
    };
  };
  ASSERT_TRUE(PumpUntil(sizeKind(SIZE_MINIMIZED)));
  PumpFor(200);
  Received minimised = Logged(WM_SIZE).back();
  EXPECT_EQ(minimised.wParam, static_cast<WPARAM>(SIZE_MINIMIZED));
  EXPECT_EQ(minimised.lParam, 0);
  ASSERT_FALSE(Logged(WM_ACTIVATE).empty());
  EXPECT_EQ(HIWORD(Logged(WM_ACTIVATE).back().wParam), 1);  // minimised
  RECT client{};
  GetClientRect(window, &client);
  EXPECT_EQ(client.right, 0);

  Log().clear();
  ASSERT_TRUE(xs::Succeeds("xdotool windowactivate " + xs::HexId(id))) << xs::LastFailure();
  ASSERT_TRUE(PumpUntil(sizeKind(SIZE_RESTORED)));
  PumpFor(200);
  Received restored = Logged(WM_SIZE).back();
  EXPECT_EQ(restored.wParam, static_cast<WPARAM>(SIZE_RESTORED));
  EXPECT_EQ(LOWORD(restored.lParam), 400);
  EXPECT_EQ(HIWORD(restored.lParam), 300);
  ASSERT_FALSE(Logged(WM_ACTIVATE).empty());
  EXPECT_EQ(HIWORD(Logged(WM_ACTIVATE).back().wParam), 0);  // no longer minimised
}

// The real size is what the procedure hears last, whoever chose it: the
// window manager resizing or maximising the window, or a fullscreen window
// made the mode's size while it was shown, after ShowWindow's own WM_SIZE.
TEST_F(WindowManagerTest, TheProcedureHearsTheRealSizeWhoeverChoseIt) {
  auto lastSize = [] {
    std::vector<Received> sizes = Logged(WM_SIZE);
    return sizes.empty() ? -1 : static_cast<long>(sizes.back().lParam);
  };
  auto hears = [&](int width, int height) {
    return PumpUntil([&] { return lastSize() == MAKELPARAM(width, height); }, 3000);
  };
  unsigned long id = OpenShown("ResizeMe", 400, 300);
  ASSERT_NE(id, 0u);
  ASSERT_TRUE(xs::Succeeds("xdotool windowsize " + xs::HexId(id) + " 500 350")) << xs::LastFailure();
  EXPECT_TRUE(hears(500, 350)) << lastSize();
  Log().clear();
  ShowWindow(window, SW_MAXIMIZE);
  ASSERT_TRUE(PumpUntil([] { return !Logged(WM_SIZE).empty() && Logged(WM_SIZE).back().wParam == SIZE_MAXIMIZED; }));
  PumpFor(200);
  RECT client{};
  ASSERT_TRUE(GetClientRect(window, &client));
  EXPECT_GT(client.right, 500);
  EXPECT_EQ(lastSize(), MAKELPARAM(client.right, client.bottom));
  DestroyWindow(window);

  DEVMODEA mode = DisplayMode(640, 480, 16);
  ASSERT_EQ(ChangeDisplaySettingsA(&mode, CDS_FULLSCREEN), DISP_CHANGE_SUCCESSFUL);
  window = CreateWindowExA(WS_EX_APPWINDOW, testClass, "Oversized", WS_POPUP, 0, 0, 800, 600, nullptr, nullptr,
                           GetModuleHandleA(nullptr), nullptr);
  ASSERT_NE(window, nullptr);
  ShowWindow(window, SW_SHOW);
  Log().clear();  // what ShowWindow sent: the program may set itself up for its own size now
  EXPECT_TRUE(hears(640, 480)) << lastSize();
}

TEST_F(WindowManagerTest, DisplayModesTheScreenDoesNotHaveAreRefused) {
  struct Case {
    DWORD width, height, bits;
  } cases[] = {{800, 600, 16}, {640, 480, 24}, {320, 240, 16}};
  for (const Case& c : cases) {
    DEVMODEA mode = DisplayMode(c.width, c.height, c.bits);
    EXPECT_EQ(ChangeDisplaySettingsA(&mode, CDS_FULLSCREEN), DISP_CHANGE_BADMODE) << c.width << "x" << c.bits;
  }
}

TEST_F(WindowManagerTest, FullscreenPopupCoversTheScreenInTheChangedMode) {
  DEVMODEA mode = DisplayMode(640, 480, 16);
  ASSERT_EQ(ChangeDisplaySettingsA(&mode, CDS_FULLSCREEN), DISP_CHANGE_SUCCESSFUL);
  window = CreateWindowExA(WS_EX_APPWINDOW, testClass, "Fullscreen", WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN,
                           0, 0, 640, 480, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
  ASSERT_NE(window, nullptr);
  ShowAndFocus(window);
  unsigned long id = xs::WaitForTitled("Fullscreen", 5);
  ASSERT_NE(id, 0u);
  // The X window itself, as the server sees it.
  std::string info = xs::Shell("xwininfo -id " + xs::HexId(id));
  EXPECT_NE(info.find("Absolute upper-left X:  0"), std::string::npos) << info;
  EXPECT_NE(info.find("Absolute upper-left Y:  0"), std::string::npos) << info;
  EXPECT_NE(info.find("Width: 640"), std::string::npos) << info;
  EXPECT_NE(info.find("Height: 480"), std::string::npos) << info;
  std::string state = xs::Shell("xprop -id " + xs::HexId(id) + " _NET_WM_STATE");
  EXPECT_NE(state.find("_NET_WM_STATE_FULLSCREEN"), std::string::npos) << state;
  RECT client{};
  ASSERT_TRUE(GetClientRect(window, &client));
  EXPECT_EQ(client.right, 640);
  EXPECT_EQ(client.bottom, 480);

  // Back to the desktop: the window leaves fullscreen.
  EXPECT_EQ(ChangeDisplaySettingsA(nullptr, 0), DISP_CHANGE_SUCCESSFUL);
  PumpFor(300);
  state = xs::Shell("xprop -id " + xs::HexId(id) + " _NET_WM_STATE");
  EXPECT_EQ(state.find("_NET_WM_STATE_FULLSCREEN"), std::string::npos) << state;
}

}  // namespace
