// The application shell: the entry point's loop and the window procedure.
#pragma once

#include "winapi.h"

LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
