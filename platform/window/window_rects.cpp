// A window's rectangles and the screen's: GetClientRect, GetWindowRect,
// ClientToScreen, ScreenToClient, and for core/ the client area's place and
// the screens' sizes (back_end.h), all in Windows' screen coordinates ((0,
// 0) at the primary monitor's corner). Differences from Windows: GetWindowRect
// reports the real frame, the window manager's (none without one), not the
// frame model's; a window never shown yet has the rectangle it was created
// with, and its client area sits in it as the frame model has it.
#include <algorithm>

#include "desktop.h"
#include "seam_hooks.h"

using namespace varngl_platform;

namespace varngl_platform {

POINT ClientOrigin(const WindowRecord& record) {
  if (!record.native.placed) {
    RECT frame = FrameFor(record.style, FALSE, record.exStyle);
    return POINT{record.x + frame.left, record.y + frame.top};
  }
  int x = 0;
  int y = 0;
  SDL_GetWindowPosition(record.native.sdl, &x, &y);
  return ScreenFromX(x, y);
}

RECT RealFrame(const WindowRecord& record) {
  int top = 0;
  int left = 0;
  int bottom = 0;
  int right = 0;
  if (!record.native.placed ||
      SDL_GetWindowBordersSize(record.native.sdl, &top, &left, &bottom, &right) != 0) {
    return FrameFor(record.style, FALSE, record.exStyle);
  }
  return RECT{left, top, right, bottom};
}

ScreenLayout Screens() {
  ScreenLayout screens{{0, 0}, {0, 0, 0, 0}, 0};
  if (!EnsureVideo()) return screens;
  const SDL_DisplayMode* mode = ModeInForce();
  SDL_DisplayMode desktop{};
  if (mode == nullptr && SDL_GetDesktopDisplayMode(kPrimaryDisplay, &desktop) == 0) mode = &desktop;
  if (mode != nullptr) screens.primary = SIZE{mode->w, mode->h};
  screens.count = SDL_GetNumVideoDisplays();
  for (int i = 0; i < screens.count; ++i) {
    SDL_Rect bounds{};
    if (SDL_GetDisplayBounds(i, &bounds) != 0) continue;
    const POINT corner = ScreenFromX(bounds.x, bounds.y);
    RECT r{corner.x, corner.y, corner.x + bounds.w, corner.y + bounds.h};
    if (i == 0) {
      screens.all = r;
    } else {
      screens.all = RECT{std::min(screens.all.left, r.left), std::min(screens.all.top, r.top),
                         std::max(screens.all.right, r.right), std::max(screens.all.bottom, r.bottom)};
    }
  }
  return screens;
}

}  // namespace varngl_platform

BOOL WINAPI GetClientRect(HWND window, LPRECT rect) {
  SeamCall call("GetClientRect");
  if (call.Fails()) return FALSE;
  WindowRecord* record = ValidWindow(window);
  bool ok = record != nullptr && rect != nullptr;
  if (ok) {
    int width = record->clientWidth;
    int height = record->clientHeight;
    if (record->native.sdl != nullptr) SDL_GetWindowSize(record->native.sdl, &width, &height);
    if (record->minimized) width = height = 0;  // as on Windows
    *rect = RECT{0, 0, width, height};
  }
  call.Done(window, !ok);
  return ok;
}

// The real outer rectangle: the client grown by the frame the window
// manager reports.
BOOL WINAPI GetWindowRect(HWND window, LPRECT rect) {
  SeamCall call("GetWindowRect");
  if (call.Fails()) return FALSE;
  WindowRecord* record = ValidWindow(window);
  bool ok = record != nullptr && rect != nullptr;
  if (ok) {
    POINT origin = ClientOrigin(*record);
    int width = record->clientWidth;
    int height = record->clientHeight;
    if (record->native.placed) SDL_GetWindowSize(record->native.sdl, &width, &height);
    RECT frame = RealFrame(*record);
    *rect = RECT{origin.x - frame.left, origin.y - frame.top, origin.x + width + frame.right,
                 origin.y + height + frame.bottom};
  }
  call.Done(window, !ok);
  return ok;
}

namespace {

BOOL MovePoint(const char* operation, HWND window, POINT* point, int direction) {
  SeamCall call(operation);
  if (call.Fails()) return FALSE;
  WindowRecord* record = ValidWindow(window);
  bool ok = record != nullptr && point != nullptr;
  if (ok) {
    POINT origin = ClientOrigin(*record);
    point->x += direction * origin.x;
    point->y += direction * origin.y;
  }
  call.Done(window, !ok);
  return ok;
}

}  // namespace

BOOL WINAPI ClientToScreen(HWND window, POINT* point) { return MovePoint("ClientToScreen", window, point, +1); }

BOOL WINAPI ScreenToClient(HWND window, POINT* point) { return MovePoint("ScreenToClient", window, point, -1); }
