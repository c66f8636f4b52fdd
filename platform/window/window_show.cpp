// Showing and hiding: ShowWindow with the messages Windows sends when a
// window shows (the whole client area then needs painting, its background
// erased at once), IsWindowVisible, and the system commands DefWindowProcA
// passes on (minimise, maximise, restore). A window's SDL window is made
// when it first shows, if its pixel format has not made it already.
// Differences from Windows: minimising, maximising and restoring are asked
// of the window manager, whose answer comes back as events (WM_SIZE and the
// rest).
#include "desktop.h"
#include "paint.h"
#include "seam_hooks.h"

using namespace varngl_platform;

namespace {

// The size sent is the one the procedure knows, as the program asked for it:
// a program may set itself up for that size once ShowWindow returns, so a
// different real size comes after that, posted by the next PeekMessageA.
void SendShowMessages(HWND window, bool tellShow) {
  if (tellShow) SendToProcedure(window, WM_SHOWWINDOW, TRUE, 0);
  Activate(window, Delivery::Send);
  EraseNow(window);
  WindowRecord* record = FindWindowRecord(window);
  if (record == nullptr || record->destroying) return;
  SendToProcedure(window, WM_SIZE, SIZE_RESTORED, MAKELPARAM(record->clientWidth, record->clientHeight));
}

}  // namespace

namespace varngl_platform {

// A window never shown has nothing on the screen to minimise or restore yet.
void CarryOutSystemCommand(WindowRecord* record, UINT command) {
  SDL_Window* sdl = record->native.sdl;
  if (sdl == nullptr) return;
  if (command == SC_MINIMIZE) SDL_MinimizeWindow(sdl);
  if (command == SC_MAXIMIZE) SDL_MaximizeWindow(sdl);
  if (command == SC_RESTORE) SDL_RestoreWindow(sdl);
}

bool ShowRecord(WindowRecord* record, bool activate, bool tellShow) {
  if (record->visible) return true;
  SDL_Window* sdl = SdlWindowOf(record);
  if (sdl == nullptr) return false;
  SDL_ShowWindow(sdl);
  if (record->fullscreen) ShowFullscreen(sdl);
  record->native.placed = true;
  record->visible = true;
  Invalidate(record, nullptr, true);
  HWND window = record->handle;
  if (activate) {
    SendShowMessages(window, tellShow);
  } else {
    if (tellShow) SendToProcedure(window, WM_SHOWWINDOW, TRUE, 0);
    EraseNow(window);
  }
  return FindWindowRecord(window) != nullptr;
}

void Hide(WindowRecord* record, bool tellShow) {
  if (!record->visible) return;
  SDL_HideWindow(record->native.sdl);  // a visible window has its SDL window
  record->visible = false;
  if (tellShow) SendToProcedure(record->handle, WM_SHOWWINDOW, FALSE, 0);
}

}  // namespace varngl_platform

BOOL WINAPI ShowWindow(HWND window, int command) {
  SeamCall call("ShowWindow", [&] { return std::to_string(command); });
  if (call.Fails()) return FALSE;
  WindowRecord* record = ValidWindow(window);
  BOOL wasVisible = record != nullptr && record->visible;
  if (record != nullptr) {
    switch (command) {
      case SW_HIDE:
        Hide(record, true);
        break;
      case SW_SHOWNOACTIVATE:
        ShowRecord(record, false);
        break;
      case SW_MINIMIZE:
      case SW_SHOWMINIMIZED:
        // The window manager's answer comes back as events: WM_SIZE etc.
        if (ShowRecord(record, false)) SDL_MinimizeWindow(record->native.sdl);
        break;
      case SW_MAXIMIZE:
        if (ShowRecord(record, true) && (record = FindWindowRecord(window)) != nullptr) {
          SDL_MaximizeWindow(record->native.sdl);
        }
        break;
      case SW_RESTORE:
        if (ShowRecord(record, true) && (record = FindWindowRecord(window)) != nullptr) {
          SDL_RestoreWindow(record->native.sdl);
        }
        break;
      default:  // SW_SHOW, SW_SHOWNORMAL, SW_SHOWDEFAULT and the rest
        ShowRecord(record, true);
        break;
    }
  }
  call.Done(window, record == nullptr);
  return wasVisible;
}

BOOL WINAPI IsWindowVisible(HWND window) {
  SeamCall call("IsWindowVisible");
  if (call.Fails()) return FALSE;
  WindowRecord* record = FindWindowRecord(window);
  BOOL visible = record != nullptr && record->visible;
  call.Done(window, false);
  return visible;
}
