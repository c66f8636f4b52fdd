// Window classes, windows, showing, focus, titles, the frame model, stock
// icons and cursors, and the cursor display counter, over SDL windows.
//
// Differences from Windows:
// - One fixed frame model (Windows 10 at 96 dpi: 8-pixel sizing border,
//   3-pixel fixed border, 23-pixel caption, 20-pixel menu bar) for
//   AdjustWindowRectEx and the client size CreateWindowExA derives; the real
//   decorations are the window manager's, which puts its frame's corner at
//   the position asked for. GetWindowRect reports that real frame (none
//   without a window manager).
// - The SDL window, and with it the X window, is made by SetPixelFormat (or
//   the first show), when the visual is known: CreateWindowExA sends its
//   messages from the window's record. WM_MOVE then gives the frame model's
//   client position.
// - No child windows; a parent is taken as the owner and otherwise ignored.
// - SetWindowTextA sets the title directly (no WM_SETTEXT is sent).
// - A window destroyed while its GL context is current leaves no context
//   current (SDL releases it).
#include <strings.h>

#include <algorithm>
#include <cstring>

#include "platform_state.h"
#include "seam_hooks.h"

using namespace varngl_platform;

namespace {

std::string NameDetail(LPCSTR name) {
  if (name == nullptr) return std::string();
  uintptr_t value = reinterpret_cast<uintptr_t>(name);
  if (value < 0x10000) return "#" + std::to_string(value);
  return name;
}

uintptr_t HandleValue(const void* handle) { return reinterpret_cast<uintptr_t>(handle); }

bool IsPopup(DWORD style) { return (style & WS_POPUP) != 0; }

// The display mode in force covers the rectangle: the popup is fullscreen.
bool CoversChangedMode(int x, int y, int width, int height) {
  const PlatformState& p = Platform();
  return p.modeInForce && x <= 0 && y <= 0 && x + width >= p.mode.w && y + height >= p.mode.h;
}

// The size sent is the one the procedure knows, as the program asked for it:
// a program may set itself up for that size once ShowWindow returns, so a
// different real size comes after that, posted by the next PeekMessageA.
void SendShowMessages(HWND window) {
  SendToProcedure(window, WM_SHOWWINDOW, TRUE, 0);
  Activate(window, Delivery::Send);
  WindowRecord* record = FindWindowRecord(window);
  if (record == nullptr || record->destroying) return;
  SendToProcedure(window, WM_SIZE, SIZE_RESTORED, MAKELPARAM(record->clientWidth, record->clientHeight));
}

bool Show(WindowRecord* record, bool activate) {
  if (record->visible) return true;
  SDL_Window* sdl = SdlWindowOf(record);
  if (sdl == nullptr) return false;
  SDL_ShowWindow(sdl);
  record->placed = true;
  record->visible = true;
  HWND window = record->handle;
  if (activate) {
    SendShowMessages(window);
  } else {
    SendToProcedure(window, WM_SHOWWINDOW, TRUE, 0);
  }
  return FindWindowRecord(window) != nullptr;
}

void Hide(WindowRecord* record) {
  if (!record->visible) return;
  SDL_HideWindow(record->sdl);  // a visible window has its SDL window
  record->visible = false;
  SendToProcedure(record->handle, WM_SHOWWINDOW, FALSE, 0);
}

// Releases the record and the SDL window; the messages have been sent.
void FreeWindow(HWND window) {
  PlatformState& p = Platform();
  WindowRecord* record = FindWindowRecord(window);
  if (record == nullptr) return;
  if (record->deviceContext != nullptr && p.currentDc == record->deviceContext) {
    p.currentDc = nullptr;  // SDL_DestroyWindow releases a context current on it
    p.currentContext = nullptr;
  }
  if (record->sdl != nullptr) SDL_DestroyWindow(record->sdl);
  auto c = p.classes.find(record->classAtom);
  if (c != p.classes.end()) --c->second.windowCount;
  ForgetWindow(window);
  p.windows.erase(HandleValue(window));
  DropMessagesFor(window);
}

BOOL DestroyWindowRecord(HWND window) {
  WindowRecord* record = ValidWindow(window);
  if (record == nullptr) return FALSE;
  if (record->destroying) return TRUE;  // asked again from WM_DESTROY
  record->destroying = true;
  if (record->visible) {
    SDL_HideWindow(record->sdl);
    record->visible = false;
  }
  // Windows deactivates and unfocuses a window before destroying it.
  Deactivate(window, Delivery::Send);
  Unfocus(window, Delivery::Send);
  SendToProcedure(window, WM_DESTROY, 0, 0);
  SendToProcedure(window, WM_NCDESTROY, 0, 0);
  FreeWindow(window);
  return TRUE;
}

HWND MakeWindow(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) {
  PlatformState& p = Platform();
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
  // Windows gives every overlapped window a caption.
  if (!IsPopup(style)) style |= WS_CAPTION | WS_CLIPSIBLINGS;

  // The client's size and place as Windows' frame model has them; the real
  // frame, if any, is the window manager's, placed at (x, y).
  RECT frame = FrameFor(style, menu != nullptr, exStyle);
  int clientX = x + frame.left;
  int clientY = y + frame.top;
  int clientWidth = std::max(1, width - frame.left - frame.right);
  int clientHeight = std::max(1, height - frame.top - frame.bottom);

  auto record = std::make_unique<WindowRecord>();
  record->classAtom = windowClass->atom;
  record->classStyle = windowClass->style;
  record->procedure = windowClass->procedure;
  record->style = style & ~static_cast<DWORD>(WS_VISIBLE);
  record->exStyle = exStyle;
  record->title = windowName != nullptr ? windowName : "";
  record->clientWidth = clientWidth;
  record->clientHeight = clientHeight;
  record->fullscreen = IsPopup(style) && CoversChangedMode(x, y, width, height);
  // The SDL window (and with it the X visual) waits for the pixel format or
  // the first show, so that a GL window is made once, in its final visual.
  record->sdl = nullptr;
  record->x = x;
  record->y = y;
  record->placed = false;
  HWND window = reinterpret_cast<HWND>(NewHandle());
  record->handle = window;
  ++windowClass->windowCount;
  p.windows[HandleValue(window)] = std::move(record);

  // Windows sends these before CreateWindowExA returns; the program's
  // procedure relies on WM_CREATE and WM_SIZE arriving here.
  CREATESTRUCTA create{param, instance, menu, parent, height, width, y, x, static_cast<LONG>(style),
                       windowName, className, exStyle};
  LPARAM createParam = reinterpret_cast<LPARAM>(&create);
  if (SendToProcedure(window, WM_NCCREATE, 0, createParam) == FALSE) {
    SendToProcedure(window, WM_NCDESTROY, 0, 0);
    FreeWindow(window);
    return nullptr;
  }
  if (FindWindowRecord(window) == nullptr) return nullptr;
  if (SendToProcedure(window, WM_CREATE, 0, createParam) == -1) {
    DestroyWindowRecord(window);
    return nullptr;
  }
  if (FindWindowRecord(window) == nullptr) return nullptr;
  SendToProcedure(window, WM_SIZE, SIZE_RESTORED, MAKELPARAM(clientWidth, clientHeight));
  SendToProcedure(window, WM_MOVE, 0, MAKELPARAM(clientX, clientY));
  WindowRecord* made = FindWindowRecord(window);
  if (made == nullptr) return nullptr;
  if ((style & WS_VISIBLE) != 0 && !Show(made, true)) return nullptr;
  return window;
}

// Stock resources: the ids Windows defines for LoadIconA/LoadCursorA with
// no module. The handles are addresses of these entries.
const WORD stockIconIds[] = {32512, 32513, 32514, 32515, 32516, 32517, 32518};
const WORD stockCursorIds[] = {32512, 32513, 32514, 32515, 32516, 32640, 32641, 32642, 32643,
                               32644, 32645, 32646, 32648, 32649, 32650, 32651};

template <size_t N>
const WORD* FindStock(const WORD (&ids)[N], LPCSTR name) {
  uintptr_t value = reinterpret_cast<uintptr_t>(name);
  for (const WORD& id : ids) {
    if (value == id) return &id;
  }
  return nullptr;
}

// The stock entry's address stands for the handle.
template <size_t N>
void* LoadStockTraced(const char* operation, const WORD (&ids)[N], HINSTANCE instance, LPCSTR name) {
  SeamCall call(operation, [&] { return NameDetail(name); });
  if (call.Fails()) return nullptr;
  // The program has no resources of its own, so only stock ones exist.
  const WORD* stock = instance == nullptr ? FindStock(ids, name) : nullptr;
  if (stock == nullptr) SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
  call.Done(stock, stock == nullptr);
  return const_cast<WORD*>(stock);
}

}  // namespace

