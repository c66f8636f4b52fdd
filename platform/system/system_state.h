// What the system layer shares with the window layer above it. Private to
// platform/.
#pragma once

#include <cstdint>
#include <string>

#include "winapi_extras.h"

namespace varngl_platform {

// Handles are counters, never addresses, so a stale handle cannot alias a
// live record of another kind. One counter serves every kind of handle.
uintptr_t NewHandle();

// GetTickCount's clock without the seam: for MSG.time.
DWORD TicksSinceBoot();
// The clock as the program reads it (GetTickCount, timeGetTime): a test's
// settable count through the seam, else TicksSinceBoot.
DWORD ProgramTicks();

// The command line (command_line.cpp): made from main()'s arguments, with
// Windows' quoting; the part after the program's name, for lpCmdLine.
void KeepCommandLine(int argc, char** argv);
LPSTR CommandTail();

// A handle or address as the trace shows it, e.g. "0x10004".
std::string HexDetail(uintptr_t value);
// A class or resource name as the trace shows it: the name, or "#32512" for
// an atom or resource id (a "name" below 0x10000); empty for none.
std::string NameDetail(const char* name);

// MessageBoxA's common course: Windows' defaults for a missing text or
// caption, a test's scripted answer or else `show`, the seam's record. `show`
// returns the button chosen, or 0 when no box could be shown.
typedef int (*ShowBox)(HWND owner, LPCSTR text, LPCSTR caption, UINT type);
int RunMessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type, ShowBox show);

// The button that Return chooses on a box of that type; 0 for a type the
// layer does not make.
int DefaultButton(UINT type);
// A box as a console shows it: its text on standard error, answered with the
// default button.
int ShowBoxOnConsole(HWND owner, LPCSTR text, LPCSTR caption, UINT type);

}  // namespace varngl_platform
