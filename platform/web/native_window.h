// The browser back end's part of a window record (core/records.h). The page
// has one window area, the caption and the canvas, and shows in it the
// window shown last. Private to platform/.
#pragma once

namespace varngl_platform {

struct NativeWindow {
  bool onPage;  // this window is the one the page shows
};

}  // namespace varngl_platform
