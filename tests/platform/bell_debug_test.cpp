// MessageBeep rings the X server's bell, which a listener of XKB's bell
// notices sees, with a window of ours open and without; OutputDebugStringA
// writes to standard error; ZeroMemory and its kin are Windows' macros.
#include <gtest/gtest.h>

#include <X11/XKBlib.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform_test_support.h"
#include "seam.h"

using namespace platform_test;

namespace {

// A connection of the test's own that hears the server's bell.
class BellListener {
 public:
  BellListener() {
    int opcode = 0, error = 0, major = XkbMajorVersion, minor = XkbMinorVersion;
    display_ = XkbOpenDisplay(nullptr, &event_, &error, &major, &minor, &opcode);
    if (display_ != nullptr) XkbSelectEvents(display_, XkbUseCoreKbd, XkbBellNotifyMask, XkbBellNotifyMask);
    if (display_ != nullptr) XSync(display_, False);
  }
  ~BellListener() {
    if (display_ != nullptr) XCloseDisplay(display_);
  }
  bool Ready() const { return display_ != nullptr; }
  // The bells heard within the time.
  int Heard(int milliseconds) {
    int bells = 0;
    for (int waited = 0; waited <= milliseconds; waited += 10) {
      XSync(display_, False);
      while (XPending(display_) > 0) {
        XEvent event;
        XNextEvent(display_, &event);
        if (event.type == event_ && reinterpret_cast<XkbAnyEvent*>(&event)->xkb_type == XkbBellNotify) ++bells;
      }
      if (bells > 0) break;
      usleep(10000);
    }
    return bells;
  }

 private:
  Display* display_ = nullptr;
  int event_ = 0;  // XKB's event code
};

TEST(Bell, MessageBeepRingsTheServersBellWithAndWithoutAWindow) {
  seam::Reset();
  BellListener listener;
  ASSERT_TRUE(listener.Ready());
  EXPECT_EQ(listener.Heard(0), 0);
  EXPECT_TRUE(MessageBeep(MB_OK));
  EXPECT_EQ(listener.Heard(2000), 1) << "no window: a connection of its own";
  ASSERT_TRUE(RegisterTestClass());
  HWND window = CreateTestWindow("Bell", 64, 48);
  ShowWindow(window, SW_SHOW);
  PumpFor(100);
  for (UINT type : {static_cast<UINT>(MB_ICONERROR), static_cast<UINT>(MB_ICONWARNING), 0xFFFFFFFFu}) {
    EXPECT_TRUE(MessageBeep(type)) << type;
    EXPECT_EQ(listener.Heard(2000), 1) << type;
  }
  TearDownWindows(window);
  seam::FailCall("MessageBeep");
  SetLastError(0);
  EXPECT_FALSE(MessageBeep(MB_OK));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_SUPPORTED));
  EXPECT_EQ(listener.Heard(200), 0);
  seam::Reset();
}

TEST(DebugOutput, OutputDebugStringGoesToStandardError) {
  std::fflush(stderr);
  int saved = dup(STDERR_FILENO);
  int pipeEnds[2];
  ASSERT_EQ(pipe(pipeEnds), 0);
  dup2(pipeEnds[1], STDERR_FILENO);
  OutputDebugStringA("first line\n");
  OutputDebugStringA(nullptr);
  OutputDebugStringA("no newline: the text as it is");
  dup2(saved, STDERR_FILENO);
  close(saved);
  close(pipeEnds[1]);
  std::string written;
  char chunk[256];
  for (ssize_t n; (n = read(pipeEnds[0], chunk, sizeof chunk)) > 0;) written.append(chunk, static_cast<size_t>(n));
  close(pipeEnds[0]);
  EXPECT_EQ(written, "first line\nno newline: the text as it is");
}

TEST(MemoryMacros, AsWindowsHasThem) {
  char block[8] = {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'};
  ZeroMemory(block + 1, 2);
  EXPECT_EQ(std::string(block, 8), std::string("a\0\0defgh", 8));
  FillMemory(block, 3, 'x');
  CopyMemory(block + 6, "yz", 2);
  MoveMemory(block + 1, block, 4);  // overlapping
  EXPECT_EQ(std::string(block, 8), "xxxxdfyz");
}

}  // namespace
