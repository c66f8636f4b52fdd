#include "randr_screen.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace varngl_platform {
namespace {

// The errors of the requests made here are counted, not left to the
// connection's handler (the program's ends the program). The layer runs on
// one thread, so one count serves.
int trappedErrors = 0;
int CountError(Display*, XErrorEvent*) {
  ++trappedErrors;
  return 0;
}

class ErrorTrap {
 public:
  explicit ErrorTrap(Display* display) : display_(display) {
    XSync(display_, False);
    trappedErrors = 0;
    previous_ = XSetErrorHandler(CountError);
  }
  ~ErrorTrap() {
    XSync(display_, False);
    XSetErrorHandler(previous_);
  }
  ErrorTrap(const ErrorTrap&) = delete;
  ErrorTrap& operator=(const ErrorTrap&) = delete;
  // The errors so far, once the server has answered every request.
  int Errors() {
    XSync(display_, False);
    return trappedErrors;
  }

 private:
  Display* display_;
  XErrorHandler previous_;
};

bool Sideways(Rotation rotation) { return (rotation & (RR_Rotate_90 | RR_Rotate_270)) != 0; }

// The refresh rate as SDL lists it.
int RefreshRate(const XRRModeInfo& mode) {
  if (mode.hTotal == 0 || mode.vTotal == 0) return 0;
  const double frame = static_cast<double>(mode.hTotal) * mode.vTotal;
  return static_cast<int>(std::lround(static_cast<double>(mode.dotClock) / frame));
}

const XRRModeInfo* ModeInfo(const XRRScreenResources* resources, RRMode id) {
  for (int i = 0; i < resources->nmode; ++i)
    if (resources->modes[i].id == id) return &resources->modes[i];
  return nullptr;
}

// The output's mode that shows width x height on a CRTC turned by `rotation`.
RRMode FindMode(const XRRScreenResources* resources, const XRROutputInfo* output, Rotation rotation, int width,
                int height, int rate) {
  RRMode found = None;
  int foundRate = -1;
  for (int i = 0; i < output->nmode; ++i) {
    const XRRModeInfo* mode = ModeInfo(resources, output->modes[i]);
    if (mode == nullptr) continue;
    const int w = static_cast<int>(Sideways(rotation) ? mode->height : mode->width);
    const int h = static_cast<int>(Sideways(rotation) ? mode->width : mode->height);
    const int modeRate = RefreshRate(*mode);
    if (w != width || h != height || (rate > 0 && modeRate != rate)) continue;
    if (modeRate > foundRate) {
      found = mode->id;
      foundRate = modeRate;
    }
  }
  return found;
}

// SDL's first display: the primary output when it is lit, else the first
// lit output. Null when there is none; the caller frees it.
XRROutputInfo* PrimaryOutput(Display* display, XRRScreenResources* resources) {
  const RROutput primary = XRRGetOutputPrimary(display, DefaultRootWindow(display));
  for (int pass = 0; pass < 2; ++pass) {
    for (int i = 0; i < resources->noutput; ++i) {
      if (pass == 0 && resources->outputs[i] != primary) continue;
      XRROutputInfo* info = XRRGetOutputInfo(display, resources, resources->outputs[i]);
      if (info != nullptr && info->crtc != None && info->connection != RR_Disconnected) return info;
      if (info != nullptr) XRRFreeOutputInfo(info);
    }
  }
  return nullptr;
}

// The screen's size in pixels now (the connection's own record of it may
// predate a RandR change).
void ScreenPixels(Display* display, int* width, int* height) {
  ::Window root = 0;
  int x = 0, y = 0;
  unsigned w = 0, h = 0, border = 0, depth = 0;
  if (XGetGeometry(display, DefaultRootWindow(display), &root, &x, &y, &w, &h, &border, &depth) == 0) {
    w = static_cast<unsigned>(DisplayWidth(display, DefaultScreen(display)));
    h = static_cast<unsigned>(DisplayHeight(display, DefaultScreen(display)));
  }
  *width = static_cast<int>(w);
  *height = static_cast<int>(h);
}

// The screen at another size, at the recorded size's pixels per millimetre.
void Resize(Display* display, const ScreenState& basis, int width, int height) {
  const auto mm = [](int pixels, int basisPixels, int basisMm) {
    if (basisPixels <= 0 || basisMm <= 0) return std::max(1, pixels * 254 / 960);  // 96 dpi
    return std::max(1, static_cast<int>(static_cast<long>(pixels) * basisMm / basisPixels));
  };
  XRRSetScreenSize(display, DefaultRootWindow(display), width, height, mm(width, basis.width, basis.widthMm),
                   mm(height, basis.height, basis.heightMm));
}

}  // namespace

bool IsXWaylandServer(Display* display) {
  XRRScreenResources* resources = XRRGetScreenResourcesCurrent(display, DefaultRootWindow(display));
  if (resources == nullptr) return false;
  bool found = false;
  for (int i = 0; i < resources->noutput && !found; ++i) {
    XRROutputInfo* info = XRRGetOutputInfo(display, resources, resources->outputs[i]);
    if (info == nullptr) continue;
    found = std::string(info->name, static_cast<size_t>(info->nameLen)).rfind("XWAYLAND", 0) == 0;
    XRRFreeOutputInfo(info);
  }
  XRRFreeScreenResources(resources);
  return found;
}

