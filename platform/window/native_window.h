// The desktop back end's part of a window record (core/records.h): its SDL
// window. Private to platform/.
#pragma once

#include <SDL.h>

namespace varngl_platform {

struct NativeWindow {
  SDL_Window* sdl;  // made once the pixel format is known, or when first shown
  bool placed;      // shown at least once: SDL knows where the window went
};

}  // namespace varngl_platform
