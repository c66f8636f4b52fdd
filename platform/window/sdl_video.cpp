// Support for the SDL side: starting the video subsystem lazily (and saying
// once why it cannot be), reporting SDL failures, and texts in SDL's
// encoding.
#include <SDL_syswm.h>
#include <poll.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform_state.h"

namespace varngl_platform {
namespace {

int xConnection = -1;  // the X server's socket, once a window has shown it

// At exit SDL_Quit takes the windows down and waits for the server to say
// so. When the exit is Xlib's own, because the server went away, it would
// wait for ever: a hung-up connection means there is nothing left to take
// down or restore.
void QuitVideo() {
  if (xConnection >= 0) {
    pollfd socket{xConnection, POLLIN, 0};
    if (poll(&socket, 1, 0) > 0 && (socket.revents & (POLLHUP | POLLERR)) != 0) return;
  }
  SDL_Quit();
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

void NoteXConnection(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (xConnection < 0 && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11) {
    xConnection = ConnectionNumber(info.info.x11.display);
  }
}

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
  // Puts a changed display mode back even when the program exits without
  // restoring it.
  std::atexit(QuitVideo);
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
