// The soak: the program toggles between window and fullscreen on a desktop
// screen (24 bits, 640 x 480 among its modes, a window manager) with frames
// in between, and after warming up must hold its heap, resident memory,
// descriptors and X resources steady, ask nothing but the start question and
// raise no GL error.
//
// Under AddressSanitizer the run is short: ASan checks every access of the
// toggles and frames, and LeakSanitizer every block left at exit, which one
// toggle each way exercises as well as many. The counting is the release
// build's: under ASan the heap is ASan's own, and descriptors and X
// resources are the same as there.
#include <GL/gl.h>
#include <dirent.h>
#include <gtest/gtest.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "app_state.h"
#include "program_driver.h"
#include "seam.h"
#include "x_resources.h"

namespace {

#ifndef VARNGL_ASAN
const bool kCounted = true;
const int kWarmupToggles = 30;  // caches, pools and the heap settle first
const int kHalfToggles = 20;    // each half of the counted run
#else
const bool kCounted = false;
const int kWarmupToggles = 2;  // window -> fullscreen -> window: every path once
const int kHalfToggles = 0;
#endif
const int kToggles = kWarmupToggles + 2 * kHalfToggles;
const int kToggleEvery = 100;   // frames between F1 presses
const int kCensusDelay = 25;    // frames after a toggle before counting

// The heap in use changes by the byte, so a leak shows exactly; a leak grows
// it in both halves of the run, while a single step (a library taking a
// buffer once) shows in one half only. Without leaks it grows about 0.2 kB a
// toggle (Xlib's records of the colormaps SDL never frees, libGLX's of each
// window); a 4 kB leak a toggle gives 80 kB a half, and a leak of the
// smallest block (32 bytes) every frame 64 kB.
const long kHeapGrowthPerToggleLimit = 1024;
// The resident set also sees memory mapped outside the heap, in pages.
const long kRssGrowthLimitKb = 4096;

// Bytes the C heap has handed out and not had back: chunks in the arenas and
// chunks mapped on their own.
long HeapBytes() {
  const struct mallinfo2 heap = mallinfo2();
  return static_cast<long>(heap.uordblks + heap.hblkhd);
}

long ResidentKb() {
  FILE* f = std::fopen("/proc/self/status", "r");
  if (f == nullptr) return -1;
  char line[256];
  long kb = -1;
  while (std::fgets(line, sizeof(line), f) != nullptr) {
    if (std::strncmp(line, "VmRSS:", 6) == 0) kb = std::strtol(line + 6, nullptr, 10);
  }
  std::fclose(f);
  return kb;
}

int OpenDescriptors() {
  DIR* dir = opendir("/proc/self/fd");
  if (dir == nullptr) return -1;
  int count = 0;
  while (readdir(dir) != nullptr) ++count;
  closedir(dir);
  return count;
}

struct Census {
  long heapBytes = 0;
  long residentKb = 0;
  int descriptors = 0;
  std::map<std::string, int> xResources;
};

Census Take() { return {HeapBytes(), ResidentKb(), OpenDescriptors(), xres::OfThisProcess()}; }

TEST(Soak, TogglesAndFramesLeaveMemoryDescriptorsAndXResourcesSteady) {
  ASSERT_TRUE(xres::Open()) << "no X server with the X-Resource extension";

  driver::EnterBuildDirectory();
  driver::ResetProgram();
  int toggles = 0;
  long frames = 0;
  int fullscreenWindows = 0;
  HWND window = nullptr;
  std::vector<std::string> failedCalls;
  std::vector<GLenum> glErrors;
  // After the warm-up, half-way and at the end; counted at the same point of
  // a toggle cycle, in the same (windowed) mode.
  const int censusAt[3] = {kWarmupToggles, kWarmupToggles + kHalfToggles, kToggles};
  Census census[3];
  int taken = 0;

  const int status = driver::RunProgram({IDNO, IDYES}, [&](int pass) {
    // The seam keeps every call it traces; a run this long reads and drops them.
    for (const seam::Call& call : seam::Trace()) {
      if (call.name == "SwapBuffers" && !call.failed) ++frames;
      if (call.failed && failedCalls.size() < 20) failedCalls.push_back(call.name + " " + call.detail);
    }
    seam::ClearTrace();
    for (GLenum e = glGetError(); e != GL_NO_ERROR && glErrors.size() < 20; e = glGetError()) glErrors.push_back(e);
    if (AppState.windowHandle != window) {
      if (window != nullptr) ++toggles;
      window = AppState.windowHandle;
      if (AppState.fullscreen) ++fullscreenWindows;
    }

    if (toggles < kToggles && pass >= kToggleEvery * (toggles + 1)) driver::PostKeyDown(VK_F1);
    if (taken < 3 && toggles == censusAt[taken] && pass >= kToggleEvery * toggles + kCensusDelay) {
      census[taken++] = Take();
    }
    if (taken == 3) driver::PostClose();
  });

  EXPECT_EQ(status, 0);
  EXPECT_EQ(toggles, kToggles);
  EXPECT_EQ(fullscreenWindows, kToggles / 2) << "every other window is the fullscreen one";
  EXPECT_GE(frames, static_cast<long>(kToggles) * kToggleEvery);
  ASSERT_EQ(taken, 3);
  EXPECT_EQ(failedCalls, std::vector<std::string>());
  EXPECT_EQ(glErrors, std::vector<GLenum>());
  ASSERT_EQ(seam::Boxes().size(), 1u) << "a box besides the fullscreen question: " << seam::Boxes().back().text;
  EXPECT_EQ(seam::Boxes()[0].caption, "Start FullScreen?");
  if (!kCounted) {
    xres::Close();
    return;
  }

  const Census& warm = census[0];
  const Census& middle = census[1];
  const Census& last = census[2];
  std::printf("heap %ld bytes after %d warm-up toggles, +%ld after %d more, +%ld after %d more\n",
              warm.heapBytes, kWarmupToggles, middle.heapBytes - warm.heapBytes, kHalfToggles,
              last.heapBytes - middle.heapBytes, kHalfToggles);
  std::printf("resident %ld kB after warm-up, %ld kB half-way, %ld kB at the end\n", warm.residentKb,
              middle.residentKb, last.residentKb);
  EXPECT_LT(std::min(middle.heapBytes - warm.heapBytes, last.heapBytes - middle.heapBytes),
            kHeapGrowthPerToggleLimit * kHalfToggles)
      << "the heap grows in both halves";
  EXPECT_LT(last.residentKb - warm.residentKb, kRssGrowthLimitKb);
  EXPECT_EQ(last.descriptors, warm.descriptors);

  EXPECT_FALSE(warm.xResources.empty());
  // SDL itself leaks colormaps with every GL window it makes and destroys;
  // a display window makes one SDL window. Any other growth is ours.
  const int leakPerWindow = xres::SdlColormapsLeakedPerWindow();
  ASSERT_GE(leakPerWindow, 0);
  std::map<std::string, int> warmX = warm.xResources, lastX = last.xResources;
  EXPECT_LE(lastX["COLORMAP"] - warmX["COLORMAP"], (kToggles - kWarmupToggles) * leakPerWindow)
      << "SDL keeps " << leakPerWindow << " colormaps per window";
  lastX.erase("COLORMAP");
  warmX.erase("COLORMAP");
  EXPECT_EQ(lastX, warmX);
  xres::Close();
}

}  // namespace
