// Timers: SetTimer and KillTimer, and the WM_TIMER the queue hands out
// (TakeTimer). A timer is due `interval` milliseconds after it was set or
// after its last WM_TIMER was taken; a due timer stands for one WM_TIMER,
// however many periods have passed, and the message comes only when no
// posted message or WM_PAINT waits, as on Windows. Intervals are held
// between USER_TIMER_MINIMUM and USER_TIMER_MAXIMUM.
//
// Differences from Windows: periods are counted on a millisecond clock, not
// the system's 15.6 ms tick, so a 20 ms timer ticks every 20 ms; a WM_TIMER
// of a timer with a procedure carries the procedure in lParam (Windows
// documents that; Wine does not do it).
#include "timers.h"

#include <algorithm>
#include <vector>

#include "queue.h"
#include "records.h"
#include "seam_hooks.h"
#include "system_state.h"

using namespace varngl_platform;

namespace {

struct Timer {
  HWND window;       // null for a thread timer
  UINT_PTR id;
  DWORD interval;    // milliseconds
  DWORD start;       // when the period running now began
  TIMERPROC procedure;
};

struct TimerState {
  std::vector<Timer> timers;
  // Thread timers' ids count down from here, as Windows' do.
  UINT_PTR nextThreadId = 0x7FFF;
};

TimerState& Timers() {
  static TimerState state;
  return state;
}

// Elapsed ticks, right across the 32-bit counter's wrap.
DWORD Since(DWORD start, DWORD now) { return now - start; }

bool Due(const Timer& timer, DWORD now) { return Since(timer.start, now) >= timer.interval; }

std::vector<Timer>::iterator Find(HWND window, UINT_PTR id) {
  std::vector<Timer>& timers = Timers().timers;
  return std::find_if(timers.begin(), timers.end(),
                      [&](const Timer& t) { return t.window == window && t.id == id; });
}

bool InFilter(UINT filterMin, UINT filterMax) {
  return (filterMin == 0 && filterMax == 0) || (WM_TIMER >= filterMin && WM_TIMER <= filterMax);
}

bool WindowFilterTakes(HWND filter, HWND window) {
  if (filter == reinterpret_cast<HWND>(-1)) return window == nullptr;  // thread messages only
  return filter == nullptr || filter == window;
}

UINT_PTR FreshThreadId() {
  TimerState& t = Timers();
  while (Find(nullptr, t.nextThreadId) != t.timers.end() || t.nextThreadId == 0) {
    t.nextThreadId = t.nextThreadId > 1 ? t.nextThreadId - 1 : 0x7FFF;
  }
  return t.nextThreadId--;
}

}  // namespace

namespace varngl_platform {

bool TakeTimer(MSG* out, HWND window, UINT filterMin, UINT filterMax, bool remove) {
  if (!InFilter(filterMin, filterMax)) return false;
  const DWORD now = TicksSinceBoot();
  for (Timer& timer : Timers().timers) {
    if (!Due(timer, now) || !WindowFilterTakes(window, timer.window)) continue;
    *out = MakeMessage(timer.window, WM_TIMER, timer.id, reinterpret_cast<LPARAM>(timer.procedure));
    if (remove) timer.start = now;
    return true;
  }
  return false;
}

DWORD UntilNextTimer(HWND window, UINT filterMin, UINT filterMax) {
  const DWORD now = TicksSinceBoot();
  DWORD soonest = INFINITE;
  if (!InFilter(filterMin, filterMax)) return soonest;
  for (const Timer& timer : Timers().timers) {
    if (!WindowFilterTakes(window, timer.window)) continue;
    DWORD left = Due(timer, now) ? 0 : timer.interval - Since(timer.start, now);
    soonest = std::min(soonest, left);
  }
  return soonest;
}

void ForgetTimersOf(HWND window) {
  std::vector<Timer>& timers = Timers().timers;
  timers.erase(std::remove_if(timers.begin(), timers.end(), [&](const Timer& t) { return t.window == window; }),
               timers.end());
}

TIMERPROC TimerProcedureFor(const MSG& message) {
  if (message.message != WM_TIMER || message.lParam == 0) return nullptr;
  for (const Timer& timer : Timers().timers) {
    if (reinterpret_cast<LPARAM>(timer.procedure) == message.lParam) return timer.procedure;
  }
  return nullptr;
}

}  // namespace varngl_platform

UINT_PTR WINAPI SetTimer(HWND window, UINT_PTR id, UINT milliseconds, TIMERPROC procedure) {
  SeamCall call("SetTimer", [&] { return std::to_string(id) + " " + std::to_string(milliseconds); });
  if (call.FailsWith(ERROR_NOT_ENOUGH_MEMORY)) return 0;
  UINT_PTR result = 0;
  if (window != nullptr && FindWindowRecord(window) == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);  // as Wine says, not ERROR_INVALID_WINDOW_HANDLE
  } else {
    DWORD interval = std::min<DWORD>(std::max<DWORD>(milliseconds, USER_TIMER_MINIMUM), USER_TIMER_MAXIMUM);
    // A thread timer keeps its id only when it names one already set.
    if (window == nullptr && (id == 0 || Find(nullptr, id) == Timers().timers.end())) id = FreshThreadId();
    auto existing = Find(window, id);
    Timer timer{window, id, interval, TicksSinceBoot(), procedure};
    if (existing != Timers().timers.end()) {
      *existing = timer;  // the same timer again: set anew
    } else {
      Timers().timers.push_back(timer);
    }
    // A window's timer 0 is set, but 0 would say it failed.
    result = window != nullptr && id == 0 ? 1 : id;
  }
  call.Done(window, result == 0);
  return result;
}

BOOL WINAPI KillTimer(HWND window, UINT_PTR id) {
  SeamCall call("KillTimer", [&] { return std::to_string(id); });
  if (call.FailsWith(ERROR_INVALID_PARAMETER)) return FALSE;
  BOOL ok = FALSE;
  if (window != nullptr && FindWindowRecord(window) == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
  } else {
    auto found = Find(window, id);
    if (found == Timers().timers.end()) {
      SetLastError(ERROR_INVALID_PARAMETER);
    } else {
      Timers().timers.erase(found);
      ok = TRUE;
    }
  }
  call.Done(window, !ok);
  return ok;
}
