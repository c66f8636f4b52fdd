// Support for the SDL side: starting the video subsystem lazily, reporting
// SDL failures, and texts in SDL's encoding.
#include <cstdio>
#include <cstdlib>

#include "platform_state.h"

namespace varngl_platform {

bool EnsureVideo() {
  if (SDL_WasInit(SDL_INIT_VIDEO) != 0) return true;
  // SDL would otherwise turn SIGINT/SIGTERM into SDL_QUIT, which we ignore:
  // the signals must end the process as they end any Linux program.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    ReportSdlError("SDL_InitSubSystem(video)");
    return false;
  }
  // Puts a changed display mode back even when the program exits without
  // restoring it.
  std::atexit(SDL_Quit);
  return true;
}

void ReportSdlError(const char* operation) {
  std::fprintf(stderr, "varngl platform: %s failed: %s\n", operation, SDL_GetError());
}

std::string Utf8FromAnsi(const char* text) {
  std::string out;
  if (text == nullptr) return out;
  for (const unsigned char* c = reinterpret_cast<const unsigned char*>(text); *c != 0; ++c) {
    if (*c < 0x80) {
      out += static_cast<char>(*c);
    } else {
      out += static_cast<char>(0xC0 | (*c >> 6));
      out += static_cast<char>(0x80 | (*c & 0x3F));
    }
  }
  return out;
}

}  // namespace varngl_platform
