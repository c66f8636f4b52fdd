// Support for the SDL side: starting the video subsystem lazily (and saying
// once why it cannot be), reporting SDL failures, and texts in SDL's
// encoding.
//
// The layer runs on SDL's X11 backend only, whatever SDL_VIDEODRIVER says; on
// a Wayland desktop that is XWayland. SDL 2.26's Wayland backend gives a
// window no title bar without a libdecor plugin and crashes recreating one
// on weston, and the program must never run half on each backend.
#include <SDL_syswm.h>
#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "desktop.h"

namespace varngl_platform {
namespace {

int xConnection = -1;         // the X server's socket, once a window has shown it
Display* xDisplay = nullptr;  // SDL's connection to it, from the same window

// At exit SDL_Quit takes the windows down and waits for the server to say
// so. When the exit is Xlib's own, because the server went away, it would
// wait for ever: a hung-up connection means there is nothing left to take
// down or restore.
void QuitVideo() {
  if (xConnection >= 0) {
    pollfd socket{xConnection, POLLIN, 0};
    if (poll(&socket, 1, 0) > 0 && (socket.revents & (POLLHUP | POLLERR)) != 0) return;
  }
  // Windows puts a fullscreen mode back when its program ends.
  PutBackDisplayMode();
  SDL_Quit();
}

// An X error ends the program, as Xlib's own handler would, but at once. The
// one SDL puts before Xlib's puts a changed display mode back from inside the
// handler, and Xlib's then exits through SDL_Quit: both talk to a server that
// may be going away (XWayland, when its compositor ends, first destroys the
// windows under the program), and the program hung there for good. The
// desktop guard puts a changed mode back once the program is gone.
int EndOnXError(Display*, XErrorEvent* error) {
  char line[160];
  const int length = std::snprintf(line, sizeof line, "varngl platform: X error %d (request %d.%d): the display is going away or broken; the program ends\n",
                                   error->error_code, error->request_code, error->minor_code);
  if (length > 0) {
    ssize_t ignored = write(STDERR_FILENO, line, static_cast<size_t>(length));
    (void)ignored;
  }
  _exit(1);
}

// SDL's own text ("x11 not available") would add nothing.
void ReportNoDisplay() {
  const char* display = std::getenv("DISPLAY");
  if (display == nullptr || display[0] == 0) {
    std::fprintf(stderr,
                 "varngl platform: cannot open display: DISPLAY is not set; varngl needs an X display; "
                 "on a Wayland desktop XWayland provides it\n");
  } else {
    std::fprintf(stderr, "varngl platform: cannot open display %s\n", display);
  }
}

}  // namespace

void NoteXConnection(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (xConnection < 0 && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11) {
    xConnection = ConnectionNumber(info.info.x11.display);
    xDisplay = info.info.x11.display;
  }
}

Display* SdlDisplay() { return xDisplay; }

bool EnsureVideo() {
  static bool failed = false;  // a display that cannot be opened is reported once, not retried
  if (SDL_WasInit(SDL_INIT_VIDEO) != 0) return true;
  if (failed) return false;
  // The stop signals are ours (a close request to the window), not SDL's
  // SDL_QUIT, which nothing here would act on.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // Overrides the environment's SDL_VIDEODRIVER as well. Without a display no
  // other backend is tried, so none of their libraries speaks up (libwayland's
  // "XDG_RUNTIME_DIR is invalid" before the program's own reason).
  SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "x11", SDL_HINT_OVERRIDE);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    failed = true;
    ReportNoDisplay();
    return false;
  }
  XSetErrorHandler(EndOnXError);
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
