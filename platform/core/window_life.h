// The messages of a window's life, for every back end (window_life.cpp):
// those CreateWindowExA sends before it returns and those DestroyWindow
// sends on the way out, in Windows' order. Private to platform/.
#pragma once

#include "records.h"

namespace varngl_platform {

// What Windows sends before CreateWindowExA returns; the program's procedure
// relies on WM_CREATE and WM_SIZE arriving here. False when the procedure
// refused the window or destroyed it.
bool SendCreation(HWND window, CREATESTRUCTA* create, const RECT& client);
// DestroyWindow's course: off the screen, no longer active or focused, its
// procedure told, then freed. False for a non-window.
BOOL DestroyWindowRecord(HWND window);
// Frees the record and its back end's part; its messages have been sent.
void FreeWindow(HWND window);

// Supplied by the back end: takes a visible window off the screen as it is
// destroyed; frees the window's own part (and drops a context current on
// its DC).
void HideNativeWindow(WindowRecord* record);
void FreeNativeWindow(WindowRecord* record);

}  // namespace varngl_platform
