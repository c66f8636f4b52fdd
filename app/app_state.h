// The one program-wide state record. Every subsystem reads and writes the
// fields it names; there is exactly one instance, with static storage.
#pragma once

#include "winapi.h"

struct AppStateRecord {
  // Flags and keys (written by MainWindowProc only)
  bool active = true;              // not minimised: frames are drawn
  bool fullscreen = true;          // the display mode is changed for the window
  bool keyDown[256] = {};          // held keys by virtual-key code 0..255
  bool leftButtonDown = false;     // left mouse button held

  // Display handles (owned by OpenDisplayWindow / CloseDisplayWindow)
  HINSTANCE instance = nullptr;    // module that owns the window class
  HWND windowHandle = nullptr;
  HDC deviceContext = nullptr;     // the window's own DC (CS_OWNDC)
  HGLRC renderContext = nullptr;   // current on deviceContext while open
  PIXELFORMATDESCRIPTOR pixelFormatRequest = {};  // filled on the first window creation, then reused

  // Scene
  unsigned int textures[6] = {};   // GL texture name per slot, 0 = none
  int textureIndex = 0;            // slot shown, 0..5
  float spinSpeed = 0.0f;          // degrees per frame, >= 0
  float spinAngle = 0.0f;          // degrees, kept in [0, 360)
  float lightAmbient[4] = {1.0f, 1.0f, 1.0f, 1.0f};    // RGBA of light 1
  float lightDiffuse[4] = {1.0f, 1.0f, 1.0f, 1.0f};    // RGBA of light 1
  float lightPosition[4] = {0.0f, 4.0f, -5.0f, 1.0f};  // eye space, scene units; y sinks while the button is held

  // Frame-rate title
  float frameCount = 0.0f;         // frames since the last title update
  DWORD lastTitleTick = 0;         // tick count (ms) of the last title update
  float lastTitleTime = 0.0f;      // the same, in seconds
  float titleInterval = 0.0f;      // seconds from the last update to the current frame
  char titleText[20] = {};         // text last written to the title bar
};

extern AppStateRecord AppState;
