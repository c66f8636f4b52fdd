// The page's PeekMessageA, beside core's message calls
// (core/message_calls.cpp): it takes the page's events first and, when the
// program loops without drawing, lets the page run until an event or the
// next frame.
//
// Differences from Windows: as on the desktop (platform/window/messages.cpp).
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
