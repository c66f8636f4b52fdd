// A window's rectangles: GetClientRect and GetWindowRect. Differences from
// Windows: GetWindowRect reports the real frame, the window manager's (none
// without one), not the frame model's; a window never shown yet has the
// rectangle it was created with.
#include "desktop.h"
#include "seam_hooks.h"

using namespace varngl_platform;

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
  if (ok && !record->native.placed) {
    RECT frame = FrameFor(record->style, FALSE, record->exStyle);
    *rect = RECT{record->x, record->y, record->x + frame.left + record->clientWidth + frame.right,
                 record->y + frame.top + record->clientHeight + frame.bottom};
  } else if (ok) {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    SDL_GetWindowPosition(record->native.sdl, &x, &y);
    SDL_GetWindowSize(record->native.sdl, &width, &height);
    int top = 0;
    int left = 0;
    int bottom = 0;
    int right = 0;
    if (SDL_GetWindowBordersSize(record->native.sdl, &top, &left, &bottom, &right) != 0) {
      top = left = bottom = right = 0;
    }
    const POINT at = ScreenFromX(x, y);
    *rect = RECT{at.x - left, at.y - top, at.x + width + right, at.y + height + bottom};
  }
  call.Done(window, !ok);
  return ok;
}
