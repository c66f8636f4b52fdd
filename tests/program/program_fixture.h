// Shared by the program's tests: a fresh program state between tests, an
// empty working directory (no Data/, so no texture loads), and opening the
// real display window with its texture warning answered.
#pragma once

#include <string>
#include <vector>

#include "app_state.h"
#include "seam.h"

// Forgets the seam's scripts and records and puts AppState back to its
// initial values. Call after the display window is closed.
void ResetProgram();

// Moves the process into a new empty directory (once per process).
void EnterEmptyDirectory();

// Opens the 640 x 480 x 16 display window as WinMain does, answering the
// texture warning; the result of OpenDisplayWindow.
bool OpenTestWindow(bool fullscreen);

// Names of the traced calls from index `from` on that are in `names`.
std::vector<std::string> TracedAmong(const std::vector<std::string>& names, size_t from = 0);

// Index of the first traced call of `name` that failed, or the trace's size.
size_t FirstFailure(const std::string& name);

// The operations that release display resources, and the boxes between them.
extern const std::vector<std::string> kReleaseCalls;

// How many times `name` was traced.
int TraceCount(const std::string& name);
