// The layer's records of window classes and windows, which window is active
// and which has the focus, and lookups into them: the bookkeeping every back
// end shares. Private to platform/.
//
// A window record carries its back end's own part, `native`, of the type
// NativeWindow that the back end's native_window.h defines (the back end's
// folder is on the include path of everything built into it); nothing in
// core/ looks inside it.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "native_window.h"
#include "system_state.h"
#include "winapi.h"

namespace varngl_platform {

struct ClassRecord {
  ATOM atom;
  std::string name;
  HINSTANCE instance;
  UINT style;
  WNDPROC procedure;
  int windowCount;  // UnregisterClassA refuses while windows of the class exist
  HICON icon;
  HICON smallIcon;
  HCURSOR cursor;       // shown over the client area (DefWindowProcA's WM_SETCURSOR)
  HBRUSH background;    // DefWindowProcA's WM_ERASEBKGND fills with it; null: no fill
  int windowExtra;      // bytes of each window's own values (GetWindowLongPtrA 0...)
};

struct WindowRecord {
  HWND handle;
  NativeWindow native;  // the back end's part
  int x;             // outer position asked for at creation
  int y;
  ATOM classAtom;
  UINT classStyle;
  WNDPROC procedure;
  DWORD style;
  DWORD exStyle;
  std::string title;
  int clientWidth;   // last size reported to the procedure
  int clientHeight;
  bool visible;
  bool minimized;
  bool maximized;
  bool fullscreen;   // a popup over the display mode in force: made fullscreen when shown
  bool destroying;   // inside DestroyWindow: no further messages
  HDC deviceContext; // the window's own DC, made on the first GetDC
  int pixelFormat;   // 0 until SetPixelFormat
  unsigned mouseButtons;  // MK_* buttons held, as the back end's events saw them
  HINSTANCE instance;
  HICON bigIcon;          // WM_SETICON's; null: the class's shows
  HICON smallIcon;
  HWND owner;             // the parent CreateWindowExA was given
  LONG_PTR id;            // GWLP_ID: the menu handle of a top-level window
  LONG_PTR userData;      // GWLP_USERDATA
  std::vector<unsigned char> extra;  // the class's cbWndExtra bytes, zeroed
  bool defaultPlace;      // CW_USEDEFAULT: the back end's window system chooses
  bool limited;           // WM_GETMINMAXINFO gave track sizes other than the default
  POINT minTrack;         // the outer size's limits, then
  POINT maxTrack;
  // The part of the client area that needs painting (paint.cpp): a
  // rectangle, in client coordinates, around all that was invalidated.
  bool updatePending;
  bool erasePending;      // WM_ERASEBKGND is still to be sent for it
  RECT update;
};

struct PlatformState {
  std::map<ATOM, ClassRecord> classes;
  ATOM nextAtom = 0xC000;  // where Windows starts its string atoms

  // Records are heap-held so that a pointer stays valid while a window
  // procedure runs; always look the handle up again after sending a message.
  std::map<uintptr_t, std::unique_ptr<WindowRecord>> windows;

  HWND focus = nullptr;   // written by focus.cpp alone
  HWND active = nullptr;  // written by focus.cpp alone
  HWND capture = nullptr; // SetCapture's window, which gets the mouse messages
};

PlatformState& Platform();

WindowRecord* FindWindowRecord(HWND window);
// Like FindWindowRecord, but a non-window also sets ERROR_INVALID_WINDOW_HANDLE.
WindowRecord* ValidWindow(HWND window);
WindowRecord* FindWindowByDc(HDC deviceContext);
ClassRecord* FindClass(LPCSTR name, HINSTANCE instance);
// The class of a window.
ClassRecord* ClassOf(const WindowRecord& record);
// The window's own DC, made on its first use (GetDC, BeginPaint).
HDC OwnDeviceContext(WindowRecord* record);

// Files a new window's record under a fresh handle, counted with its class.
HWND AddWindowRecord(ClassRecord* windowClass, std::unique_ptr<WindowRecord> record);
// Forgets a window whose messages have been sent and whose back-end part is
// gone: its class's count, activation and focus, its posted messages.
void RemoveWindowRecord(HWND window);

}  // namespace varngl_platform
