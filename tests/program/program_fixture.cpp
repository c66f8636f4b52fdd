#include "program_fixture.h"

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <cstdio>

#include "display_window.h"

void ResetProgram() {
  seam::Reset();
  AppState = AppStateRecord();
}

static std::string emptyDirectory;

static void RemoveEmptyDirectory() {
  std::error_code ignored;
  std::filesystem::remove_all(emptyDirectory, ignored);
}

void EnterEmptyDirectory() {
  if (!emptyDirectory.empty()) return;
  char path[] = "/tmp/varngl-test-XXXXXX";
  if (mkdtemp(path) == nullptr || chdir(path) != 0) {
    std::perror("EnterEmptyDirectory");
    std::abort();
  }
  emptyDirectory = path;
  std::atexit(RemoveEmptyDirectory);
}

bool OpenTestWindow(bool fullscreen) {
  EnterEmptyDirectory();
  seam::QueueBoxAnswer(IDOK);  // "Texture Loading Failed."
  return OpenDisplayWindow("Varn's OpenGL Framework", 640, 480, 16, fullscreen);
}

std::vector<std::string> TracedAmong(const std::vector<std::string>& names, size_t from) {
  std::vector<std::string> picked;
  const std::vector<seam::Call>& trace = seam::Trace();
  for (size_t i = from; i < trace.size(); ++i) {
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
  return trace.size();
}

const std::vector<std::string> kReleaseCalls = {"ChangeDisplaySettingsA", "ShowCursor", "wglMakeCurrent",
                                                "wglDeleteContext", "ReleaseDC", "DestroyWindow",
                                                "UnregisterClassA", "MessageBoxA"};
