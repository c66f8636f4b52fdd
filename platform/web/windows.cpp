// Windows on the page: a window's life (CreateWindowExA, DestroyWindow,
// IsWindow), showing, the foreground and the focus, titles, rectangles,
// stock icons and cursors with the cursor counter. The messages sent are
// Windows' own, in its order, as on the desktop (platform/window).
//
// Differences from Windows:
// - The page has one window area: a window shows there with its caption
//   (when it has one) above a canvas of its client size; the window shown
//   last is the one on the page. A popup that covers the display mode in
//   force shows fullscreen, scaled to the screen with its aspect kept.
// - The title is also the page's title. No child windows; no minimising or
//   maximising by the program (the page has no such thing).
// - The cursor counter hides the cursor over the canvas only.
#include <algorithm>
#include <cstring>

#include "paint.h"
#include "seam_hooks.h"
#include "web.h"
#include "window_life.h"

using namespace varngl_platform;

namespace {

bool HasCaption(const WindowRecord& record) { return (record.style & WS_CAPTION) == WS_CAPTION; }

// The mode in force covers the rectangle: the popup is fullscreen.
bool CoversChangedMode(int x, int y, int width, int height) {
  int modeWidth = 0;
  int modeHeight = 0;
  return ModeInForce(&modeWidth, &modeHeight) && x <= 0 && y <= 0 && x + width >= modeWidth &&
         y + height >= modeHeight;
}

void TakeOffPage(WindowRecord* record) {
  if (!record->native.onPage) return;
  record->native.onPage = false;
  HidePageWindow();
}

}  // namespace

namespace varngl_platform {

HWND MakeWindow(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) {
  ClassRecord* windowClass = FindClass(className, instance);
  if (windowClass == nullptr) {
    SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
    return nullptr;
  }
  if ((style & WS_CHILD) != 0) {
    SetLastError(parent == nullptr ? ERROR_TLW_WITH_WSCHILD : ERROR_NOT_SUPPORTED);
    return nullptr;
  }
  const bool popup = (style & WS_POPUP) != 0;
  bool defaultPlace = false;
  ResolveDefaults(popup, &x, &y, &width, &height, &defaultPlace);
  auto record = NewWindowRecord(*windowClass, style, exStyle, windowName, parent, menu, instance);
  record->defaultPlace = defaultPlace;
  record->fullscreen = popup && CoversChangedMode(x, y, width, height);
  record->x = x;
  record->y = y;
  record->native.onPage = false;
  HWND window = AddWindowRecord(windowClass, std::move(record));
  RECT client = AskLimitsAndSize(window, x, y, &width, &height, menu != nullptr);
  if (FindWindowRecord(window) == nullptr) return nullptr;

  CREATESTRUCTA create{param, instance, menu, parent, height, width, y, x, static_cast<LONG>(style),
                       windowName, className, exStyle};
  if (!SendCreation(window, &create, client)) return nullptr;
  if ((style & WS_VISIBLE) != 0 && !ShowRecord(FindWindowRecord(window), true)) return nullptr;
  return window;
}

}  // namespace varngl_platform

namespace {

void Hide(WindowRecord* record) {
  if (!record->visible) return;
  record->visible = false;
  TakeOffPage(record);
  SendToProcedure(record->handle, WM_SHOWWINDOW, FALSE, 0);
}

// Stock resources: the ids Windows defines for LoadIconA/LoadCursorA with
// no module; the handles are these entries' addresses.
const WORD stockIconIds[] = {32512, 32513, 32514, 32515, 32516, 32517, 32518};
const WORD stockCursorIds[] = {32512, 32513, 32514, 32515, 32516, 32640, 32641, 32642, 32643,
                               32644, 32645, 32646, 32648, 32649, 32650, 32651};

template <size_t N>
void* LoadStock(const char* operation, const WORD (&ids)[N], HINSTANCE instance, LPCSTR name) {
  SeamCall call(operation, [&] { return NameDetail(name); });
  if (call.Fails()) return nullptr;
  const WORD* stock = nullptr;
  for (const WORD& id : ids) {
    if (instance == nullptr && reinterpret_cast<uintptr_t>(name) == id) stock = &id;
  }
  if (stock == nullptr) SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
  call.Done(stock, stock == nullptr);
  return const_cast<WORD*>(stock);
}

int cursorCount = 0;  // Windows' display counter: the cursor shows while it is >= 0

}  // namespace

