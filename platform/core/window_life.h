// A window's life, for every back end (window_life.cpp): what
// CreateWindowExA works out from its arguments and the class, the messages
// it sends before it returns, and those DestroyWindow sends on the way out,
// in Windows' order. Private to platform/.
#pragma once

#include "records.h"

namespace varngl_platform {

// CW_USEDEFAULT: an overlapped window's place is the window system's choice
// (`defaultPlace`), its size three quarters of the screen's, as Wine makes
// it; a popup's default is 0, as on Windows.
void ResolveDefaults(bool popup, int* x, int* y, int* width, int* height, bool* defaultPlace);
// A new window's record, not yet filed: the class's procedure and values,
// the style (an overlapped window gets a caption, as Windows gives it), the
// title, the owner and id, the extra bytes. Its sizes are the caller's.
std::unique_ptr<WindowRecord> NewWindowRecord(const ClassRecord& windowClass, DWORD style, DWORD exStyle,
                                              LPCSTR title, HWND owner, HMENU menu, HINSTANCE instance);
// Asks the procedure for the window's limits (WM_GETMINMAXINFO), which
// Windows sends first; the record keeps what is not the default, and the
// outer size asked for is held within them. The client area the frame
// model leaves of it is then the record's, and returned with its place.
RECT AskLimitsAndSize(HWND window, int x, int y, int* width, int* height, bool menu);

// What Windows sends before CreateWindowExA returns; the program's procedure
// relies on WM_CREATE and WM_SIZE arriving here (Windows sends WM_SIZE and
// WM_MOVE only when the window shows). False when the procedure refused the
// window or destroyed it.
bool SendCreation(HWND window, CREATESTRUCTA* create, const RECT& client);
// DestroyWindow's course: off the screen, no longer active or focused, its
// procedure told, then freed. False for a non-window.
BOOL DestroyWindowRecord(HWND window);
// Frees the record and its back end's part; its messages have been sent.
void FreeWindow(HWND window);

// Supplied by the back end: CreateWindowExA's work (the class found, the
// record made with the calls above, the window's own part, WM_CREATE's
// messages, the first show for WS_VISIBLE), null with the last error set;
// takes a visible window off the screen as it is destroyed; frees the window's own part (and drops a context current on
// its DC).
HWND MakeWindow(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param);
void HideNativeWindow(WindowRecord* record);
void FreeNativeWindow(WindowRecord* record);

}  // namespace varngl_platform
