// Filling a window's DC with a brush: FillRect, and DefWindowProcA's
// WM_ERASEBKGND through FillWithBrush (back_end.h). The fill is drawn on the
// X window itself, under whatever GL later draws there, as GDI draws on a
// Windows window under its GL. Differences from Windows: only window DCs
// (a memory DC is refused, ERROR_NOT_SUPPORTED), only solid colours, no
// clipping to the update area.
#include "brushes.h"
#include "desktop.h"
#include "seam_hooks.h"

using namespace varngl_platform;

namespace {

// The X pixel for a colour in a TrueColor visual: each channel scaled into
// its mask.
unsigned long PixelFor(const Visual* visual, COLORREF colour) {
  auto channel = [](unsigned long mask, unsigned value) {
    if (mask == 0) return 0ul;
    int shift = 0;
    while (((mask >> shift) & 1) == 0) ++shift;
    unsigned long top = mask >> shift;
    return ((static_cast<unsigned long>(value) * top + 127) / 255) << shift;
  };
  return channel(visual->red_mask, GetRValue(colour)) | channel(visual->green_mask, GetGValue(colour)) |
         channel(visual->blue_mask, GetBValue(colour));
}

}  // namespace

namespace varngl_platform {

bool FillWithBrush(HDC deviceContext, const RECT& rect, HBRUSH brush) {
  COLORREF colour = 0;
  WindowRecord* record = FindWindowByDc(deviceContext);
  if (record == nullptr || !BrushColour(brush, &colour)) return false;
  if (record->native.sdl == nullptr || rect.right <= rect.left || rect.bottom <= rect.top) return true;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(record->native.sdl, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  Display* display = info.info.x11.display;
  XWindowAttributes attributes;
  if (XGetWindowAttributes(display, info.info.x11.window, &attributes) == 0) return false;
  XGCValues values{};
  values.foreground = PixelFor(attributes.visual, colour);
  GC gc = XCreateGC(display, info.info.x11.window, GCForeground, &values);
  XFillRectangle(display, info.info.x11.window, gc, rect.left, rect.top, static_cast<unsigned>(rect.right - rect.left),
                 static_cast<unsigned>(rect.bottom - rect.top));
  XFreeGC(display, gc);
  XFlush(display);
  return true;
}

}  // namespace varngl_platform

int WINAPI FillRect(HDC deviceContext, const RECT* rect, HBRUSH brush) {
  SeamCall call("FillRect");
  if (call.Fails()) return 0;
  bool ok = rect != nullptr && FillWithBrush(deviceContext, *rect, brush);
  if (!ok) SetLastError(FindWindowByDc(deviceContext) == nullptr ? ERROR_NOT_SUPPORTED : ERROR_INVALID_PARAMETER);
  call.Done(deviceContext, !ok);
  return ok ? 1 : 0;
}
