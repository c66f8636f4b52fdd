// The frame model: the border, caption and menu bar Windows puts around a
// client area, for AdjustWindowRectEx and AdjustWindowRect, the client size
// CreateWindowExA derives and the sizes GetSystemMetrics reports.
// Differences from Windows: one fixed model (Windows 10 at 96 dpi: 8-pixel
// sizing border, 3-pixel fixed border, 23-pixel caption, 20-pixel menu bar);
// the real decorations are the window manager's.
#include "frame_model.h"

#include "seam_hooks.h"

using namespace varngl_platform;

namespace varngl_platform {

RECT FrameFor(DWORD style, BOOL menu, DWORD exStyle) {
  LONG border = 0;
  if ((style & WS_THICKFRAME) != 0) {
    border = kSizingFrame + kPaddedBorder;
  } else if ((style & WS_DLGFRAME) != 0) {
    border = kFixedFrame;
  } else if ((style & WS_BORDER) != 0) {
    border = kBorder;
  }
  if ((exStyle & WS_EX_CLIENTEDGE) != 0) border += kClientEdge;
  LONG caption = (style & WS_CAPTION) == WS_CAPTION ? kCaption : 0;
  LONG menuBar = menu ? kMenuBar : 0;
  return RECT{border, border + caption + menuBar, border, border};
}

}  // namespace varngl_platform

BOOL WINAPI AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL menu, DWORD exStyle) {
  SeamCall call("AdjustWindowRectEx");
  if (call.Fails()) return FALSE;
  if (rect != nullptr) {
    RECT frame = FrameFor(style, menu, exStyle);
    rect->left -= frame.left;
    rect->top -= frame.top;
    rect->right += frame.right;
    rect->bottom += frame.bottom;
  } else {
    SetLastError(ERROR_INVALID_PARAMETER);
  }
  call.Done(nullptr, rect == nullptr);
  return rect != nullptr;
}

BOOL WINAPI AdjustWindowRect(LPRECT rect, DWORD style, BOOL menu) {
  return AdjustWindowRectEx(rect, style, menu, 0);
}
