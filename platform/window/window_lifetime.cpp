// A window's life: CreateWindowExA with the messages Windows sends before it
// returns (WM_GETMINMAXINFO first, whose limits the window keeps),
// CW_USEDEFAULT, DestroyWindow with the messages it sends on the way out,
// IsWindow.
//
// Differences from Windows:
// - The SDL window, and with it the X window, is made later, by
//   SetPixelFormat or the first show (sdl_windows.cpp): CreateWindowExA sends
//   its messages from the window's record, WM_SIZE and WM_MOVE among them,
//   which Windows sends only when the window shows. WM_MOVE gives the frame
//   model's client position.
// - No child windows; a parent is taken as the owner and otherwise ignored.
// - A window destroyed while its GL context is current leaves no context
//   current (SDL releases it).
#include <algorithm>

#include "desktop.h"
#include "seam_hooks.h"
#include "window_life.h"

using namespace varngl_platform;

namespace {

// The display mode in force covers the rectangle: the popup is fullscreen.
bool CoversChangedMode(int x, int y, int width, int height) {
  const SDL_DisplayMode* mode = ModeInForce();
  return mode != nullptr && x <= 0 && y <= 0 && x + width >= mode->w && y + height >= mode->h;
}

// The class a new window is made of, or null (the error set) when none can be.
ClassRecord* ClassForWindow(LPCSTR className, HINSTANCE instance, DWORD style, HWND parent) {
  ClassRecord* windowClass = FindClass(className, instance);
  if (windowClass == nullptr) {
    SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
    return nullptr;
  }
  if ((style & WS_CHILD) != 0) {
    SetLastError(parent == nullptr ? ERROR_TLW_WITH_WSCHILD : ERROR_NOT_SUPPORTED);
    return nullptr;
  }
  if (!EnsureVideo()) {
    SetLastError(ERROR_NO_SYSTEM_RESOURCES);
    return nullptr;
  }
  return windowClass;
}

}  // namespace

namespace varngl_platform {

HWND MakeWindow(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) {
  ClassRecord* windowClass = ClassForWindow(className, instance, style, parent);
  if (windowClass == nullptr) return nullptr;
  const bool popup = (style & WS_POPUP) != 0;
  bool defaultPlace = false;
  ResolveDefaults(popup, &x, &y, &width, &height, &defaultPlace);
  auto record = NewWindowRecord(*windowClass, style, exStyle, windowName, parent, menu, instance);
  record->defaultPlace = defaultPlace;
  record->fullscreen = popup && CoversChangedMode(x, y, width, height);
  // The SDL window (and with it the X visual) waits for the pixel format or
  // the first show, so that a GL window is made once, in its final visual.
  record->native.sdl = nullptr;
  record->native.placed = false;
  record->x = x;
  record->y = y;
  HWND window = AddWindowRecord(windowClass, std::move(record));
  RECT client = AskLimitsAndSize(window, x, y, &width, &height, menu != nullptr);
  if (FindWindowRecord(window) == nullptr) return nullptr;

  CREATESTRUCTA create{param, instance, menu, parent, height, width, y, x, static_cast<LONG>(style),
                       windowName, className, exStyle};
  if (!SendCreation(window, &create, client)) return nullptr;
  if ((style & WS_VISIBLE) != 0 && !ShowRecord(FindWindowRecord(window), true)) return nullptr;
  return window;
}

void HideNativeWindow(WindowRecord* record) { SDL_HideWindow(record->native.sdl); }

void FreeNativeWindow(WindowRecord* record) {
  ForgetDeviceContext(record->deviceContext);
  if (record->native.sdl != nullptr) SDL_DestroyWindow(record->native.sdl);
}

}  // namespace varngl_platform

BOOL WINAPI IsWindow(HWND window) {
  SeamCall call("IsWindow");
  if (call.Fails()) return FALSE;
  BOOL is = FindWindowRecord(window) != nullptr;
  call.Done(window, false);
  return is;
}
