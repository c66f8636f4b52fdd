// The fixed frame model (frame_model.cpp) and its sizes, which
// GetSystemMetrics reports too. Private to platform/.
#pragma once

#include "winapi.h"

namespace varngl_platform {

// Windows 10's at 96 dpi, in pixels.
constexpr LONG kSizingFrame = 4;   // SM_CXFRAME
constexpr LONG kPaddedBorder = 4;  // SM_CXPADDEDBORDER, beside a sizing frame
constexpr LONG kFixedFrame = 3;    // SM_CXDLGFRAME, which a caption implies
constexpr LONG kBorder = 1;        // SM_CXBORDER
constexpr LONG kClientEdge = 2;    // SM_CXEDGE, of WS_EX_CLIENTEDGE
constexpr LONG kCaption = 23;      // SM_CYCAPTION
constexpr LONG kMenuBar = 20;      // SM_CYMENU

// The frame the model puts around a client area.
RECT FrameFor(DWORD style, BOOL menu, DWORD exStyle);

// GetSystemMetrics without the seam's trace (system_metrics.cpp), for the
// layer's own use.
int SystemMetric(int index);

}  // namespace varngl_platform
