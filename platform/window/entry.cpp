// The process entry: hands over to the program's WinMain, as the Windows
// run-time start-up code does, and returns its result as the exit status.
// Before that it starts the desktop guard (which puts the desktop mode back
// should the process die in fullscreen) and turns the stop signals into a
// close request, as the system would end a Windows program.
//
// WinMain gets the arguments after the program's name, quoted as Windows
// quotes them (GetCommandLineA has the whole line), and SW_SHOWNORMAL,
// which a program started from the desktop's launcher gets on Windows (and
// under Wine from a shell).
#include "desktop_guard.h"
#include "stop_signals.h"
#include "system_state.h"
#include "winapi.h"

int main(int argc, char** argv) {
  varngl_platform::StartDesktopGuard();
  varngl_platform::InstallStopSignals();
  varngl_platform::KeepCommandLine(argc, argv);
  return WinMain(GetModuleHandleA(nullptr), nullptr, varngl_platform::CommandTail(), SW_SHOWNORMAL);
}
