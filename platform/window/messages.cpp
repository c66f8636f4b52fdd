// The desktop's message calls that meet SDL: PeekMessageA, which takes
// SDL's events first, and the default window procedure; the others are
// core/message_calls.cpp's.
//
// Differences from Windows:
// - Everything SDL reports (input, size, focus, close) is posted, so it
//   reaches the procedure through PeekMessageA/DispatchMessageA rather than
//   being sent from inside PeekMessageA; the procedure sees the same messages.
// - DefWindowProcA handles only what the program relies on; every other
//   message gives 0.
#include "desktop.h"
#include "seam_hooks.h"
#include "stop_signals.h"

using namespace varngl_platform;

BOOL WINAPI PeekMessageA(LPMSG message, HWND window, UINT filterMin, UINT filterMax, UINT removeFlags) {
  SeamCall call("PeekMessageA");
  if (call.Fails()) return FALSE;
  PumpSdlEvents();
  PostStopRequest();
  SeamRunPeekHook();
  bool found = message != nullptr &&
               TakeMessage(message, window, filterMin, filterMax, (removeFlags & PM_REMOVE) != 0);
  if (message == nullptr) SetLastError(ERROR_INVALID_PARAMETER);
  if (!found) SeamNoteIdle();
  call.Done(found ? message->hwnd : nullptr, false,
            [&] { return found ? std::to_string(message->message) : std::string(); });
  return found;
}

LRESULT WINAPI DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  SeamCall call("DefWindowProcA", [&] { return std::to_string(message); });
  if (call.Fails()) return 0;
  LRESULT result = 0;
  WindowRecord* record = FindWindowRecord(window);
  switch (message) {
    case WM_NCCREATE:
      result = TRUE;
      break;
    case WM_SYSKEYDOWN:
      // Alt+F4 closes the window; bit 29 of lParam says Alt was held.
      if (wParam == VK_F4 && (lParam & (1L << 29)) != 0) SendToProcedure(window, WM_SYSCOMMAND, SC_CLOSE, 0);
      break;
    case WM_SYSCOMMAND:
      // The low four bits of a system command are Windows' own. A window
      // never shown has nothing on the screen to minimise or restore yet.
      if (record != nullptr) {
        switch (wParam & 0xFFF0) {
          case SC_CLOSE:
            SendToProcedure(window, WM_CLOSE, 0, 0);
            break;
          case SC_MINIMIZE:
            if (record->native.sdl != nullptr) SDL_MinimizeWindow(record->native.sdl);
            break;
          case SC_MAXIMIZE:
            if (record->native.sdl != nullptr) SDL_MaximizeWindow(record->native.sdl);
            break;
          case SC_RESTORE:
            if (record->native.sdl != nullptr) SDL_RestoreWindow(record->native.sdl);
            break;
          default:
            break;
        }
      }
      break;
    case WM_CLOSE:
      DestroyWindow(window);
      break;
    default:
      break;
  }
  call.Done(window, false);
  return result;
}
