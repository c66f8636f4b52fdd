// The fixed frame model (frame_model.cpp). Private to platform/.
#pragma once

#include "winapi.h"

namespace varngl_platform {

// The frame the model puts around a client area.
RECT FrameFor(DWORD style, BOOL menu, DWORD exStyle);

}  // namespace varngl_platform
