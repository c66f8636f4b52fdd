// Window and thread timers (timers.cpp): SetTimer and KillTimer keep them
// here, and the queue hands out WM_TIMER for the first one due. Private to
// platform/.
#pragma once

#include "winapi.h"

namespace varngl_platform {

// A WM_TIMER for the first timer that is due and that the filter takes; the
// timer starts its next period when the message is removed, so that a
// program busy for many periods gets one WM_TIMER, as on Windows.
bool TakeTimer(MSG* out, HWND window, UINT filterMin, UINT filterMax, bool remove);
// Milliseconds until the first timer the filter takes is due (0 when one
// is), or INFINITE when there is none: how long a wait for a message may
// last.
DWORD UntilNextTimer(HWND window, UINT filterMin, UINT filterMax);
// A window going away takes its timers with it.
void ForgetTimersOf(HWND window);
// The procedure of a WM_TIMER's lParam if a timer was set with it, else
// null: DispatchMessageA calls only procedures SetTimer was given.
TIMERPROC TimerProcedureFor(const MSG& message);

}  // namespace varngl_platform
