// ChangeDisplaySettingsA in the browser: the page has no display modes, so a
// fullscreen mode is the page's fullscreen, with the canvas scaled to the
// screen, its aspect kept. Any size from 320 x 200 to 4096 x 4096 at 16, 24
// or 32 bits per pixel is offered; the depth is the canvas's own whatever
// is asked (as current Windows keeps the desktop's depth).
//
// The browser allows fullscreen only while the user's key press or click
// still counts: the start question's answer, or the key that asked for it.
// A request it refuses fails (DISP_CHANGE_FAILED), and the program goes on
// in a window, as it would where the mode is not supported.
#include <cstddef>

#include "web.h"

using namespace varngl_platform;

namespace {

struct ModeState {
  bool inForce = false;
  int width = 0;
  int height = 0;
};

ModeState& Modes() {
  static ModeState state;
  return state;
}

bool Offered(int width, int height, DWORD bits) {
  return width >= 320 && width <= 4096 && height >= 200 && height <= 4096 && (bits == 16 || bits == 24 || bits == 32);
}

void LeaveMode() {
  for (auto& entry : Platform().windows) entry.second->fullscreen = false;
  ModeState& m = Modes();
  if (!m.inForce) return;
  m.inForce = false;
  LeavePageFullscreen();
}

LONG ChangeMode(const DEVMODEA* request, DWORD flags) {
  if (request == nullptr) {
    LeaveMode();  // back to the page (the flags do not matter then)
    return DISP_CHANGE_SUCCESSFUL;
  }
  if (request->dmSize < offsetof(DEVMODEA, dmDisplayFrequency) + sizeof(DWORD)) return DISP_CHANGE_BADPARAM;
  if ((flags & ~static_cast<DWORD>(CDS_FULLSCREEN | CDS_TEST | CDS_UPDATEREGISTRY)) != 0) {
    return DISP_CHANGE_BADFLAGS;
  }
  // Fields the request leaves out keep the page's canvas values.
  const int width = (request->dmFields & DM_PELSWIDTH) != 0 ? static_cast<int>(request->dmPelsWidth) : 640;
  const int height = (request->dmFields & DM_PELSHEIGHT) != 0 ? static_cast<int>(request->dmPelsHeight) : 480;
  const DWORD bits = (request->dmFields & DM_BITSPERPEL) != 0 ? request->dmBitsPerPel : 32;
  if (!Offered(width, height, bits)) return DISP_CHANGE_BADMODE;
  if ((flags & CDS_TEST) != 0) return DISP_CHANGE_SUCCESSFUL;
  if (!EnterPageFullscreen()) return DISP_CHANGE_FAILED;
  ModeState& m = Modes();
  m.inForce = true;
  m.width = width;
  m.height = height;
  return DISP_CHANGE_SUCCESSFUL;
}

}  // namespace

namespace varngl_platform {

bool ModeInForce(int* width, int* height) {
  *width = Modes().width;
  *height = Modes().height;
  return Modes().inForce;
}

}  // namespace varngl_platform

LONG WINAPI ChangeDisplaySettingsA(DEVMODEA* mode, DWORD flags) { return ChangeMode(mode, flags); }
