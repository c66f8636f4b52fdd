// The messages of a window's life (window_life.h), the same for every back
// end, and CreateWindowExA and DestroyWindow over them: the back end makes
// and frees the window's own part.
#include "window_life.h"

#include <algorithm>

#include "back_end.h"
#include "focus.h"
#include "frame_model.h"
#include "queue.h"
#include "seam_hooks.h"

namespace varngl_platform {

void ResolveDefaults(bool popup, int* x, int* y, int* width, int* height, bool* defaultPlace) {
  *defaultPlace = false;
  if (*x == CW_USEDEFAULT) {
    *defaultPlace = !popup;
    *x = 0;
    *y = 0;
  }
  if (*width == CW_USEDEFAULT) {
    const ScreenLayout screens = Screens();
    *width = popup ? 0 : screens.primary.cx * 3 / 4;
    *height = popup ? 0 : screens.primary.cy * 3 / 4;
  }
}

std::unique_ptr<WindowRecord> NewWindowRecord(const ClassRecord& windowClass, DWORD style, DWORD exStyle,
                                              LPCSTR title, HWND owner, HMENU menu, HINSTANCE instance) {
  if ((style & WS_POPUP) == 0) style |= WS_CAPTION | WS_CLIPSIBLINGS;
  auto record = std::make_unique<WindowRecord>();
  record->classAtom = windowClass.atom;
  record->classStyle = windowClass.style;
  record->procedure = windowClass.procedure;
  record->style = style & ~static_cast<DWORD>(WS_VISIBLE);
  record->exStyle = exStyle;
  record->title = title != nullptr ? title : "";
  record->instance = instance;
  record->owner = owner;
  record->id = reinterpret_cast<LONG_PTR>(menu);
  record->extra.assign(static_cast<size_t>(windowClass.windowExtra), 0);
  return record;
}

RECT AskLimitsAndSize(HWND window, int x, int y, int* width, int* height, bool menu) {
  const ScreenLayout screens = Screens();
  const LONG border = kSizingFrame + kPaddedBorder;
  MINMAXINFO limits{};
  limits.ptMaxSize = POINT{screens.primary.cx + 2 * border, screens.primary.cy + 2 * border};
  limits.ptMaxPosition = POINT{-border, -border};
  limits.ptMinTrackSize = POINT{SystemMetric(SM_CXMINTRACK), SystemMetric(SM_CYMINTRACK)};
  limits.ptMaxTrackSize = POINT{SystemMetric(SM_CXMAXTRACK), SystemMetric(SM_CYMAXTRACK)};
  const MINMAXINFO defaults = limits;
  SendToProcedure(window, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
  WindowRecord* record = FindWindowRecord(window);
  if (record == nullptr) return RECT{0, 0, 0, 0};
  if (limits.ptMinTrackSize.x != defaults.ptMinTrackSize.x || limits.ptMinTrackSize.y != defaults.ptMinTrackSize.y ||
      limits.ptMaxTrackSize.x != defaults.ptMaxTrackSize.x || limits.ptMaxTrackSize.y != defaults.ptMaxTrackSize.y) {
    record->minTrack = limits.ptMinTrackSize;
    record->maxTrack = limits.ptMaxTrackSize;
    record->limited = true;
    *width = std::min<int>(std::max<int>(*width, limits.ptMinTrackSize.x), limits.ptMaxTrackSize.x);
    *height = std::min<int>(std::max<int>(*height, limits.ptMinTrackSize.y), limits.ptMaxTrackSize.y);
  }
  // The client's size and place as Windows' frame model has them; the real
  // frame, if any, is the window system's.
  RECT frame = FrameFor(record->style, menu, record->exStyle);
  record->clientWidth = std::max(1, *width - static_cast<int>(frame.left + frame.right));
  record->clientHeight = std::max(1, *height - static_cast<int>(frame.top + frame.bottom));
  return RECT{x + frame.left, y + frame.top, x + frame.left + record->clientWidth,
              y + frame.top + record->clientHeight};
}

void FreeWindow(HWND window) {
  WindowRecord* record = FindWindowRecord(window);
  if (record == nullptr) return;
  FreeNativeWindow(record);
  RemoveWindowRecord(window);
}

BOOL DestroyWindowRecord(HWND window) {
  WindowRecord* record = ValidWindow(window);
  if (record == nullptr) return FALSE;
  if (record->destroying) return TRUE;  // asked again from WM_DESTROY
  record->destroying = true;
  if (record->visible) {
    HideNativeWindow(record);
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

bool SendCreation(HWND window, CREATESTRUCTA* create, const RECT& client) {
  LPARAM createParam = reinterpret_cast<LPARAM>(create);
  if (SendToProcedure(window, WM_NCCREATE, 0, createParam) == FALSE) {
    SendToProcedure(window, WM_NCDESTROY, 0, 0);
    FreeWindow(window);
    return false;
  }
  if (FindWindowRecord(window) == nullptr) return false;
  if (SendToProcedure(window, WM_CREATE, 0, createParam) == -1) {
    DestroyWindowRecord(window);
    return false;
  }
  if (FindWindowRecord(window) == nullptr) return false;
  SendToProcedure(window, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right - client.left, client.bottom - client.top));
  SendToProcedure(window, WM_MOVE, 0, MAKELPARAM(client.left, client.top));
  return FindWindowRecord(window) != nullptr;
}

}  // namespace varngl_platform

using namespace varngl_platform;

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
