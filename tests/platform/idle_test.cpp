// A program waiting in GetMessageA, as a user has it running: its window up
// and a timer ticking, it uses next to no processor time (counted in the
// kernel's ticks of its own use over five seconds, however long the machine
// took to get round to it), and a stop signal still ends it through its own
// WM_CLOSE. And the screen saver's question, asked of a window in front.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "platform_test_support.h"
#include "seam.h"
#include "test_tree.h"

using namespace platform_test;

namespace {

// The processor time the process has used so far, in the kernel's ticks
// (fields 14 and 15 of /proc/PID/stat, after the name in parentheses).
long UsedTicks(pid_t pid) {
  std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
  std::string all((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  size_t end = all.rfind(')');
  if (end == std::string::npos) return -1;
  std::istringstream fields(all.substr(end + 2));
  std::string field;
  long user = 0;
  long system = 0;
  for (int i = 3; i <= 15 && fields >> field; ++i) {
    if (i == 14) user = std::stol(field);
    if (i == 15) system = std::stol(field);
  }
  return user + system;
}

int Ticks(const std::string& log) {
  int count = 0;
  std::istringstream lines(log);
  std::string line;
  while (std::getline(lines, line)) count += line.rfind("tick ", 0) == 0 ? 1 : 0;
  return count;
}

TEST(IdleTest, WaitingInGetMessageUsesNextToNoProcessorAndAStopSignalEndsIt) {
  xs::Process program = xs::Start(tree::BinaryDir() + "/tests/platform/idle_program", xs::MakeWorkDir());
  ASSERT_NE(program.pid, -1);
  ASSERT_NE(xs::WaitForWindow("^Idle$", 10, &program), 0u) << xs::ReadLog(program);
  xs::SleepSeconds(1);  // past its start
  const long before = UsedTicks(program.pid);
  const int ticksBefore = Ticks(xs::ReadLog(program));
  xs::SleepSeconds(5);
  const long used = UsedTicks(program.pid) - before;
  const int ticked = Ticks(xs::ReadLog(program)) - ticksBefore;
  const long perSecond = sysconf(_SC_CLK_TCK);
  // A busy wait would use all 5 seconds, a wait polling every millisecond a
  // few percent; waiting in poll() and waking 4 times a second, nothing a
  // tick counts.
  EXPECT_LE(used, perSecond / 20) << used << " ticks of " << perSecond << " a second in 5 s";
  std::printf("processor time used waiting 5 s: %ld ticks of 1/%ld s\n", used, perSecond);
  EXPECT_GE(ticked, 5) << "the timer went on ticking while it waited";

  ASSERT_EQ(kill(program.pid, SIGTERM), 0);
  ASSERT_TRUE(xs::WaitForExit(program, 10)) << xs::ReadLog(program);
  EXPECT_EQ(program.status, 0);
  EXPECT_NE(xs::ReadLog(program).find("ended 0"), std::string::npos) << xs::ReadLog(program);
}

bool SaverOn() {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return false;
  XScreenSaverInfo* info = XScreenSaverAllocInfo();
  XScreenSaverQueryInfo(display, DefaultRootWindow(display), info);
  const bool on = info->state == ScreenSaverOn;
  XFree(info);
  XCloseDisplay(display);
  return on;
}

class ScreenSaverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    seam::Reset();
    ASSERT_TRUE(xs::Succeeds("xset s 2 0 s noblank")) << xs::LastFailure();
    ASSERT_TRUE(RegisterTestClass());
  }
  void TearDown() override {
    TearDownWindows(window);
    xs::Succeeds("xset s off s reset");
  }
  HWND window = nullptr;
};

bool IsScreenSave(const Received& r) { return r.message == WM_SYSCOMMAND && (r.wParam & 0xFFF0) == SC_SCREENSAVE; }

TEST_F(ScreenSaverTest, TheActiveWindowIsAskedAndMayRefuseOrLetTheSaverStart) {
  window = CreateTestWindow("Saver");
  ASSERT_NE(window, nullptr);
  ShowAndFocus(window);
  bool let = false;
  SetOverride([&](HWND, UINT message, WPARAM wParam, LPARAM, LRESULT* result) {
    if (message != WM_SYSCOMMAND || (wParam & 0xFFF0) != SC_SCREENSAVE || let) return false;
    *result = 0;  // refused: the program draws
    return true;
  });
  Log().clear();
  // Asked after X's 2 s timeout, also while the program waits in GetMessageA.
  MSG msg;
  int asked = 0;
  while (asked < 2 && GetMessageA(&msg, nullptr, 0, 0) > 0) {
    DispatchMessageA(&msg);
    for (const Received& r : Log()) asked += IsScreenSave(r) ? 1 : 0;
    Log().clear();
    EXPECT_FALSE(SaverOn()) << "refused, the saver stays off";
  }
  EXPECT_EQ(asked, 2) << "a refusal is asked again after another timeout";

  let = true;  // DefWindowProcA starts it now
  ASSERT_TRUE(PumpUntil(SaverOn, 6000));
}

}  // namespace