namespace varngl_platform {

RECT FrameFor(DWORD style, BOOL menu, DWORD exStyle) {
  LONG border = 0;
  if ((style & WS_THICKFRAME) != 0) {
    border = 8;  // sizing frame 4 + padded border 4
  } else if ((style & WS_DLGFRAME) != 0) {
    border = 3;  // fixed (dialog) frame, which a caption implies
  } else if ((style & WS_BORDER) != 0) {
    border = 1;
  }
  if ((exStyle & WS_EX_CLIENTEDGE) != 0) border += 2;
  LONG caption = (style & WS_CAPTION) == WS_CAPTION ? 23 : 0;
  LONG menuBar = menu ? 20 : 0;
  return RECT{border, border + caption + menuBar, border, border};
}

SDL_Window* CreateSdlWindow(const WindowRecord& record, int x, int y) {
  Uint32 flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL;
  if (IsPopup(record.style)) flags |= SDL_WINDOW_BORDERLESS;
  if ((record.style & WS_THICKFRAME) != 0) flags |= SDL_WINDOW_RESIZABLE;
  if ((record.exStyle & WS_EX_TOPMOST) != 0) flags |= SDL_WINDOW_ALWAYS_ON_TOP;
  if (record.fullscreen) flags |= SDL_WINDOW_FULLSCREEN;
  std::string title = Utf8FromAnsi(record.title.c_str());
  SDL_Window* sdl =
      SDL_CreateWindow(title.c_str(), x, y, record.clientWidth, record.clientHeight, flags);
  if (sdl == nullptr) {
    ReportSdlError("SDL_CreateWindow");
    return nullptr;
  }
  NoteXConnection(sdl);
  if (record.fullscreen && SDL_SetWindowDisplayMode(sdl, &Platform().mode) != 0) {
    ReportSdlError("SDL_SetWindowDisplayMode");
  }
  return sdl;
}

SDL_Window* SdlWindowOf(WindowRecord* record) {
  if (record->sdl == nullptr) record->sdl = CreateSdlWindow(*record, record->x, record->y);
  return record->sdl;
}

}  // namespace varngl_platform

