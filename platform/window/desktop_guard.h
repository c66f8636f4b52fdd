// The desktop guard: a small process beside the program that keeps a copy of
// the screen's configuration while the display mode is changed, and puts it
// back through RandR when the program ends without doing so itself (killed,
// crashed). Once the program has been asked to stop by a signal, it also ends
// any message box the program has open, so the request is not held up by a
// question nobody may be there to answer. Private to platform/.
#pragma once

namespace varngl_platform {

// Starts the guard; false when it could not be started (the program then
// runs unguarded). Call before anything connects to the X server.
bool StartDesktopGuard();

// Before the display mode changes: the guard records the screen as it is
// and answers once it has (or the wait gives up). On XWayland there is
// nothing to record, and nothing is said.
void GuardDesktopMode();
// The desktop mode is back: there is nothing to put back any more.
void ReleaseDesktopMode();

// Async-signal-safe: from now on the guard ends the program's message boxes.
void AskGuardToEndBoxes();

}  // namespace varngl_platform
