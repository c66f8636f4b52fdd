// Support for the SDL side: starting the video subsystem lazily (and saying
// once why it cannot be), reporting SDL failures, and texts in SDL's
// encoding.
#include <X11/Xlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform_state.h"

namespace varngl_platform {
namespace {

// Xlib ends the process from inside whichever call finds the X server gone;
// the exit handlers (SDL_Quit) would then wait for events from the dead
// server for ever. End at once: nothing on that display is left to restore.
int DisplayLost(Display*) {
  std::fputs("varngl platform: the X display went away\n", stderr);
  _exit(1);
}

void ReportNoDisplay(const std::string& why) {
  const char* display = std::getenv("DISPLAY");
  if (display == nullptr || display[0] == 0) {
    std::fprintf(stderr, "varngl platform: cannot open display: DISPLAY is not set%s\n", why.c_str());
  } else {
    std::fprintf(stderr, "varngl platform: cannot open display %s%s\n", display, why.c_str());
  }
}

}  // namespace

bool EnsureVideo() {
  static bool failed = false;  // a display that cannot be opened is reported once, not retried
  if (SDL_WasInit(SDL_INIT_VIDEO) != 0) return true;
  if (failed) return false;
  // The stop signals are ours (a close request to the window), not SDL's
  // SDL_QUIT, which nothing here would act on.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  bool started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  std::string why = started ? std::string() : std::string(" (") + SDL_GetError() + ")";
  // Without a display SDL falls back to drawing off the screen, where
  // nobody would see a window or a box; only asked for, it is taken.
  if (started && std::strcmp(SDL_GetCurrentVideoDriver(), "offscreen") == 0 &&
      std::getenv("SDL_VIDEODRIVER") == nullptr) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    started = false;
  }
  if (!started) {
    failed = true;
    ReportNoDisplay(why);
    return false;
  }
  if (std::strcmp(SDL_GetCurrentVideoDriver(), "x11") == 0) XSetIOErrorHandler(DisplayLost);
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
