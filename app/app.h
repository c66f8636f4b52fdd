// The application shell's window procedure. The program defines it
// (window_proc.cpp); the display window registers it with the window class.
#pragma once

#include "winapi.h"

LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
