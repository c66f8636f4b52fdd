// The calls that move and read activation and the keyboard focus
// (SetForegroundWindow, SetFocus and their getters, GetActiveWindow) over focus.cpp's record,
// with SDL's raise and X input focus. Differences from Windows: any window
// may take the foreground; the window manager may still not raise it.
#include "desktop.h"
#include "seam_hooks.h"

using namespace varngl_platform;

BOOL WINAPI SetForegroundWindow(HWND window) {
  SeamCall call("SetForegroundWindow");
  if (call.Fails()) return FALSE;
  WindowRecord* record = ValidWindow(window);
  if (record != nullptr) {
    if (record->native.sdl != nullptr) SDL_RaiseWindow(record->native.sdl);
    Activate(window, Delivery::Send);
  }
  call.Done(window, record == nullptr);
  return record != nullptr;
}

HWND WINAPI GetForegroundWindow(void) {
  SeamCall call("GetForegroundWindow");
  if (call.Fails()) return nullptr;
  HWND active = Platform().active;
  call.Done(active, false);
  return active;
}

HWND WINAPI GetActiveWindow(void) {
  SeamCall call("GetActiveWindow");
  if (call.Fails()) return nullptr;
  HWND active = Platform().active;
  call.Done(active, false);
  return active;
}

HWND WINAPI SetFocus(HWND window) {
  SeamCall call("SetFocus");
  if (call.FailsWith(ERROR_INVALID_WINDOW_HANDLE)) return nullptr;
  HWND previous = Platform().focus;
  bool ok = true;
  if (window != nullptr && ValidWindow(window) == nullptr) {
    ok = false;
    previous = nullptr;
  } else {
    Focus(window, Delivery::Send);
  }
  // Key events follow the X input focus; a window that is not mapped yet
  // cannot take it (SDL checks).
  WindowRecord* record = window != nullptr ? FindWindowRecord(window) : nullptr;
  if (ok && record != nullptr && record->visible) SDL_SetWindowInputFocus(record->native.sdl);
  call.Done(window, !ok);
  return previous;
}

HWND WINAPI GetFocus(void) {
  SeamCall call("GetFocus");
  if (call.Fails()) return nullptr;
  HWND focus = Platform().focus;
  call.Done(focus, false);
  return focus;
}
