// The desktop's PeekMessageA, which takes SDL's events first; the other
// message calls are core/message_calls.cpp's, the default window procedure
// core/default_procedure.cpp's.
//
// Difference from Windows: everything SDL reports (input, size, focus,
// close) is posted, so it reaches the procedure through PeekMessageA and
// DispatchMessageA rather than being sent from inside PeekMessageA; the
// procedure sees the same messages.
#include "desktop.h"
#include "seam_hooks.h"

using namespace varngl_platform;

BOOL WINAPI PeekMessageA(LPMSG message, HWND window, UINT filterMin, UINT filterMax, UINT removeFlags) {
  SeamCall call("PeekMessageA");
  if (call.Fails()) return FALSE;
  PumpEvents();
  SeamRunPeekHook();
  bool found = message != nullptr &&
               TakeMessage(message, window, filterMin, filterMax, (removeFlags & PM_REMOVE) != 0);
  if (message == nullptr) SetLastError(ERROR_INVALID_PARAMETER);
  if (!found) SeamNoteIdle();
  call.Done(found ? message->hwnd : nullptr, false,
            [&] { return found ? std::to_string(message->message) : std::string(); });
  return found;
}
