// The desktop back end's part of a window record (core/records.h): its SDL
// window. Private to platform/.
#pragma once

#include <SDL.h>

namespace varngl_platform {

struct NativeWindow {
  SDL_Window* sdl;      // made once the pixel format is known, or when first shown
  bool placed;          // shown at least once: SDL knows where the window went
  bool placeUnchecked;  // moved, sized or shown since its place was last checked against the mode
  int placeRequests;    // how often it has been put back over the mode
};

}  // namespace varngl_platform
