// Window, display mode and GL rendering-context lifecycle.
#pragma once

#include "winapi.h"

// The procedure of the window class that OpenDisplayWindow registers. The
// program defines it (app/window_proc.cpp), as a Windows program supplies
// its own.
LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// True when the window is shown with a current GL context and the scene is
// set up; false after the failure has been told to the user.
bool OpenDisplayWindow(const char* title, int width, int height, int colourBits, bool fullscreenRequest);
// Releases whatever of the display window exists; always unregisters the class.
void CloseDisplayWindow();
