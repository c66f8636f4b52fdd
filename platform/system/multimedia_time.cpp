// The multimedia timer calls programs time themselves with: timeGetTime, the
// milliseconds since the system started (GetTickCount's clock, wrapping at
// 2^32 as Windows' does), and the period calls, which succeed and change
// nothing: the clock here always counts single milliseconds, where Windows'
// counts the 15.6 ms system tick until timeBeginPeriod(1) asks for finer.
#include "winapi/multimedia.h"
#include "seam_hooks.h"
#include "system_state.h"

using namespace varngl_platform;

namespace {

constexpr UINT kShortestPeriod = 1;        // milliseconds
constexpr UINT kLongestPeriod = 1000000;

MMRESULT PeriodCall(const char* operation, UINT period) {
  SeamCall call(operation, [&] { return std::to_string(period); });
  if (call.Fails()) return TIMERR_NOCANDO;
  MMRESULT result = period >= kShortestPeriod && period <= kLongestPeriod ? TIMERR_NOERROR : TIMERR_NOCANDO;
  call.Done(nullptr, result != TIMERR_NOERROR);
  return result;
}

}  // namespace

DWORD WINAPI timeGetTime(void) {
  SeamCall call("timeGetTime");
  if (call.Fails()) return 0;
  DWORD ticks = ProgramTicks();
  call.Done(nullptr, false);
  return ticks;
}

MMRESULT WINAPI timeBeginPeriod(UINT period) { return PeriodCall("timeBeginPeriod", period); }

MMRESULT WINAPI timeEndPeriod(UINT period) { return PeriodCall("timeEndPeriod", period); }

MMRESULT WINAPI timeGetDevCaps(LPTIMECAPS caps, UINT size) {
  SeamCall call("timeGetDevCaps");
  if (call.Fails()) return TIMERR_NOCANDO;
  bool ok = caps != nullptr && size >= sizeof(TIMECAPS);
  if (ok) *caps = TIMECAPS{kShortestPeriod, kLongestPeriod};
  call.Done(nullptr, !ok);
  return ok ? TIMERR_NOERROR : TIMERR_NOCANDO;
}
