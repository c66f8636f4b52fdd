// The one program-wide state record. Every subsystem reads and writes the
// fields it names; there is exactly one instance, with static storage.
#pragma once

#include "winapi.h"

// The pictures the cube can wear, one texture per slot.
constexpr int kTextureSlots = 6;

struct AppStateRecord {
  // Input (written by MainWindowProc only; the main loop clears the keys it acts on)
  bool active = true;              // not minimised: frames are drawn
  bool keyDown[256] = {};          // held keys by virtual-key code 0..255
  bool leftButtonDown = false;     // left mouse button held

  // Mode (written by WinMain's question and toggle, and by OpenDisplayWindow
  // when the mode is refused and the user goes on in a window)
  bool fullscreen = true;          // the display mode is changed for the window

  // Display handles (owned by OpenDisplayWindow / CloseDisplayWindow)
  HINSTANCE instance = nullptr;    // module that owns the window class
  HWND windowHandle = nullptr;
  HDC deviceContext = nullptr;     // the window's own DC (CS_OWNDC)
  HGLRC renderContext = nullptr;   // current on deviceContext while open
  PIXELFORMATDESCRIPTOR pixelFormatRequest = {};  // filled on the first window creation, then reused

  // Scene
  unsigned int textures[kTextureSlots] = {};  // GL texture name per slot, 0 = none
  int textureIndex = 0;            // slot shown, 0..5
  float spinSpeed = 0.0f;          // degrees per frame, >= 0
  float spinAngle = 0.0f;          // degrees, kept in [0, 360)
  float lightAmbient[4] = {1.0f, 1.0f, 1.0f, 1.0f};    // RGBA of light 1
  float lightDiffuse[4] = {1.0f, 1.0f, 1.0f, 1.0f};    // RGBA of light 1
  float lightPosition[4] = {0.0f, 4.0f, -5.0f, 1.0f};  // eye space, scene units; y sinks while the button is held

  // Frame-rate title
  float frameCount = 0.0f;         // frames since the last title update
  DWORD lastTitleTick = 0;         // tick count (ms) of the last title update
  // The same in seconds. Nothing reads it since the interval is taken from
  // the tick difference (exact, and right across the counter's wrap); it is
  // still written, as part of the record the program's design names.
  float lastTitleTime = 0.0f;
  float titleInterval = 0.0f;      // seconds from the last update to the current frame
  char titleText[20] = {};         // text last written to the title bar
};

extern AppStateRecord AppState;
