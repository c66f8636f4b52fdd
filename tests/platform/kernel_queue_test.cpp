// The tick counter, the performance counter and the multimedia time, the
// module handle and file name, and the thread's message queue (posting,
// quitting, filters, translation, a wait for a timer), without any display.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <time.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "seam.h"
#include "winapi/multimedia.h"
#include "winapi_extras.h"

namespace {

uint32_t BootMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_BOOTTIME, &now);
  return static_cast<uint32_t>(static_cast<uint64_t>(now.tv_sec) * 1000u + static_cast<uint64_t>(now.tv_nsec) / 1000000u);
}

class KernelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
    seam::Reset();
  }
  void TearDown() override { seam::Reset(); }  // hooks capture the test's locals
};

TEST_F(KernelTest, TickCountFollowsTheBootTimeClock) {
  for (int i = 0; i < 3; ++i) {
    uint32_t before = BootMilliseconds();
    DWORD ticks = GetTickCount();
    uint32_t after = BootMilliseconds();
    // Unsigned differences stay right across a wrap of the counter.
    EXPECT_LE(static_cast<uint32_t>(ticks - before), static_cast<uint32_t>(after - before));
    Sleep(20);
  }
  DWORD start = GetTickCount();
  Sleep(50);
  EXPECT_GE(GetTickCount() - start, 50u);
}

TEST_F(KernelTest, SeamTicksReplaceTheClock) {
  seam::SetTicks(0xFFFFFFFFu);  // the last value before the wrap
  EXPECT_EQ(GetTickCount(), 0xFFFFFFFFu);
  seam::SetTicks(0);
  EXPECT_EQ(GetTickCount(), 0u);
  seam::UseRealTicks();
  // Read in order: the two operands of one subtraction may be read either way.
  const uint32_t before = BootMilliseconds();
  const DWORD ticks = GetTickCount();
  EXPECT_LE(static_cast<uint32_t>(ticks - before), static_cast<uint32_t>(BootMilliseconds() - before));
}

TEST_F(KernelTest, ModuleHandleOfTheProgramOnly) {
  HMODULE self = GetModuleHandleA(nullptr);
  EXPECT_NE(self, nullptr);
  EXPECT_EQ(GetModuleHandleA(nullptr), self);
  EXPECT_EQ(GetModuleHandleA("user32.dll"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
}

TEST_F(KernelTest, ModuleFileNameIsTheProgramsPathCutToTheBuffer) {
  // The program file as the shell started it, links resolved.
  char* resolved = realpath(program_invocation_name, nullptr);
  ASSERT_NE(resolved, nullptr);
  const std::string path = resolved;
  free(resolved);
  const DWORD length = static_cast<DWORD>(path.size());
  struct Case {
    DWORD size;
    DWORD result;
    std::string name;  // what the buffer then holds
    bool insufficient;
  };
  const Case cases[] = {
      {length + 10, length, path, false},
      {length + 1, length, path, false},
      {length, length, path.substr(0, length - 1), true},  // no room for the terminator
      {5, 5, path.substr(0, 4), true},
      {1, 1, "", true},
  };
  for (HMODULE module : {static_cast<HMODULE>(nullptr), GetModuleHandleA(nullptr)}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::to_string(c.size) + (module ? " own module" : " null module"));
      std::string buffer(c.size + 1, '#');  // one guard byte past the size given
      SetLastError(ERROR_SUCCESS);
      EXPECT_EQ(GetModuleFileNameA(module, &buffer[0], c.size), c.result);
      EXPECT_STREQ(buffer.c_str(), c.name.c_str());
      EXPECT_EQ(buffer[c.size], '#');
      EXPECT_EQ(GetLastError(), c.insufficient ? static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER) : ERROR_SUCCESS);
    }
  }
  char untouched[4] = "ab";
  EXPECT_EQ(GetModuleFileNameA(nullptr, untouched, 0), 0u);
  EXPECT_STREQ(untouched, "ab");
}

