// Runs the program's own WinMain inside a test, with the seam answering its
// message boxes and a callback after every frame, so that a test can feed
// the running loop keys and window messages and look at it between frames.
#pragma once

#include <functional>

#include "winapi_extras.h"

namespace driver {

// Moves into the build directory, whose Data/ holds the six shipped pictures.
void EnterBuildDirectory();

// Forgets the seam's scripts and records and puts AppState back to its
// initial values.
void ResetProgram();

// Runs WinMain. The fullscreen question gets `startAnswer`, every later box
// `laterAnswer` (enough are always queued that no real box ever waits
// for a user). `onIdlePass(pass)` runs once per idle pass of the loop, at the
// PeekMessageA that follows the pass's frame, swap and key actions (pass 1
// follows the first frame); messages it posts are handled before the next
// frame. Returns WinMain's result.
int RunProgram(int startAnswer, int laterAnswer, const std::function<void(int pass)>& onIdlePass);

// Posted to the display window, as the loop would receive them.
void PostKeyDown(WPARAM key);
void PostKeyUp(WPARAM key);
void PostClose();

}  // namespace driver
