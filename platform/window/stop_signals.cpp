// SIGINT, SIGTERM and SIGHUP as a close request: the handler only notes the
// signal (and tells the desktop guard, which ends an open message box);
// PeekMessageA then posts WM_CLOSE to every window, so the program ends
// through its own shutdown and puts the desktop mode back. A second signal
// of the same kind ends the process at once, as it would without us.
#include "stop_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include "desktop.h"
#include "desktop_guard.h"

namespace varngl_platform {
namespace {

volatile sig_atomic_t stopSignal = 0;  // the signal that asked, 0 before any
bool closePosted = false;
int wake[2] = {-1, -1};  // the handler writes a byte, a waiter reads it

void OnStopSignal(int number) {
  stopSignal = number;
  if (wake[1] >= 0) {
    ssize_t ignored = write(wake[1], "s", 1);
    (void)ignored;
  }
  AskGuardToEndBoxes();
}

}  // namespace

void InstallStopSignals() {
  if (wake[0] < 0 && pipe2(wake, O_NONBLOCK | O_CLOEXEC) != 0) wake[0] = wake[1] = -1;
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART | SA_RESETHAND;
  for (int number : {SIGINT, SIGTERM, SIGHUP}) sigaction(number, &action, nullptr);
  // A closed terminal or pipe on stderr must not end the program.
  signal(SIGPIPE, SIG_IGN);
}

bool StopRequested() { return stopSignal != 0; }

int StopWakeFd() { return wake[0]; }

void DrainStopWake() {
  char bytes[16];
  while (wake[0] >= 0 && read(wake[0], bytes, sizeof bytes) > 0) {
  }
}

void PostStopRequest() {
  if (stopSignal == 0 || closePosted) return;
  PlatformState& p = Platform();
  for (auto& entry : p.windows) {
    if (!entry.second->destroying) {
      PostToQueue(entry.second->handle, WM_CLOSE, 0, 0);
      closePosted = true;
    }
  }
}

}  // namespace varngl_platform