bool RecordScreen(Display* display, ScreenState* state) {
  XRRScreenResources* resources = XRRGetScreenResourcesCurrent(display, DefaultRootWindow(display));
  if (resources == nullptr) return false;
  const int screen = DefaultScreen(display);
  ScreenPixels(display, &state->width, &state->height);
  // The same pixels per millimetre as the connection last knew.
  const int knownWidth = std::max(1, DisplayWidth(display, screen));
  const int knownHeight = std::max(1, DisplayHeight(display, screen));
  state->widthMm = static_cast<int>(static_cast<long>(DisplayWidthMM(display, screen)) * state->width / knownWidth);
  state->heightMm = static_cast<int>(static_cast<long>(DisplayHeightMM(display, screen)) * state->height / knownHeight);
  state->crtcs.clear();
  for (int i = 0; i < resources->ncrtc; ++i) {
    XRRCrtcInfo* info = XRRGetCrtcInfo(display, resources, resources->crtcs[i]);
    if (info == nullptr) continue;
    state->crtcs.push_back(CrtcState{resources->crtcs[i], info->mode, info->x, info->y, info->width, info->height,
                                     info->rotation,
                                     std::vector<RROutput>(info->outputs, info->outputs + info->noutput)});
    XRRFreeCrtcInfo(info);
  }
  XRRFreeScreenResources(resources);
  return true;
}

void RestoreScreen(Display* display, const ScreenState& state) {
  ErrorTrap trap(display);
  XGrabServer(display);
  XRRScreenResources* resources = XRRGetScreenResourcesCurrent(display, DefaultRootWindow(display));
  if (resources != nullptr) {
    int width = 0, height = 0;
    ScreenPixels(display, &width, &height);
    const int wideEnough = std::max(width, state.width);
    const int highEnough = std::max(height, state.height);
    if (wideEnough != width || highEnough != height) Resize(display, state, wideEnough, highEnough);
    for (const CrtcState& c : state.crtcs) {
      XRRSetCrtcConfig(display, resources, c.crtc, CurrentTime, c.x, c.y, c.mode, c.rotation,
                       const_cast<RROutput*>(c.outputs.data()), static_cast<int>(c.outputs.size()));
    }
    if (wideEnough != state.width || highEnough != state.height) {
      XRRSetScreenSize(display, DefaultRootWindow(display), state.width, state.height, state.widthMm,
                       state.heightMm);
    }
    XRRFreeScreenResources(resources);
  }
  XUngrabServer(display);
}

bool SwitchPrimary(Display* display, int width, int height, int rate, ScreenState* before, ScreenArea* area) {
  ErrorTrap trap(display);
  ScreenState now;
  if (!RecordScreen(display, &now)) return false;
  XRRScreenResources* resources = XRRGetScreenResourcesCurrent(display, DefaultRootWindow(display));
  if (resources == nullptr) return false;
  XRROutputInfo* output = PrimaryOutput(display, resources);
  const CrtcState* target = nullptr;
  for (const CrtcState& c : now.crtcs)
    if (output != nullptr && c.crtc == output->crtc) target = &c;
  const RRMode mode = target != nullptr ? FindMode(resources, output, target->rotation, width, height, rate) : None;
  int minWidth = 0, minHeight = 0, maxWidth = 0, maxHeight = 0;
  XRRGetScreenSizeRange(display, DefaultRootWindow(display), &minWidth, &minHeight, &maxWidth, &maxHeight);
  // The screen the CRTCs span once the switch is made.
  int spanWidth = minWidth, spanHeight = minHeight;
  for (const CrtcState& c : now.crtcs) {
    if (c.mode == None && &c != target) continue;
    const int w = &c == target ? width : static_cast<int>(c.width);
    const int h = &c == target ? height : static_cast<int>(c.height);
    spanWidth = std::max(spanWidth, c.x + w);
    spanHeight = std::max(spanHeight, c.y + h);
  }
  bool switched = false;
  if (mode != None && spanWidth <= maxWidth && spanHeight <= maxHeight) {
    XGrabServer(display);
    const int wideEnough = std::max(now.width, spanWidth);
    const int highEnough = std::max(now.height, spanHeight);
    if (wideEnough != now.width || highEnough != now.height) Resize(display, now, wideEnough, highEnough);
    const int errors = trap.Errors();
    const Status status = XRRSetCrtcConfig(display, resources, target->crtc, CurrentTime, target->x, target->y, mode,
                                           target->rotation, const_cast<RROutput*>(target->outputs.data()),
                                           static_cast<int>(target->outputs.size()));
    switched = status == RRSetConfigSuccess && trap.Errors() == errors;
    // XWayland keeps its screen's size: that it refuses is no failure.
    if (switched && (spanWidth != wideEnough || spanHeight != highEnough)) {
      Resize(display, now, spanWidth, spanHeight);
    } else if (!switched && (wideEnough != now.width || highEnough != now.height)) {
      Resize(display, now, now.width, now.height);
    }
    XUngrabServer(display);
  }
  if (switched) {
    before->width = now.width;
    before->height = now.height;
    before->widthMm = now.widthMm;
    before->heightMm = now.heightMm;
    before->crtcs.assign(1, *target);
    *area = ScreenArea{target->x, target->y, width, height};
  }
  if (output != nullptr) XRRFreeOutputInfo(output);
  XRRFreeScreenResources(resources);
  return switched;
}

}  // namespace varngl_platform
