// The soak: the program runs 10^5 frames with 500 F1 toggles in between,
// and after warming up must hold its memory, descriptors and X resources
// steady, ask nothing but the start question and raise no GL error.
#include <GL/gl.h>
#include <dirent.h>
#include <gtest/gtest.h>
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

#if defined(__SANITIZE_ADDRESS__)
#define VARNGL_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VARNGL_ASAN 1
#endif
#endif

namespace {

const int kToggles = 500;
const int kToggleEvery = 200;     // frames between F1 presses: 500 x 200 = 10^5 frames
const int kWarmupToggles = 20;    // caches, pools and the heap settle first
const int kMiddleToggles = 260;   // half-way from the warm-up to the end
const int kCensusDelay = 100;     // frames after a toggle before counting
// A leak grows the resident set in both halves of the run; a single step
// (the heap or a library taking one more megabyte once) shows in one half
// only. 512 kB a half is 2 kB a toggle.
const long kRssGrowthPerHalfLimitKb = 512;
const long kRssGrowthLimitKb = 4096;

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
  long residentKb = 0;
  int descriptors = 0;
  std::map<std::string, int> xResources;
};

Census Take() { return {ResidentKb(), OpenDescriptors(), xres::OfThisProcess()}; }

TEST(Soak, TogglesAndFramesLeaveMemoryDescriptorsAndXResourcesSteady) {
  ASSERT_TRUE(xres::Open()) << "no X server with the X-Resource extension";

  driver::EnterBuildDirectory();
  driver::ResetProgram();
  int toggles = 0;
  long frames = 0;
  HWND window = nullptr;
  std::vector<std::string> failedCalls;
  std::vector<GLenum> glErrors;
  Census warm, middle, last;
  bool warmTaken = false, middleTaken = false, lastTaken = false;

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
    }

    const int toggleAt = kToggleEvery * (toggles + 1);
    if (toggles < kToggles && pass >= toggleAt) driver::PostKeyDown(VK_F1);
    // Counted at the same point of a toggle cycle, in the same (windowed) mode.
    if (!warmTaken && toggles == kWarmupToggles && pass >= kToggleEvery * kWarmupToggles + kCensusDelay) {
      warm = Take();
      warmTaken = true;
    }
    if (!middleTaken && toggles == kMiddleToggles && pass >= kToggleEvery * kMiddleToggles + kCensusDelay) {
      middle = Take();
      middleTaken = true;
    }
    if (toggles == kToggles && pass >= kToggleEvery * kToggles + kCensusDelay) {
      if (!lastTaken) last = Take();
      lastTaken = true;
      driver::PostClose();
    }
  });

  EXPECT_EQ(status, 0);
  EXPECT_EQ(toggles, kToggles);
  EXPECT_GE(frames, static_cast<long>(kToggles) * kToggleEvery);
  ASSERT_TRUE(warmTaken && middleTaken && lastTaken);
  std::printf("resident %ld kB after warm-up, %ld kB half-way, %ld kB at the end\n", warm.residentKb,
              middle.residentKb, last.residentKb);
#ifndef VARNGL_ASAN
  EXPECT_LT(std::min(middle.residentKb - warm.residentKb, last.residentKb - middle.residentKb),
            kRssGrowthPerHalfLimitKb)
      << "grows in both halves";
  EXPECT_LT(last.residentKb - warm.residentKb, kRssGrowthLimitKb);
#else
  // AddressSanitizer holds freed memory in quarantine and keeps what its
  // allocator has mapped, so residence grows without a leak; its leak check
  // at exit stands in for this one.
#endif
  EXPECT_EQ(last.descriptors, warm.descriptors);
  EXPECT_FALSE(warm.xResources.empty());
  // SDL itself leaks colormaps with every GL window it makes and destroys;
  // a display window makes one SDL window. Any other growth is ours.
  const int leakPerWindow = xres::SdlColormapsLeakedPerWindow();
  ASSERT_GE(leakPerWindow, 0);
  const int sdlColormaps = (kToggles - kWarmupToggles) * leakPerWindow;
  EXPECT_LE(last.xResources["COLORMAP"] - warm.xResources["COLORMAP"], sdlColormaps);
  last.xResources.erase("COLORMAP");
  warm.xResources.erase("COLORMAP");
  EXPECT_EQ(last.xResources, warm.xResources);
  EXPECT_EQ(failedCalls, std::vector<std::string>());
  EXPECT_EQ(glErrors, std::vector<GLenum>());
  ASSERT_EQ(seam::Boxes().size(), 1u) << "a box besides the fullscreen question: " << seam::Boxes().back().text;
  EXPECT_EQ(seam::Boxes()[0].caption, "Start FullScreen?");
  xres::Close();
}

}  // namespace