ATOM WINAPI RegisterClassA(const WNDCLASSA* windowClass) {
  SeamCall call("RegisterClassA",
                [&] { return windowClass != nullptr ? NameDetail(windowClass->lpszClassName) : std::string(); });
  if (call.FailsWith(ERROR_NOT_ENOUGH_MEMORY)) return 0;
  ATOM atom = 0;
  PlatformState& p = Platform();
  if (windowClass == nullptr || windowClass->lpfnWndProc == nullptr || windowClass->lpszClassName == nullptr ||
      reinterpret_cast<uintptr_t>(windowClass->lpszClassName) < 0x10000 || windowClass->lpszClassName[0] == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
  } else if (FindClass(windowClass->lpszClassName, windowClass->hInstance) != nullptr) {
    SetLastError(ERROR_CLASS_ALREADY_EXISTS);
  } else {
    atom = p.nextAtom++;
    p.classes[atom] = ClassRecord{atom, windowClass->lpszClassName, windowClass->hInstance, windowClass->style,
                                  windowClass->lpfnWndProc, 0};
  }
  call.Done(atom, atom == 0);
  return atom;
}

BOOL WINAPI UnregisterClassA(LPCSTR className, HINSTANCE instance) {
  SeamCall call("UnregisterClassA", [&] { return NameDetail(className); });
  if (call.FailsWith(ERROR_CLASS_DOES_NOT_EXIST)) return FALSE;
  BOOL ok = FALSE;
  ATOM atom = 0;
  ClassRecord* windowClass = FindClass(className, instance);
  if (windowClass == nullptr) {
    SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
  } else if (windowClass->windowCount > 0) {
    SetLastError(ERROR_CLASS_HAS_WINDOWS);
  } else {
    atom = windowClass->atom;
    Platform().classes.erase(atom);
    ok = TRUE;
  }
  call.Done(atom, !ok);
  return ok;
}