namespace varngl_platform {

void HideNativeWindow(WindowRecord* record) { TakeOffPage(record); }

void FreeNativeWindow(WindowRecord* record) {
  ForgetCurrentContextOf(record->deviceContext);
  TakeOffPage(record);
}

bool ShowRecord(WindowRecord* record, bool activate) {
  if (record->visible) return true;
  for (auto& entry : Platform().windows) entry.second->native.onPage = false;
  record->visible = true;
  record->native.onPage = true;
  Invalidate(record, nullptr, true);  // all of it to paint, as on the desktop
  ShowPageWindow(record->title.c_str(), record->clientWidth, record->clientHeight, HasCaption(*record),
                 record->fullscreen);
  HWND window = record->handle;
  SendToProcedure(window, WM_SHOWWINDOW, TRUE, 0);
  if (activate && (record = FindWindowRecord(window)) != nullptr && !record->destroying) {
    Activate(window, Delivery::Send);
    if ((record = FindWindowRecord(window)) != nullptr && !record->destroying) {
      SendToProcedure(window, WM_SIZE, SIZE_RESTORED, MAKELPARAM(record->clientWidth, record->clientHeight));
    }
  }
  return FindWindowRecord(window) != nullptr;
}

}  // namespace varngl_platform

BOOL WINAPI IsWindow(HWND window) { return FindWindowRecord(window) != nullptr; }

BOOL WINAPI ShowWindow(HWND window, int command) {
  SeamCall call("ShowWindow", [&] { return std::to_string(command); });
  if (call.Fails()) return FALSE;
  WindowRecord* record = ValidWindow(window);
  BOOL wasVisible = record != nullptr && record->visible;
  if (record != nullptr) {
    if (command == SW_HIDE) {
      Hide(record);
    } else {
      ShowRecord(record, command != SW_SHOWNOACTIVATE);
    }
  }
  call.Done(window, record == nullptr);
  return wasVisible;
}

BOOL WINAPI IsWindowVisible(HWND window) {
  WindowRecord* record = FindWindowRecord(window);
  return record != nullptr && record->visible;
}

BOOL WINAPI SetForegroundWindow(HWND window) {
  SeamCall call("SetForegroundWindow");
  if (call.Fails()) return FALSE;
  WindowRecord* record = ValidWindow(window);
  if (record != nullptr) Activate(window, Delivery::Send);
  call.Done(window, record == nullptr);
  return record != nullptr;
}

HWND WINAPI GetForegroundWindow(void) { return Platform().active; }

HWND WINAPI SetFocus(HWND window) {
  SeamCall call("SetFocus");
  if (call.FailsWith(ERROR_INVALID_WINDOW_HANDLE)) return nullptr;
  HWND previous = Platform().focus;
  bool ok = window == nullptr || ValidWindow(window) != nullptr;
  if (ok) {
    Focus(window, Delivery::Send);
  } else {
    previous = nullptr;
  }
  call.Done(window, !ok);
  return previous;
}

HWND WINAPI GetFocus(void) { return Platform().focus; }

BOOL WINAPI GetClientRect(HWND window, LPRECT rect) {
  WindowRecord* record = ValidWindow(window);
  if (record == nullptr || rect == nullptr) return FALSE;
  *rect = RECT{0, 0, record->clientWidth, record->clientHeight};
  return TRUE;
}

BOOL WINAPI GetWindowRect(HWND window, LPRECT rect) {
  WindowRecord* record = ValidWindow(window);
  if (record == nullptr || rect == nullptr) return FALSE;
  RECT frame = FrameFor(record->style, FALSE, record->exStyle);
  *rect = RECT{record->x, record->y, record->x + frame.left + record->clientWidth + frame.right,
               record->y + frame.top + record->clientHeight + frame.bottom};
  return TRUE;
}

HICON WINAPI LoadIconA(HINSTANCE instance, LPCSTR name) {
  return static_cast<HICON>(LoadStock("LoadIconA", stockIconIds, instance, name));
}

HCURSOR WINAPI LoadCursorA(HINSTANCE instance, LPCSTR name) {
  return static_cast<HCURSOR>(LoadStock("LoadCursorA", stockCursorIds, instance, name));
}

int WINAPI ShowCursor(BOOL show) {
  SeamCall call("ShowCursor", [&] { return std::string(show ? "TRUE" : "FALSE"); });
  if (call.Fails()) return cursorCount;
  cursorCount += show ? 1 : -1;
  ShowPageCursor(cursorCount >= 0);
  call.Done(nullptr, false);
  return cursorCount;
}
