// The wait for the next event, for GetMessageA and WaitMessage (back_end.h):
// poll() on SDL's X connection and on the stop signals' pipe, once SDL and
// Xlib have nothing queued that was read already, so that a program waiting
// for a message uses no processor time. SDL's own wait would not end at a
// stop signal (it goes back to waiting when one interrupts it).
//
// A wait lasts at most 30 s, so that SDL's keeping the screen saver off on
// X (SDL_DisableScreenSaver resets X's saver every 30 s, from its event
// pump) goes on while a program waits.
#include <poll.h>

#include <algorithm>

#include "desktop.h"
#include "stop_signals.h"

namespace varngl_platform {

namespace {

constexpr DWORD kLongestWait = 30000;  // milliseconds

}  // namespace

void WaitForEvents(DWORD milliseconds) {
  Display* display = SDL_WasInit(SDL_INIT_VIDEO) != 0 ? SdlDisplay() : nullptr;
  if (SDL_WasInit(SDL_INIT_VIDEO) != 0 && SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) return;
  if (display != nullptr) {
    XFlush(display);  // what we asked for goes out before we sleep
    if (XEventsQueued(display, QueuedAlready) > 0) return;
  }
  pollfd waitFor[2];
  nfds_t count = 0;
  if (display != nullptr) waitFor[count++] = pollfd{ConnectionNumber(display), POLLIN, 0};
  if (StopWakeFd() >= 0) waitFor[count++] = pollfd{StopWakeFd(), POLLIN, 0};
  // The screen saver's question may come before anything else does.
  const int timeout = static_cast<int>(std::min({milliseconds, UntilScreenSaverAsk(), kLongestWait}));
  if (poll(waitFor, count, timeout) > 0) DrainStopWake();
}

}  // namespace varngl_platform
