// Stop signals turned into a close request. Private to platform/.
#pragma once

namespace varngl_platform {

// Installs the handlers for SIGINT, SIGTERM and SIGHUP (and ignores SIGPIPE).
void InstallStopSignals();

// True once a stop signal has come: message boxes are no longer shown.
bool StopRequested();

// Readable once a stop signal has come, so that a wait for events ends
// (DrainStopWake empties it again); -1 before InstallStopSignals.
int StopWakeFd();
void DrainStopWake();

// Posts WM_CLOSE to the windows once after a stop signal; a request that
// comes before any window exists waits for the first one.
void PostStopRequest();

}  // namespace varngl_platform