TEST_F(KernelTest, ModuleFileNameOfAnotherModuleOrAFailedCallIsNothing) {
  char buffer[64] = "";
  int other = 0;
  EXPECT_EQ(GetModuleFileNameA(reinterpret_cast<HMODULE>(&other), buffer, sizeof(buffer)), 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
  seam::FailAlways("GetModuleFileNameA");
  EXPECT_EQ(GetModuleFileNameA(nullptr, buffer, sizeof(buffer)), 0u);
}

TEST_F(KernelTest, QuitIsRetrievedOnlyWhenTheQueueIsOtherwiseEmpty) {
  PostQuitMessage(3);
  ASSERT_TRUE(PostMessageA(nullptr, WM_USER, 1, 0));
  ASSERT_TRUE(PostMessageA(nullptr, WM_USER + 1, 2, 0));
  MSG msg{};
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER));
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER + 1));
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
  EXPECT_EQ(msg.wParam, 3u);
  EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));  // taken once
}

TEST_F(KernelTest, NoRemoveAndRangeFilters) {
  PostMessageA(nullptr, WM_USER, 0, 0);
  PostMessageA(nullptr, WM_USER + 5, 0, 0);
  MSG msg{};
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER));
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_USER + 5, WM_USER + 5, PM_REMOVE));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER + 5));
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER));
  EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_FALSE(PeekMessageA(nullptr, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(KernelTest, TranslateMessagePostsTheCharacterNext) {
  struct Case {
    WPARAM virtualKey;
    int character;  // -1: none
  } cases[] = {{'A', 'a'}, {'7', '7'}, {VK_RETURN, '\r'}, {VK_ESCAPE, 0x1B}, {VK_SPACE, ' '},
               {VK_NUMPAD4, '4'}, {VK_F1, -1}, {VK_UP, -1}, {VK_SHIFT, -1}};
  for (const Case& c : cases) {
    PostMessageA(nullptr, WM_KEYUP, 'Q', 0);
    MSG key{nullptr, WM_KEYDOWN, c.virtualKey, 1, 0, {0, 0}};
    EXPECT_EQ(TranslateMessage(&key), c.character >= 0) << c.virtualKey;
    MSG next{};
    ASSERT_TRUE(PeekMessageA(&next, nullptr, 0, 0, PM_REMOVE));
    if (c.character >= 0) {
      EXPECT_EQ(next.message, static_cast<UINT>(WM_CHAR));
      EXPECT_EQ(next.wParam, static_cast<WPARAM>(c.character));
      ASSERT_TRUE(PeekMessageA(&next, nullptr, 0, 0, PM_REMOVE));
    }
    EXPECT_EQ(next.message, static_cast<UINT>(WM_KEYUP));
  }
  // Shift held, as of the messages retrieved so far.
  PostMessageA(nullptr, WM_KEYDOWN, VK_SHIFT, 1);
  MSG shift{};
  PeekMessageA(&shift, nullptr, 0, 0, PM_REMOVE);
  MSG key{nullptr, WM_KEYDOWN, 'B', 1, 0, {0, 0}};
  TranslateMessage(&key);
  MSG character{};
  ASSERT_TRUE(PeekMessageA(&character, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(character.wParam, static_cast<WPARAM>('B'));
  PostMessageA(nullptr, WM_KEYUP, VK_SHIFT, static_cast<LPARAM>(0xC0000001u));
  PeekMessageA(&shift, nullptr, 0, 0, PM_REMOVE);
}

TEST_F(KernelTest, PeekHookFeedsTheSameCall) {
  std::vector<int> idleCounts;
  seam::SetPeekHook([&](int idle) {
    idleCounts.push_back(idle);
    if (idle == 1) PostMessageA(nullptr, WM_USER, 7, 0);
  });
  MSG msg{};
  EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));  // idle 0: nothing posted
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));   // idle 1: the hook's message
  EXPECT_EQ(msg.wParam, 7u);
  EXPECT_EQ(idleCounts, (std::vector<int>{0, 1}));
}

TEST_F(KernelTest, InjectedFailuresAndTheirTrace) {
  seam::FailCall("PostMessageA", 2);
  EXPECT_TRUE(PostMessageA(nullptr, WM_USER, 0, 0));
  EXPECT_FALSE(PostMessageA(nullptr, WM_USER, 0, 0));
  EXPECT_TRUE(PostMessageA(nullptr, WM_USER, 0, 0));
  std::vector<bool> failed;
  for (const seam::Call& c : seam::Trace()) {
    if (c.name == "PostMessageA") failed.push_back(c.failed);
  }
  EXPECT_EQ(failed, (std::vector<bool>{false, true, false}));
  seam::FailAlways("GetTickCount");
  EXPECT_EQ(GetTickCount(), 0u);
}

