// The process entry: hands over to the program's WinMain, as the Windows
// run-time start-up code does, and returns its result as the exit status.
// Before that it starts the desktop guard (which puts the desktop mode back
// should the process die in fullscreen) and turns the stop signals into a
// close request, as the system would end a Windows program.
#include "desktop_guard.h"
#include "stop_signals.h"
#include "winapi.h"

int main() {
  varngl_platform::StartDesktopGuard();
  varngl_platform::InstallStopSignals();
  static char commandLine[] = "";
  return WinMain(GetModuleHandleA(nullptr), nullptr, commandLine, SW_SHOWDEFAULT);
}
