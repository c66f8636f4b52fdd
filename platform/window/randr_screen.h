// The screen's RandR configuration over a given X connection: recorded,
// switched for a fullscreen mode, and put back. The program does it over
// SDL's connection (XWayland emulates a mode for the client that sets it,
// and shows it in that client's windows); the desktop guard puts a recorded
// screen back over its own. Errors are caught here, never left to the
// connection's handler. Private to platform/.
#pragma once

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <vector>

namespace varngl_platform {

struct CrtcState {
  RRCrtc crtc;
  RRMode mode;
  int x, y;
  unsigned width, height;  // as it shows, rotation applied
  Rotation rotation;
  std::vector<RROutput> outputs;
};

struct ScreenState {
  int width = 0, height = 0, widthMm = 0, heightMm = 0;
  std::vector<CrtcState> crtcs;
};

struct ScreenArea {
  int x = 0, y = 0, width = 0, height = 0;
};

// XWayland names its RandR outputs XWAYLAND0, XWAYLAND1, ...
bool IsXWaylandServer(Display* display);

// Every CRTC and the screen's size; false when RandR cannot tell.
bool RecordScreen(Display* display, ScreenState* state);

// Puts every CRTC of `state` back as recorded, then the screen's size; the
// screen is first made large enough for both the present and the recorded
// CRTCs.
void RestoreScreen(Display* display, const ScreenState& state);

// Switches the CRTC of the primary output (the one marked primary, else the
// first that is lit: SDL's first display) to its mode of width x height at
// `rate` Hz (rounded, as SDL lists it; the fastest when 0), where it is. The
// screen then takes the size its CRTCs span, as a lone output's screen
// takes the mode's size. On success `before` holds the screen's size and
// that CRTC as they were (what RestoreScreen puts back), and `area` where
// the new mode shows; false when nothing was changed.
bool SwitchPrimary(Display* display, int width, int height, int rate, ScreenState* before, ScreenArea* area);

}  // namespace varngl_platform
