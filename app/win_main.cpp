// The entry point: the fullscreen question, the display window, and the loop
// that drains the message queue, draws a frame whenever it runs empty and then
// acts on the keys pressed since the last idle pass.
#include "app_state.h"
#include "display_window.h"
#include "scene.h"

static const char kWindowTitle[] = "Varn's OpenGL Framework";
static const int kClientWidth = 640;
static const int kClientHeight = 480;
static const int kColourBits = 16;
// A failed open ends the program with this status, a quit with 0, so that
// scripts and launchers can tell a start that failed from a user who quit.
static const int kFailedStatus = 1;

static bool OpenInCurrentMode() {
  return OpenDisplayWindow(kWindowTitle, kClientWidth, kClientHeight, kColourBits, AppState.fullscreen);
}

// Each key action returns false when the program has to end at once.
static bool ToggleFullscreen() {
  CloseDisplayWindow();  // still sees the mode being left, so the desktop mode comes back
  AppState.fullscreen = !AppState.fullscreen;
  return OpenInCurrentMode();
}
static bool SpinFaster() { AdjustSpinSpeed(+3.0f); return true; }
static bool SpinSlower() { AdjustSpinSpeed(-3.0f); return true; }
static bool PreviousTexture() { StepTexture(-1); return true; }
static bool NextTexture() { StepTexture(+1); return true; }

struct KeyAction {
  int key;          // virtual-key code
  bool (*act)();
};

// In the order they are acted on within one idle pass.
static const KeyAction kKeyActions[] = {
    {VK_F1, ToggleFullscreen},
    {VK_UP, SpinFaster},
    {VK_DOWN, SpinSlower},
    {VK_LEFT, PreviousTexture},
    {VK_RIGHT, NextTexture},
};

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  if (MessageBoxA(nullptr, "Would You Like To Run In Fullscreen Mode?", "Start FullScreen?",
                  MB_YESNO | MB_ICONQUESTION) == IDNO) {
    AppState.fullscreen = false;
  }
  if (!OpenInCurrentMode()) return kFailedStatus;  // the open has told the user why

  MSG lastMessage = {};  // stays zeroed until a message is retrieved
  bool done = false;
  for (;;) {
    // Peek into a scratch record: an empty peek must not disturb the last message.
    MSG message;
    if (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
      lastMessage = message;
      if (message.message == WM_QUIT) break;
      TranslateMessage(&message);
      DispatchMessageA(&message);
      continue;  // drain the whole queue before the next frame
    }

    if (AppState.active) {
      if (AppState.keyDown[VK_ESCAPE]) {
        done = true;  // the entry stays set
      } else {
        RenderFrame();
        SwapBuffers(AppState.deviceContext);
      }
    }

    // Clearing the entry first makes an action run once per idle pass in
    // which it is found set; only a new key-down (or auto-repeat) sets it again.
    for (const KeyAction& action : kKeyActions) {
      if (!AppState.keyDown[action.key]) continue;
      AppState.keyDown[action.key] = false;
      if (!action.act()) return kFailedStatus;  // the failed open has closed what it built
    }

    if (done) break;
  }

  CloseDisplayWindow();
  // Leaving through Escape is a normal end: status 0, not the code of the
  // last key message. WM_QUIT carries PostQuitMessage's 0.
  return done ? 0 : static_cast<int>(lastMessage.wParam);
}
