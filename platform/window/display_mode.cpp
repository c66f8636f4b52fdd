// ChangeDisplaySettingsA over the primary monitor's RandR modes, and screen
// coordinates as Windows has them. A request succeeds when the primary
// monitor has a mode of that width and height (and refresh rate, when one is
// asked for) at the depth asked for or deeper: like current Windows, a
// 16-bit request on a 24-bit desktop switches the resolution and leaves the
// depth as it is, so the program still gets its 16-bit pixel format.
//
// Differences from Windows: the mode is not switched at once; it is
// remembered, and the primary monitor is switched when the next WS_POPUP
// window that covers it is shown, over SDL's X connection (XWayland
// emulates a mode for the client that sets it, in the windows that client
// shows); the window is then made fullscreen. The layer switches the monitor's
// CRTC itself: SDL 2.26's own switch gives the screen the mode's size, which
// with a second monitor beside the switched one leaves no room for it on the
// way back (an X error, the desktop left broken). The screen then spans its
// CRTCs, as a lone monitor's takes the mode's size. Restoring puts that CRTC
// and the screen's size back and takes every fullscreen window out of
// fullscreen. 24 and 32 bits per pixel are the same depth here (X's depth 24
// is stored in 32-bit pixels). While the mode is changed the desktop guard
// holds a copy of the screen, which it puts back should the process die
// before it does. A window manager that sizes a fullscreen window to a
// monitor of its own (RandR's user-defined monitors keep their size when an
// output's mode changes) would cut the picture: such a window leaves the
// manager's fullscreen state and is put back over the mode, a plain popup
// there as on Windows. The depths are Windows' own, 8, 16 and 32 bits (and
// 24 as 32); EnumDisplaySettingsA lists the modes (display_settings.cpp).
#include <SDL_syswm.h>

#include <cstddef>
#include <cstdio>

#include "desktop.h"
#include "desktop_guard.h"
#include "randr_screen.h"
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
  if (SDL_GetCurrentDisplayMode(kPrimaryDisplay, &current) != 0) {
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
  int count = SDL_GetNumDisplayModes(kPrimaryDisplay);
  for (int i = 0; i < count; ++i) {
    SDL_DisplayMode mode{};
    if (SDL_GetDisplayMode(kPrimaryDisplay, i, &mode) != 0) continue;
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

// The switch the layer made, while it lasts.
struct Switch {
  Display* display = nullptr;  // SDL's connection; null while nothing is switched
  ScreenState before;          // the screen's size and the switched CRTC as they were
  ScreenArea area;             // where the mode shows
  bool xwayland = false;       // the mode is emulated, and the compositor shows the window
};
Switch switched;

void PutBack() {
  if (switched.display == nullptr) return;
  RestoreScreen(switched.display, switched.before);
  XFlush(switched.display);
  switched = Switch();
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
    PutBack();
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

// The primary monitor's top-left corner in X's coordinates.
POINT PrimaryCorner() {
  SDL_Rect bounds{};
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0 || SDL_GetDisplayBounds(kPrimaryDisplay, &bounds) != 0) return POINT{0, 0};
  return POINT{bounds.x, bounds.y};
}

// How often a window is put back over the mode where the window manager
// keeps putting it elsewhere: a manager that insists wins.
const int kPlaceRequests = 3;

// The X side of an SDL window; false when it has none.
bool XWindowOf(SDL_Window* sdl, Display** display, ::Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(sdl, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  *display = info.info.x11.display;
  *window = info.info.x11.window;
  return true;
}

// Out of the window manager's fullscreen state (EWMH: a client message to
// the root), then over the mode: the manager takes the window for a
// borderless one of that size.
void PlaceOver(Display* display, ::Window window, const ScreenArea& mode) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "_NET_WM_STATE", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = 0;  // _NET_WM_STATE_REMOVE
  event.xclient.data.l[1] = static_cast<long>(XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False));
  event.xclient.data.l[3] = 1;  // asked by an application
  XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
  XMoveResizeWindow(display, window, mode.x, mode.y, static_cast<unsigned>(mode.width),
                    static_cast<unsigned>(mode.height));
  XFlush(display);
}

// On XWayland the compositor shows the window, scaled to its output where it
// emulates the mode, at the size it gives: the picture follows that size and
// is never cut. The place and size are X's, as the window manager has made
// them: SDL reports a fullscreen window at its display's corner wherever it
// is, and at its display's size as it was before the switch until the
// manager's answer comes.
void KeepOverTheMode(WindowRecord& record) {
  NativeWindow& native = record.native;
  if (!native.placeUnchecked) return;
  native.placeUnchecked = false;
  if (!record.fullscreen || !record.visible || record.minimized || record.destroying || native.sdl == nullptr ||
      switched.display == nullptr || switched.xwayland || native.placeRequests >= kPlaceRequests) {
    return;
  }
  Display* display = nullptr;
  ::Window window = 0;
  if (!XWindowOf(native.sdl, &display, &window)) return;
  ScreenArea now;
  ::Window root = 0;
  ::Window child = 0;
  int x = 0, y = 0;
  unsigned width = 0, height = 0, border = 0, depth = 0;
  if (XGetGeometry(display, window, &root, &x, &y, &width, &height, &border, &depth) == 0 ||
      !XTranslateCoordinates(display, window, root, 0, 0, &now.x, &now.y, &child)) {
    return;
  }
  now.width = static_cast<int>(width);
  now.height = static_cast<int>(height);
  const ScreenArea& mode = switched.area;
  if (now.x == mode.x && now.y == mode.y && now.width == mode.width && now.height == mode.height) return;
  ++native.placeRequests;
  PlaceOver(display, window, mode);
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

POINT XFromScreen(int x, int y) {
  const POINT corner = PrimaryCorner();
  return POINT{x + corner.x, y + corner.y};
}

POINT ScreenFromX(int x, int y) {
  const POINT corner = PrimaryCorner();
  return POINT{x - corner.x, y - corner.y};
}

void KeepFullscreenOverTheMode() {
  if (switched.display == nullptr) return;
  for (auto& entry : Platform().windows) KeepOverTheMode(*entry.second);
}

void ShowFullscreen(SDL_Window* sdl) {
  const ModeState& p = Modes();
  if (p.inForce && switched.display == nullptr) {
    Switch made;
    ::Window window = 0;
    if (XWindowOf(sdl, &made.display, &window) &&
        SwitchPrimary(made.display, p.mode.w, p.mode.h, p.mode.refresh_rate, &made.before, &made.area)) {
      made.xwayland = IsXWaylandServer(made.display);
      switched = made;
    } else {
      std::fprintf(stderr, "varngl platform: the primary monitor could not be switched to %d x %d\n", p.mode.w,
                   p.mode.h);
    }
  }
  // Fullscreen once the mode is there, as a program does it on Windows: the
  // window manager fits the window to the switched monitor (mutter, on
  // XWayland, to the emulated mode, which it scales up to its output).
  if (SDL_SetWindowFullscreen(sdl, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) ReportSdlError("SDL_SetWindowFullscreen");
}

void PutBackDisplayMode() { PutBack(); }

}  // namespace varngl_platform

LONG WINAPI ChangeDisplaySettingsA(DEVMODEA* mode, DWORD flags) {
  SeamCall call("ChangeDisplaySettingsA", [&] { return ModeDetail(mode); });
  if (call.Fails()) return DISP_CHANGE_FAILED;
  LONG result = ChangeMode(mode, flags);
  call.Done(nullptr, result != DISP_CHANGE_SUCCESSFUL);
  return result;
}
