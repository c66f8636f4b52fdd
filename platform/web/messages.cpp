// The page's message calls beside core's (core/message_calls.cpp):
// PeekMessageA takes the page's events first and, when the program loops
// without drawing, lets the page run until an event or the next frame; the
// default window procedure.
//
// Differences from Windows: as on the desktop (platform/window/messages.cpp);
// and DefWindowProcA has no minimise, maximise or restore to offer.
#include "seam_hooks.h"
#include "web.h"

using namespace varngl_platform;

BOOL WINAPI PeekMessageA(LPMSG message, HWND window, UINT filterMin, UINT filterMax, UINT removeFlags) {
  SeamCall call("PeekMessageA");
  if (call.Fails()) return FALSE;
  if (message == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const bool remove = (removeFlags & PM_REMOVE) != 0;
  PumpPageEvents();
  bool found = TakeMessage(message, window, filterMin, filterMax, remove);
  // A loop that peeks without drawing would hold the page: nothing it
  // waits for could arrive. It waits for the page instead, an event or a
  // frame at most.
  if (!found && !TakeFramePresented()) {
    AwaitEventOrFrame();
    PumpPageEvents();
    found = TakeMessage(message, window, filterMin, filterMax, remove);
  }
  call.Done(found ? message->hwnd : nullptr, false);
  return found;
}

LRESULT WINAPI DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_NCCREATE:
      return TRUE;
    case WM_SYSKEYDOWN:
      // Alt+F4 closes the window; bit 29 of lParam says Alt was held.
      if (wParam == VK_F4 && (lParam & (1L << 29)) != 0) SendToProcedure(window, WM_SYSCOMMAND, SC_CLOSE, 0);
      return 0;
    case WM_SYSCOMMAND:
      if ((wParam & 0xFFF0) == SC_CLOSE && FindWindowRecord(window) != nullptr) {
        SendToProcedure(window, WM_CLOSE, 0, 0);
      }
      return 0;
    case WM_CLOSE:
      DestroyWindow(window);
      return 0;
    default:
      return 0;
  }
}