TEST_F(KernelTest, TraceStaysBoundedAndKeepsBothEnds) {
  seam::ClearTrace();
  GetModuleHandleA(nullptr);  // the first entry: kept
  const int calls = 300000;  // more than the trace holds
  for (int i = 0; i < calls; ++i) GetTickCount();
  PostQuitMessage(0);  // the latest entry: kept
  EXPECT_GT(seam::TraceDropped(), 0u);
  EXPECT_EQ(seam::Trace().size() + seam::TraceDropped(), static_cast<size_t>(calls) + 2);
  EXPECT_EQ(seam::Trace().front().name, "GetModuleHandleA");
  EXPECT_EQ(seam::Trace().back().name, "PostQuitMessage");
}

double MonotonicSeconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

TEST_F(KernelTest, PerformanceCounterAndMultimediaTime) {
  LARGE_INTEGER frequency{};
  ASSERT_TRUE(QueryPerformanceFrequency(&frequency));
  EXPECT_EQ(frequency.QuadPart, 10000000);
  for (int i = 0; i < 3; ++i) {
    // Read in order: the counter lies between the clock's two readings.
    double before = MonotonicSeconds();
    LARGE_INTEGER count{};
    ASSERT_TRUE(QueryPerformanceCounter(&count));
    double after = MonotonicSeconds();
    double seconds = static_cast<double>(count.QuadPart) / static_cast<double>(frequency.QuadPart);
    EXPECT_GE(seconds, before - 1e-6);
    EXPECT_LE(seconds, after + 1e-6);
  }
  LARGE_INTEGER start{};
  LARGE_INTEGER end{};
  QueryPerformanceCounter(&start);
  Sleep(50);
  QueryPerformanceCounter(&end);
  EXPECT_GE(end.QuadPart - start.QuadPart, 50 * frequency.QuadPart / 1000) << "Sleep slept at least as asked";
  SetLastError(0);
  EXPECT_FALSE(QueryPerformanceCounter(nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));

  // timeGetTime is GetTickCount's clock.
  DWORD ticksBefore = GetTickCount();
  DWORD time = timeGetTime();
  DWORD ticksAfter = GetTickCount();
  EXPECT_LE(time - ticksBefore, ticksAfter - ticksBefore);
  EXPECT_EQ(timeBeginPeriod(1), static_cast<MMRESULT>(TIMERR_NOERROR));
  EXPECT_EQ(timeEndPeriod(1), static_cast<MMRESULT>(TIMERR_NOERROR));
  EXPECT_EQ(timeBeginPeriod(0), static_cast<MMRESULT>(TIMERR_NOCANDO));
  TIMECAPS caps{};
  ASSERT_EQ(timeGetDevCaps(&caps, sizeof caps), static_cast<MMRESULT>(TIMERR_NOERROR));
  EXPECT_EQ(caps.wPeriodMin, 1u);
  EXPECT_EQ(timeGetDevCaps(&caps, 1), static_cast<MMRESULT>(TIMERR_NOCANDO));
}

TEST_F(KernelTest, GetMessageWaitsForAThreadTimerWithoutADisplay) {
  UINT_PTR timer = SetTimer(nullptr, 0, 100, nullptr);
  ASSERT_NE(timer, 0u);
  double start = MonotonicSeconds();
  MSG msg;
  ASSERT_EQ(GetMessageA(&msg, nullptr, 0, 0), TRUE);
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_TIMER));
  EXPECT_EQ(msg.hwnd, nullptr);
  EXPECT_EQ(msg.wParam, timer);
  EXPECT_GE(MonotonicSeconds() - start, 0.095) << "it waited for the timer";
  // A filter that leaves the timer out does not take it: WM_QUIT comes.
  PostQuitMessage(4);
  ASSERT_EQ(GetMessageA(&msg, nullptr, WM_USER, WM_USER), FALSE);
  EXPECT_EQ(msg.wParam, 4u);
  EXPECT_TRUE(KillTimer(nullptr, timer));
  EXPECT_EQ(GetMessageA(nullptr, nullptr, 0, 0), -1);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

}  // namespace
