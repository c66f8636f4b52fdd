#include "program_driver.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "app_state.h"
#include "seam.h"
#include "test_tree.h"

namespace driver {

void EnterBuildDirectory() {
  if (chdir(tree::BinaryDir().c_str()) != 0) {
    std::perror(("EnterBuildDirectory: " + tree::BinaryDir()).c_str());
    std::abort();
  }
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

void ResetProgram() {
  seam::Reset();
  AppState = AppStateRecord();
}

// More than one pass can ask for: a failed toggle shows at most five
// teardown messages and one for the open.
static const size_t kAnswersAhead = 16;

static void TopUpAnswers(int answer) {
  while (seam::PendingBoxAnswers() < kAnswersAhead) seam::QueueBoxAnswer(answer);
}

int RunProgram(const RunOptions& options, const std::function<void(int)>& onIdlePass) {
  seam::QueueBoxAnswer(options.startAnswer);
  TopUpAnswers(options.laterAnswer);
  if (!options.trace) seam::SetTracing(false);
  // The seam counts empty peeks over the whole process; this run's passes
  // count from its first peek.
  int firstIdle = -1;
  int lastPass = 0;
  seam::SetPeekHook([&](int idle) {
    TopUpAnswers(options.laterAnswer);
    if (firstIdle < 0) firstIdle = idle;
    const int pass = idle - firstIdle;
    if (pass == lastPass) return;  // a peek that drains a message: still the same pass
    lastPass = pass;
    onIdlePass(pass);
  });
  // WinMain ignores its arguments; passing no instance keeps the trace to
  // the program's own calls.
  static char commandLine[] = "";
  const int status = WinMain(nullptr, nullptr, commandLine, SW_SHOWDEFAULT);
  seam::SetPeekHook(nullptr);
  return status;
}

void PostKeyDown(WPARAM key) { PostMessageA(AppState.windowHandle, WM_KEYDOWN, key, 1); }
void PostKeyUp(WPARAM key) { PostMessageA(AppState.windowHandle, WM_KEYUP, key, 0xC0000001); }
void PostClose() { PostMessageA(AppState.windowHandle, WM_CLOSE, 0, 0); }

}  // namespace driver
