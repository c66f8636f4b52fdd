// Shared by the program's tests: the driver's fresh program state and empty
// working directory (no Data/, so no texture loads), opening the real display
// window with its texture warning answered, and reading the seam's trace.
#pragma once

#include <string>
#include <vector>

#include "app_state.h"
#include "program_driver.h"
#include "program_texts.h"
#include "seam.h"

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
