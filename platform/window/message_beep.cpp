// MessageBeep: the X server's bell, which the desktop plays as its alert
// sound (or shows as a flash, as the user set it).
//
// Differences from Windows: every type rings the same bell, as Windows does
// with no sound scheme; with no X display the terminal's bell is rung on
// standard error, when that is a terminal.
#include <SDL_syswm.h>
#include <unistd.h>

#include <cstdio>

#include "desktop.h"
#include "seam_hooks.h"

using namespace varngl_platform;

namespace {

// SDL's connection when a window has one; else a connection of our own for
// the one request.
bool RingXBell() {
  for (auto& entry : Platform().windows) {
    SDL_Window* window = entry.second->native.sdl;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window != nullptr && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11) {
      XBell(info.info.x11.display, 0);
      XFlush(info.info.x11.display);
      return true;
    }
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return false;
  XBell(display, 0);
  XCloseDisplay(display);  // flushes the request
  return true;
}

bool RingTerminalBell() {
  if (isatty(STDERR_FILENO) == 0) return false;
  std::fputc('\a', stderr);
  std::fflush(stderr);
  return true;
}

}  // namespace

BOOL WINAPI MessageBeep(UINT type) {
  SeamCall call("MessageBeep", [&] { return HexDetail(type); });
  if (call.FailsWith(ERROR_NOT_SUPPORTED)) return FALSE;
  const bool rung = RingXBell() || RingTerminalBell();
  if (!rung) SetLastError(ERROR_NOT_SUPPORTED);
  call.Done(nullptr, !rung);
  return rung ? TRUE : FALSE;
}
