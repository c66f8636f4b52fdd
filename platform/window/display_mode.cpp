// ChangeDisplaySettingsA over SDL's display modes. A request succeeds when
// display 0 has a mode of that width and height (and refresh rate, when one
// is asked for) at the depth asked for or deeper: like current Windows, a
// 16-bit request on a 24-bit desktop switches the resolution and leaves the
// depth as it is, so the program still gets its 16-bit pixel format.
//
// Differences from Windows: the mode is not switched at once; it is
// remembered and the next WS_POPUP window that covers it is made SDL
// fullscreen in it, which is when the display really changes. Restoring
// takes every fullscreen window out of fullscreen. 24 and 32 bits per pixel
// are the same depth here (X's depth 24 is stored in 32-bit pixels). While
// the mode is changed the desktop guard holds a copy of the screen, which it
// puts back should the process die before it does. The depths are Windows'
// own, 8, 16 and 32 bits (and 24 as 32); EnumDisplaySettingsA lists the
// modes (display_settings.cpp).
#include <cstddef>

#include "desktop.h"
#include "desktop_guard.h"
#include "seam_hooks.h"

using namespace varngl_platform;

namespace {

struct ModeState {
  bool inForce = false;  // set by ChangeDisplaySettingsA(CDS_FULLSCREEN)
  SDL_DisplayMode mode{};
  DWORD bits = 0;  // bits per pixel asked for, 0 when the request left them out
};

ModeState& Modes() {
  static ModeState state;
  return state;
}

int NormalDepth(int bits) { return bits == 32 ? 24 : bits; }

// The display's mode that the request names, if it has one. Fields the
// request leaves out keep the current mode's values, as on Windows.
bool FindMode(const DEVMODEA& request, SDL_DisplayMode* found) {
  SDL_DisplayMode current{};
  if (SDL_GetCurrentDisplayMode(0, &current) != 0) {
    ReportSdlError("SDL_GetCurrentDisplayMode");
    return false;
  }
  int width = (request.dmFields & DM_PELSWIDTH) != 0 ? static_cast<int>(request.dmPelsWidth) : current.w;
  int height = (request.dmFields & DM_PELSHEIGHT) != 0 ? static_cast<int>(request.dmPelsHeight) : current.h;
  DWORD bits = (request.dmFields & DM_BITSPERPEL) != 0 ? request.dmBitsPerPel
                                                       : static_cast<DWORD>(SDL_BITSPERPIXEL(current.format));
  int rate = (request.dmFields & DM_DISPLAYFREQUENCY) != 0 ? static_cast<int>(request.dmDisplayFrequency) : 0;
  // Windows' depths only, when one is asked for.
  if ((request.dmFields & DM_BITSPERPEL) != 0 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return false;
  const int wanted = NormalDepth(static_cast<int>(bits));
  int foundDepth = 0;
  int count = SDL_GetNumDisplayModes(0);
  for (int i = 0; i < count; ++i) {
    SDL_DisplayMode mode{};
    if (SDL_GetDisplayMode(0, i, &mode) != 0) continue;
    // Windows takes 0 and 1 Hz as "the hardware's default".
    bool rateFits = rate <= 1 || mode.refresh_rate == 0 || mode.refresh_rate == rate;
    int depth = NormalDepth(SDL_BITSPERPIXEL(mode.format));
    if (mode.w != width || mode.h != height || !rateFits || depth < wanted) continue;
    // The depth asked for if the display has it, else the nearest deeper one.
    if (foundDepth == 0 || depth < foundDepth) {
      *found = mode;
      foundDepth = depth;
    }
  }
  return foundDepth != 0;
}

void LeaveFullscreen() {
  for (auto& entry : Platform().windows) {
    WindowRecord& record = *entry.second;
    if (!record.fullscreen) continue;
    if (record.native.sdl != nullptr && SDL_SetWindowFullscreen(record.native.sdl, 0) != 0) {
      ReportSdlError("SDL_SetWindowFullscreen");
    }
    record.fullscreen = false;
  }
}

LONG ChangeMode(const DEVMODEA* request, DWORD flags) {
  ModeState& p = Modes();
  if (request == nullptr) {
    // Back to the desktop mode (the flags do not matter then).
    bool wasChanged = p.inForce;
    p.inForce = false;
    LeaveFullscreen();
    if (wasChanged) ReleaseDesktopMode();
    return DISP_CHANGE_SUCCESSFUL;
  }
  // The request must at least reach the fields we read.
  if (request->dmSize < offsetof(DEVMODEA, dmDisplayFrequency) + sizeof(DWORD)) return DISP_CHANGE_BADPARAM;
  if ((flags & ~static_cast<DWORD>(CDS_FULLSCREEN | CDS_TEST | CDS_UPDATEREGISTRY)) != 0) {
    return DISP_CHANGE_BADFLAGS;
  }
  if (!EnsureVideo()) return DISP_CHANGE_FAILED;
  SDL_DisplayMode mode{};
  if (!FindMode(*request, &mode)) return DISP_CHANGE_BADMODE;
  if ((flags & CDS_TEST) == 0) {
    if (!p.inForce) GuardDesktopMode();
    p.inForce = true;
    p.mode = mode;
    p.bits = (request->dmFields & DM_BITSPERPEL) != 0 ? request->dmBitsPerPel : 0;
  }
  return DISP_CHANGE_SUCCESSFUL;
}

std::string ModeDetail(const DEVMODEA* request) {
  if (request == nullptr) return "desktop";
  return std::to_string(request->dmPelsWidth) + "x" + std::to_string(request->dmPelsHeight) + "x" +
         std::to_string(request->dmBitsPerPel);
}

}  // namespace

namespace varngl_platform {

const SDL_DisplayMode* ModeInForce() { return Modes().inForce ? &Modes().mode : nullptr; }

DWORD BitsInForce() { return Modes().inForce ? Modes().bits : 0; }

}  // namespace varngl_platform

LONG WINAPI ChangeDisplaySettingsA(DEVMODEA* mode, DWORD flags) {
  SeamCall call("ChangeDisplaySettingsA", [&] { return ModeDetail(mode); });
  if (call.Fails()) return DISP_CHANGE_FAILED;
  LONG result = ChangeMode(mode, flags);
  call.Done(nullptr, result != DISP_CHANGE_SUCCESSFUL);
  return result;
}
