/*
 * Opens the display window for tests and searches the seam's call trace. The trace helpers only
 * read the record and never clear it, so calls made earlier in a test count too.
 */
#include "program_fixture.h"

#include <algorithm>
#include <string>

#include "display_window.h"

bool OpenTestWindow(bool fullscreen) {
  driver::EnterEmptyDirectory();
  // Queued before the open, because the warning box comes up while the window is being opened.
  seam::QueueBoxAnswer(IDOK);  // "Texture Loading Failed."
  return OpenDisplayWindow("Varn's OpenGL Framework", 640, 480, 16, fullscreen);
}

std::vector<std::string> TracedAmong(const std::vector<std::string>& names, size_t from) {
  std::vector<std::string> picked;
  const std::vector<seam::Call>& trace = seam::Trace();
  for (size_t i = from; i < trace.size(); ++i) {
    // Keeps trace order and repeats, so tests can compare whole sequences; a start past the end
    // gives an empty list.
    if (std::find(names.begin(), names.end(), trace[i].name) != names.end()) picked.push_back(trace[i].name);
  }
  return picked;
}

int TraceCount(const std::string& name) {
  std::vector<std::string> names = seam::TraceNames();
  return static_cast<int>(std::count(names.begin(), names.end(), name));
}

size_t FirstFailure(const std::string& name) {
  const std::vector<seam::Call>& trace = seam::Trace();
  for (size_t i = 0; i < trace.size(); ++i) {
    if (trace[i].name == name && trace[i].failed) return i;
  }
  // No failure found: one past the last valid index, so check it before indexing.
  return trace.size();
}

const std::vector<std::string> kReleaseCalls = {"ChangeDisplaySettingsA", "ShowCursor", "wglMakeCurrent",
                                                "wglDeleteContext", "ReleaseDC", "DestroyWindow",
                                                "UnregisterClassA", "MessageBoxA"};
