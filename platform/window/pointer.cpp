// The pointer: GetCursorPos and SetCursorPos on the whole screen, and the
// mouse capture (SetCapture, ReleaseCapture, GetCapture), over SDL's, which
// grabs the X pointer while a window holds it so that its window keeps
// getting the mouse's moves and buttons outside it; the window losing the
// capture hears WM_CAPTURECHANGED, as on Windows.
//
// Differences from Windows: the capture lasts until it is released, also
// with no button held (X grabs the pointer; Windows gives the capture back
// at the button's release only when the pointer is over another program's
// window).
#include "desktop.h"
#include "seam_hooks.h"

using namespace varngl_platform;

namespace {

// Moves the capture and tells the window that loses it.
void MoveCapture(HWND window) {
  PlatformState& p = Platform();
  HWND previous = p.capture;
  if (previous == window) return;
  p.capture = window;
  if (SDL_WasInit(SDL_INIT_VIDEO) != 0 && SDL_CaptureMouse(window != nullptr ? SDL_TRUE : SDL_FALSE) != 0) {
    ReportSdlError("SDL_CaptureMouse");
  }
  if (previous != nullptr) SendToProcedure(previous, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(window));
}

}  // namespace

BOOL WINAPI GetCursorPos(POINT* point) {
  SeamCall call("GetCursorPos");
  if (call.Fails()) return FALSE;
  if (point != nullptr) {
    *point = CursorPosition();
  } else {
    SetLastError(ERROR_INVALID_PARAMETER);
  }
  call.Done(nullptr, point == nullptr);
  return point != nullptr;
}

BOOL WINAPI SetCursorPos(int x, int y) {
  SeamCall call("SetCursorPos", [&] { return std::to_string(x) + "," + std::to_string(y); });
  if (call.Fails()) return FALSE;
  bool ok = EnsureVideo();
  if (ok) {
    const POINT at = XFromScreen(x, y);  // Windows' coordinates to X's
    ok = SDL_WarpMouseGlobal(at.x, at.y) == 0;
  }
  if (!ok) SetLastError(ERROR_ACCESS_DENIED);
  call.Done(nullptr, !ok);
  return ok;
}

// Returns the window that had the capture.
HWND WINAPI SetCapture(HWND window) {
  SeamCall call("SetCapture");
  if (call.Fails()) return nullptr;
  HWND previous = Platform().capture;
  WindowRecord* record = ValidWindow(window);
  if (record != nullptr) {
    MoveCapture(window);
  } else {
    previous = nullptr;
  }
  call.Done(window, record == nullptr);
  return previous;
}

BOOL WINAPI ReleaseCapture(void) {
  SeamCall call("ReleaseCapture");
  if (call.Fails()) return FALSE;
  MoveCapture(nullptr);
  call.Done(nullptr, false);
  return TRUE;
}

HWND WINAPI GetCapture(void) {
  SeamCall call("GetCapture");
  if (call.Fails()) return nullptr;
  HWND capture = Platform().capture;
  call.Done(capture, false);
  return capture;
}
