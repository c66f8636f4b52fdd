// SetTimer and KillTimer: what they return, WM_TIMER coalesced while the
// program is busy, timer procedures, thread timers, the failures.
#include "probe.h"

using namespace probe;

namespace {

int procedureCalls = 0;
UINT_PTR procedureId = 0;

void CALLBACK OnTimer(HWND, UINT message, UINT_PTR id, DWORD) {
  if (message == WM_TIMER) ++procedureCalls;
  procedureId = id;
}

// Messages of the kind taken within `milliseconds`, dispatched.
int TakeFor(UINT kind, int milliseconds) {
  DWORD start = GetTickCount();
  int taken = 0;
  MSG message;
  while (GetTickCount() - start < static_cast<DWORD>(milliseconds)) {
    if (!PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
      Sleep(1);
      continue;
    }
    if (message.message == kind) ++taken;
    DispatchMessageA(&message);
  }
  return taken;
}

}  // namespace

PROBE(timers) {
  RegisterProbeClass();
  HWND window = MakeWindow("Timers");
  Pump(100);
  Clear();

  SetLastError(0);
  Log("SetTimer id 7: %s", Result(static_cast<long long>(SetTimer(window, 7, 20, nullptr))).c_str());
  Sleep(300);  // busy for 15 periods
  MSG message;
  int queued = 0;
  while (PeekMessageA(&message, window, WM_TIMER, WM_TIMER, PM_REMOVE)) {
    ++queued;
    if (queued == 1) Log("WM_TIMER wParam %d lParam %lld", static_cast<int>(message.wParam),
                          static_cast<long long>(message.lParam));
  }
  Log("WM_TIMER after 300 ms busy with a 20 ms timer: %d", queued);
  int taken = TakeFor(WM_TIMER, 500);
  Note("WM_TIMER in 500 ms: %d", taken);
  Log("WM_TIMER in 500 ms: between 10 and 26: %d", taken >= 10 && taken <= 26);
  SetLastError(0);
  Log("KillTimer %s", Result(KillTimer(window, 7)).c_str());
  TakeFor(WM_TIMER, 30);
  Log("after KillTimer, WM_TIMER in 100 ms: %d", TakeFor(WM_TIMER, 100));
  SetLastError(0);
  Log("KillTimer again %s", Result(KillTimer(window, 7)).c_str());

  // The same id again replaces the timer.
  SetTimer(window, 8, 1000, nullptr);
  SetTimer(window, 8, 20, nullptr);
  Log("replaced timer, WM_TIMER in 200 ms: some %d", TakeFor(WM_TIMER, 200) > 2);
  KillTimer(window, 8);

  // A timer procedure gets the ticks through DispatchMessageA.
  SetTimer(window, 9, 20, OnTimer);
  Sleep(40);
  if (PeekMessageA(&message, window, WM_TIMER, WM_TIMER, PM_REMOVE)) {
    Log("with a procedure: WM_TIMER wParam %d", static_cast<int>(message.wParam));
    // Windows documents lParam as the procedure; Wine puts something else there.
    Note("  lParam is the procedure %d", message.lParam == reinterpret_cast<LPARAM>(OnTimer));
    Clear();
    DispatchMessageA(&message);
    Log("  dispatched: procedure calls %d (id %d), window procedure calls %d", procedureCalls,
        static_cast<int>(procedureId), static_cast<int>(Messages().size()));
  }
  KillTimer(window, 9);

  // Thread timers: no window, a fresh id.
  procedureCalls = 0;
  SetLastError(0);
  UINT_PTR thread = SetTimer(nullptr, 0, 20, OnTimer);
  Log("thread timer: id nonzero %d, error %s", thread != 0, ErrorName(GetLastError()).c_str());
  Note("thread timer id %llu", static_cast<unsigned long long>(thread));
  Log("thread timer ticks in 200 ms: some %d", TakeFor(WM_TIMER, 200) > 2);
  Log("  procedure called %d", procedureCalls > 2);
  Log("KillTimer thread %d", KillTimer(nullptr, thread));

  SetLastError(0);
  Log("SetTimer on a non-window %s",
      Result(static_cast<long long>(SetTimer(reinterpret_cast<HWND>(0x4321), 1, 10, nullptr))).c_str());
  SetLastError(0);
  Log("KillTimer on a non-window %s", Result(KillTimer(reinterpret_cast<HWND>(0x4321), 1)).c_str());
  SetLastError(0);
  Log("SetTimer id 0 %s", Result(static_cast<long long>(SetTimer(window, 0, 10, nullptr))).c_str());
  KillTimer(window, 0);

  // A window's timers go with it.
  SetTimer(window, 10, 10, nullptr);
  DestroyWindow(window);
  Sleep(30);
  Log("WM_TIMER after the window went: %d", PeekMessageA(&message, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE));
}