HWND WINAPI CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                            int width, int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) {
  SeamCall call("CreateWindowExA", [&] { return NameDetail(className); });
  if (call.FailsWith(ERROR_NOT_ENOUGH_MEMORY)) return nullptr;
  HWND window = MakeWindow(exStyle, className, windowName, style, x, y, width, height, parent, menu, instance,
                           param);
  call.Done(window, window == nullptr);
  return window;
}

BOOL WINAPI DestroyWindow(HWND window) {
  SeamCall call("DestroyWindow");
  if (call.FailsWith(ERROR_INVALID_WINDOW_HANDLE)) return FALSE;
  BOOL ok = DestroyWindowRecord(window);
  call.Done(window, !ok);
  return ok;
}

BOOL WINAPI IsWindow(HWND window) {
  SeamCall call("IsWindow");
  if (call.Fails()) return FALSE;
  BOOL is = FindWindowRecord(window) != nullptr;
  call.Done(window, false);
  return is;
}

BOOL WINAPI IsWindowVisible(HWND window) {
  SeamCall call("IsWindowVisible");
  if (call.Fails()) return FALSE;
  WindowRecord* record = FindWindowRecord(window);
  BOOL visible = record != nullptr && record->visible;
  call.Done(window, false);
  return visible;
}

BOOL WINAPI ShowWindow(HWND window, int command) {
  SeamCall call("ShowWindow", [&] { return std::to_string(command); });
  if (call.Fails()) return FALSE;
  WindowRecord* record = ValidWindow(window);
  BOOL wasVisible = record != nullptr && record->visible;
  if (record != nullptr) {
    switch (command) {
      case SW_HIDE:
        Hide(record);
        break;
      case SW_SHOWNOACTIVATE:
        Show(record, false);
        break;
      case SW_MINIMIZE:
      case SW_SHOWMINIMIZED:
        // The window manager's answer comes back as events: WM_SIZE etc.
        if (Show(record, false)) SDL_MinimizeWindow(record->sdl);
        break;
      case SW_MAXIMIZE:
        if (Show(record, true) && (record = FindWindowRecord(window)) != nullptr) SDL_MaximizeWindow(record->sdl);
        break;
      case SW_RESTORE:
        if (Show(record, true) && (record = FindWindowRecord(window)) != nullptr) SDL_RestoreWindow(record->sdl);
        break;
      default:  // SW_SHOW, SW_SHOWNORMAL, SW_SHOWDEFAULT and the rest
        Show(record, true);
        break;
    }
  }
  call.Done(window, record == nullptr);
  return wasVisible;
}

