// Moving and sizing a window: SetWindowPos and MoveWindow, with what Windows
// sends (WM_WINDOWPOSCHANGING, which may change the request, then
// WM_WINDOWPOSCHANGED, from which DefWindowProcA sends WM_MOVE and WM_SIZE).
// The size and place are the outer ones, as GetWindowRect reports them: the
// client area is what the window manager's frame leaves of the size.
// SWP_FRAMECHANGED applies a style set with SetWindowLongPtrA to the frame
// (a caption or border, resizable or not).
//
// Differences from Windows: the window manager has the last word on the
// place and the size (what it makes of them comes back as WM_MOVE and
// WM_SIZE); HWND_BOTTOM and placing after another window change nothing.
#include <algorithm>

#include "desktop.h"
#include "paint.h"
#include "seam_hooks.h"

using namespace varngl_platform;

namespace {

RECT OuterRect(const WindowRecord& record) {
  POINT origin = ClientOrigin(record);
  RECT frame = RealFrame(record);
  return RECT{origin.x - frame.left, origin.y - frame.top, origin.x + record.clientWidth + frame.right,
              origin.y + record.clientHeight + frame.bottom};
}

void ApplyFrame(WindowRecord* record) {
  if (record->native.sdl == nullptr) return;
  const DWORD style = record->style;
  bool bordered = (style & WS_POPUP) == 0 || (style & (WS_CAPTION | WS_THICKFRAME | WS_BORDER)) != 0;
  SDL_SetWindowBordered(record->native.sdl, bordered ? SDL_TRUE : SDL_FALSE);
  SDL_SetWindowResizable(record->native.sdl, (style & WS_THICKFRAME) != 0 ? SDL_TRUE : SDL_FALSE);
}

void ApplyOrder(WindowRecord* record, HWND insertAfter, UINT flags) {
  if ((flags & SWP_NOZORDER) != 0 || record->native.sdl == nullptr) return;
  if (insertAfter == HWND_TOPMOST || insertAfter == HWND_NOTOPMOST) {
    SDL_SetWindowAlwaysOnTop(record->native.sdl, insertAfter == HWND_TOPMOST ? SDL_TRUE : SDL_FALSE);
  }
  if (insertAfter != HWND_BOTTOM && record->visible) SDL_RaiseWindow(record->native.sdl);
}

// Moves and sizes the record (and its SDL window) as the position asks;
// the flags of what did not change are added to it.
void ApplyPlace(WindowRecord* record, WINDOWPOS* position) {
  const RECT before = OuterRect(*record);
  const RECT frame = RealFrame(*record);
  if ((position->flags & SWP_NOSIZE) == 0) {
    int width = std::max(1, position->cx - static_cast<int>(frame.left + frame.right));
    int height = std::max(1, position->cy - static_cast<int>(frame.top + frame.bottom));
    if (width == record->clientWidth && height == record->clientHeight) position->flags |= SWP_NOSIZE;
    record->clientWidth = width;
    record->clientHeight = height;
    if (record->native.sdl != nullptr) SDL_SetWindowSize(record->native.sdl, width, height);
  }
  if ((position->flags & SWP_NOMOVE) == 0) {
    if (position->x == before.left && position->y == before.top) position->flags |= SWP_NOMOVE;
    record->x = position->x;
    record->y = position->y;
    if (record->native.placed) {
      const POINT at = XFromScreen(position->x + frame.left, position->y + frame.top);
      SDL_SetWindowPosition(record->native.sdl, at.x, at.y);
    }
  }
}

BOOL Place(HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags) {
  WindowRecord* record = ValidWindow(window);
  if (record == nullptr) return FALSE;
  const RECT outer = OuterRect(*record);
  WINDOWPOS position{window, insertAfter, x, y, width, height, flags};
  if ((flags & SWP_NOMOVE) != 0) {
    position.x = outer.left;
    position.y = outer.top;
  }
  if ((flags & SWP_NOSIZE) != 0) {
    position.cx = outer.right - outer.left;
    position.cy = outer.bottom - outer.top;
  }
  if ((flags & SWP_NOSENDCHANGING) == 0) {
    SendToProcedure(window, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&position));
    if ((record = FindWindowRecord(window)) == nullptr) return FALSE;
  }
  const int oldWidth = record->clientWidth;
  const int oldHeight = record->clientHeight;
  ApplyPlace(record, &position);
  if ((position.flags & SWP_FRAMECHANGED) != 0) ApplyFrame(record);
  ApplyOrder(record, position.hwndInsertAfter, position.flags);
  if ((position.flags & (SWP_NOSIZE | SWP_NOREDRAW)) == 0) InvalidateResized(record, oldWidth, oldHeight);
  const bool activate = (position.flags & SWP_NOACTIVATE) == 0;
  if ((position.flags & SWP_SHOWWINDOW) != 0) {
    if (!ShowRecord(record, activate, false)) return FALSE;
  } else if ((position.flags & SWP_HIDEWINDOW) != 0) {
    Hide(record, false);
  } else if (activate && record->visible) {
    Activate(window, Delivery::Send);
  }
  if (FindWindowRecord(window) == nullptr) return FALSE;
  SendToProcedure(window, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&position));
  return TRUE;
}

}  // namespace

BOOL WINAPI SetWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags) {
  SeamCall call("SetWindowPos", [&] { return HexDetail(flags); });
  if (call.FailsWith(ERROR_INVALID_WINDOW_HANDLE)) return FALSE;
  BOOL ok = Place(window, insertAfter, x, y, width, height, flags);
  call.Done(window, !ok);
  return ok;
}

BOOL WINAPI MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint) {
  SeamCall call("MoveWindow");
  if (call.FailsWith(ERROR_INVALID_WINDOW_HANDLE)) return FALSE;
  UINT flags = SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW);
  BOOL ok = Place(window, nullptr, x, y, width, height, flags);
  call.Done(window, !ok);
  return ok;
}
