// DefWindowProcA: what Windows does for the messages a window procedure
// leaves to it, as programs of this kind rely on it (checked against Wine by
// tests/probe/): a table of messages, each with its handling; every other
// message gives 0.
//
// Differences from Windows: no non-client area (WM_NCHITTEST says HTCLIENT
// inside the client area and HTNOWHERE elsewhere), no menus (SC_KEYMENU,
// F10 and Alt alone do nothing), no child windows to consult first.
#include "back_end.h"
#include "focus.h"
#include "paint.h"
#include "queue.h"
#include "records.h"
#include "seam_hooks.h"

using namespace varngl_platform;

namespace {

LRESULT Yes(HWND, WindowRecord*, WPARAM, LPARAM) { return TRUE; }
LRESULT Activates(HWND, WindowRecord*, WPARAM, LPARAM) { return MA_ACTIVATE; }

// Alt+F4 asks for the close through the queue (bit 29 of lParam: Alt held).
LRESULT SystemKey(HWND window, WindowRecord*, WPARAM wParam, LPARAM lParam) {
  if (wParam == VK_F4 && (lParam & (1L << 29)) != 0) PostToQueue(window, WM_SYSCOMMAND, SC_CLOSE, 0);
  return 0;
}

LRESULT SystemCommand(HWND window, WindowRecord* record, WPARAM wParam, LPARAM) {
  // The low four bits of a system command are Windows' own.
  const UINT command = static_cast<UINT>(wParam & 0xFFF0);
  if (command == SC_CLOSE) {
    SendToProcedure(window, WM_CLOSE, 0, 0);
  } else if (command == SC_MINIMIZE || command == SC_MAXIMIZE || command == SC_RESTORE) {
    CarryOutSystemCommand(record, command);
  } else if (command == SC_SCREENSAVE) {
    StartScreenSaver();  // the procedure let it
  }
  return 0;
}

LRESULT Close(HWND window, WindowRecord*, WPARAM, LPARAM) {
  DestroyWindow(window);
  return 0;
}

// The window that becomes active takes the keyboard focus, unless minimised.
LRESULT Activate(HWND window, WindowRecord*, WPARAM wParam, LPARAM) {
  if (LOWORD(wParam) != WA_INACTIVE && HIWORD(wParam) == 0) Focus(window, Delivery::Send);
  return 0;
}

// A WM_PAINT left here is painted with nothing: validated, and so not sent
// again.
LRESULT Paint(HWND window, WindowRecord*, WPARAM, LPARAM) {
  PAINTSTRUCT paint;
  BeginPainting(window, &paint);
  return 0;
}

// The class's brush fills the client area; without one, nothing is erased.
LRESULT EraseBackground(HWND, WindowRecord* record, WPARAM wParam, LPARAM) {
  const ClassRecord* windowClass = ClassOf(*record);
  if (windowClass == nullptr || windowClass->background == nullptr) return 0;
  RECT client{0, 0, record->clientWidth, record->clientHeight};
  return FillWithBrush(reinterpret_cast<HDC>(wParam), client, windowClass->background) ? 1 : 0;
}

// Over the client area the class's cursor shows (none: the cursor stays as
// it is). Wine answers 0 either way.
LRESULT SetCursorShape(HWND, WindowRecord* record, WPARAM, LPARAM lParam) {
  const ClassRecord* windowClass = ClassOf(*record);
  if (static_cast<SHORT>(LOWORD(lParam)) == HTCLIENT && windowClass != nullptr && windowClass->cursor != nullptr) {
    ShowCursorShape(windowClass->cursor);
  }
  return 0;
}

// The window's own icons, big and small; the previous one is the answer.
// Without its own, the window shows its class's (and WM_GETICON says null).
HICON* IconSlot(WindowRecord* record, WPARAM which) {
  return which == ICON_BIG ? &record->bigIcon : which == ICON_SMALL ? &record->smallIcon : nullptr;
}

LRESULT SetIcon(HWND, WindowRecord* record, WPARAM wParam, LPARAM lParam) {
  HICON* slot = IconSlot(record, wParam);
  if (slot == nullptr) return 0;
  HICON previous = *slot;
  *slot = reinterpret_cast<HICON>(lParam);
  ShowWindowIcon(record);
  return reinterpret_cast<LRESULT>(previous);
}

// ICON_SMALL2 is the small icon, or the one Windows would make of the big.
LRESULT GetIcon(HWND, WindowRecord* record, WPARAM wParam, LPARAM) {
  HICON* slot = IconSlot(record, wParam == ICON_SMALL2 ? ICON_SMALL : wParam);
  HICON icon = slot != nullptr ? *slot : nullptr;
  if (wParam == ICON_SMALL2 && icon == nullptr) icon = record->bigIcon;
  return reinterpret_cast<LRESULT>(icon);
}

LRESULT HitTest(HWND, WindowRecord* record, WPARAM, LPARAM lParam) {
  POINT origin = ClientOrigin(*record);
  int x = static_cast<SHORT>(LOWORD(lParam)) - origin.x;
  int y = static_cast<SHORT>(HIWORD(lParam)) - origin.y;
  bool inside = x >= 0 && y >= 0 && x < record->clientWidth && y < record->clientHeight;
  return inside ? HTCLIENT : HTNOWHERE;
}

// Windows tells the window of its new place and size from here, so a
// procedure that handles WM_WINDOWPOSCHANGED itself hears neither.
LRESULT PositionChanged(HWND window, WindowRecord* record, WPARAM, LPARAM lParam) {
  const WINDOWPOS* position = reinterpret_cast<const WINDOWPOS*>(lParam);
  if (position == nullptr) return 0;
  if ((position->flags & SWP_NOMOVE) == 0) {
    POINT origin = ClientOrigin(*record);
    SendToProcedure(window, WM_MOVE, 0, MAKELPARAM(origin.x, origin.y));
  }
  record = FindWindowRecord(window);
  if (record != nullptr && (position->flags & SWP_NOSIZE) == 0) {
    WPARAM kind = record->minimized ? SIZE_MINIMIZED : record->maximized ? SIZE_MAXIMIZED : SIZE_RESTORED;
    SendToProcedure(window, WM_SIZE, kind, MAKELPARAM(record->clientWidth, record->clientHeight));
  }
  return 0;
}

struct DefaultHandling {
  UINT message;
  LRESULT (*handle)(HWND window, WindowRecord* record, WPARAM wParam, LPARAM lParam);
};

const DefaultHandling kDefaults[] = {
    {WM_NCCREATE, Yes},
    {WM_SYSKEYDOWN, SystemKey},
    {WM_SYSCOMMAND, SystemCommand},
    {WM_CLOSE, Close},
    {WM_ACTIVATE, Activate},
    {WM_PAINT, Paint},
    {WM_ERASEBKGND, EraseBackground},
    {WM_SETCURSOR, SetCursorShape},
    {WM_SETICON, SetIcon},
    {WM_GETICON, GetIcon},
    {WM_NCHITTEST, HitTest},
    {WM_WINDOWPOSCHANGED, PositionChanged},
    {WM_MOUSEACTIVATE, Activates},
    {WM_QUERYENDSESSION, Yes},
    {WM_QUERYOPEN, Yes},
};

}  // namespace

LRESULT WINAPI DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  SeamCall call("DefWindowProcA", [&] { return std::to_string(message); });
  if (call.Fails()) return 0;
  LRESULT result = 0;
  WindowRecord* record = FindWindowRecord(window);
  if (record != nullptr) {
    for (const DefaultHandling& entry : kDefaults) {
      if (entry.message == message) {
        result = entry.handle(window, record, wParam, lParam);
        break;
      }
    }
  }
  call.Done(window, false);
  return result;
}
