// Runs the program's own WinMain inside a test or benchmark process, with the
// seam answering its message boxes and a callback once per idle pass of its
// loop, so that the caller can feed the running loop keys and window messages
// and look at it between frames. The one driver of the program's loop.
#pragma once

#include <functional>

#include "winapi_extras.h"

namespace driver {

// Moves into the build directory, whose Data/ holds the six shipped pictures.
void EnterBuildDirectory();
// Moves into a new empty directory (no Data/), once per process; it is
// removed at exit.
void EnterEmptyDirectory();

// Forgets the seam's scripts and records and puts AppState back to its
// initial values. Call while no display window is open.
void ResetProgram();

struct RunOptions {
  int startAnswer = IDNO;   // to the fullscreen question
  int laterAnswer = IDOK;   // to every later box; enough are always queued
  bool trace = true;        // false: the seam keeps no trace (a long run)
};

// Runs WinMain and returns its result. `onIdlePass(pass)` runs once per idle
// pass of the loop, at the PeekMessageA that follows the pass's frame, swap
// and key actions (pass 1 follows the first frame); messages it posts are
// handled before the next frame.
int RunProgram(const RunOptions& options, const std::function<void(int pass)>& onIdlePass);

// Posted to the display window, as the loop would receive them.
void PostKeyDown(WPARAM key);
void PostKeyUp(WPARAM key);
void PostClose();

}  // namespace driver