BOOL WINAPI SetForegroundWindow(HWND window) {
  SeamCall call("SetForegroundWindow");
  if (call.Fails()) return FALSE;
  WindowRecord* record = ValidWindow(window);
  if (record != nullptr) {
    if (record->sdl != nullptr) SDL_RaiseWindow(record->sdl);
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
  if (ok && record != nullptr && record->visible) SDL_SetWindowInputFocus(record->sdl);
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

BOOL WINAPI SetWindowTextA(HWND window, LPCSTR text) {
  SeamCall call("SetWindowTextA", [&] { return std::string(text != nullptr ? text : ""); });
  if (call.Fails()) return FALSE;
  WindowRecord* record = ValidWindow(window);
  if (record != nullptr) {
    record->title = text != nullptr ? text : "";
    if (record->sdl != nullptr) SDL_SetWindowTitle(record->sdl, Utf8FromAnsi(record->title.c_str()).c_str());
  }
  call.Done(window, record == nullptr);
  return record != nullptr;
}

int WINAPI GetWindowTextA(HWND window, LPSTR buffer, int bufferSize) {
  SeamCall call("GetWindowTextA");
  if (call.Fails()) return 0;
  WindowRecord* record = ValidWindow(window);
  int copied = 0;
  if (record != nullptr && buffer != nullptr && bufferSize > 0) {
    copied = static_cast<int>(std::min(record->title.size(), static_cast<size_t>(bufferSize - 1)));
    std::memcpy(buffer, record->title.data(), static_cast<size_t>(copied));
    buffer[copied] = 0;
  }
  call.Done(window, record == nullptr,
            [&] { return std::string(buffer != nullptr && copied > 0 ? buffer : ""); });
  return copied;
}

BOOL WINAPI AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL menu, DWORD exStyle) {
  SeamCall call("AdjustWindowRectEx");
  if (call.Fails()) return FALSE;
  if (rect != nullptr) {
    RECT frame = FrameFor(style, menu, exStyle);
    rect->left -= frame.left;
    rect->top -= frame.top;
    rect->right += frame.right;
    rect->bottom += frame.bottom;
  } else {
    SetLastError(ERROR_INVALID_PARAMETER);
  }
  call.Done(nullptr, rect == nullptr);
  return rect != nullptr;
}

BOOL WINAPI GetClientRect(HWND window, LPRECT rect) {
  SeamCall call("GetClientRect");
  if (call.Fails()) return FALSE;
  WindowRecord* record = ValidWindow(window);
  bool ok = record != nullptr && rect != nullptr;
  if (ok) {
    int width = record->clientWidth;
    int height = record->clientHeight;
    if (record->sdl != nullptr) SDL_GetWindowSize(record->sdl, &width, &height);
    if (record->minimized) width = height = 0;  // as on Windows
    *rect = RECT{0, 0, width, height};
  }
  call.Done(window, !ok);
  return ok;
}

// The real outer rectangle: the client grown by the frame the window
// manager reports (none without one). A window never shown yet has the
// rectangle it was created with.
BOOL WINAPI GetWindowRect(HWND window, LPRECT rect) {
  SeamCall call("GetWindowRect");
  if (call.Fails()) return FALSE;
  WindowRecord* record = ValidWindow(window);
  bool ok = record != nullptr && rect != nullptr;
  if (ok && !record->placed) {
    RECT frame = FrameFor(record->style, FALSE, record->exStyle);
    *rect = RECT{record->x, record->y, record->x + frame.left + record->clientWidth + frame.right,
                 record->y + frame.top + record->clientHeight + frame.bottom};
  } else if (ok) {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    SDL_GetWindowPosition(record->sdl, &x, &y);
    SDL_GetWindowSize(record->sdl, &width, &height);
    int top = 0;
    int left = 0;
    int bottom = 0;
    int right = 0;
    if (SDL_GetWindowBordersSize(record->sdl, &top, &left, &bottom, &right) != 0) top = left = bottom = right = 0;
    *rect = RECT{x - left, y - top, x + width + right, y + height + bottom};
  }
  call.Done(window, !ok);
  return ok;
}

HICON WINAPI LoadIconA(HINSTANCE instance, LPCSTR name) {
  return static_cast<HICON>(LoadStockTraced("LoadIconA", stockIconIds, instance, name));
}

HCURSOR WINAPI LoadCursorA(HINSTANCE instance, LPCSTR name) {
  return static_cast<HCURSOR>(LoadStockTraced("LoadCursorA", stockCursorIds, instance, name));
}

int WINAPI ShowCursor(BOOL show) {
  SeamCall call("ShowCursor", [&] { return std::string(show ? "TRUE" : "FALSE"); });
  PlatformState& p = Platform();
  if (call.Fails()) return p.cursorCount;
  // Windows keeps a display counter: the cursor shows while it is >= 0.
  p.cursorCount += show ? 1 : -1;
  if (EnsureVideo()) SDL_ShowCursor(p.cursorCount >= 0 ? SDL_ENABLE : SDL_DISABLE);
  call.Done(nullptr, false);
  return p.cursorCount;
}
