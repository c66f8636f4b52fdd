// Once a second the title shows the frames drawn since the last update
// divided by the seconds elapsed.
#include "frame_rate.h"

#include <cstdio>

#include "app_state.h"

void UpdateFrameRate() {
  const DWORD ticks = GetTickCount();
  const double secondsPerTick = 0.001f;  // the single-precision constant, widened
  const double now = ticks * secondsPerTick;

  AppState.frameCount += 1.0f;
  // The unsigned difference stays right across the counter's wrap after
  // 2^32 ms, and exact at any uptime, unlike a difference of float seconds.
  const DWORD elapsedTicks = ticks - AppState.lastTitleTick;
  AppState.titleInterval = static_cast<float>(elapsedTicks * secondsPerTick);

  // Compared as stored: 1000 ms gives exactly 1.0f, which does not update.
  if (AppState.titleInterval > 1.0f) {
    AppState.lastTitleTick = ticks;
    AppState.lastTitleTime = static_cast<float>(now);
    const int rate = static_cast<int>(AppState.frameCount / AppState.titleInterval);
    std::snprintf(AppState.titleText, sizeof(AppState.titleText), "FPS: %d", rate);
    SetWindowTextA(AppState.windowHandle, AppState.titleText);
    AppState.frameCount = 0.0f;
  }
}
