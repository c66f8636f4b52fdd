// Window, display mode and GL rendering-context lifecycle.
#pragma once

// True when the window is shown with a current GL context and the scene is
// set up; false after the failure has been told to the user.
bool OpenDisplayWindow(const char* title, int width, int height, int colourBits, bool fullscreenRequest);
// Releases whatever of the display window exists; always unregisters the class.
void CloseDisplayWindow();
