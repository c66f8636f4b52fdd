// The built program toggled between window and fullscreen a hundred times on
// a desktop screen, as a user would press F1: the X resources it holds, by
// type, stay as they were, but for what SDL itself keeps of every GL window
// it destroys.
#include <SDL.h>
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "program_run.h"
#include "x_resources.h"

namespace {

using namespace e2e;

const int kWarmupToggles = 4;  // caches and the first fullscreen settle first
const int kToggles = 100;

class ToggleRun : public ProgramRunBase {
 protected:
  ToggleRun() : ProgramRunBase(Data::With) {}
};

std::string Listed(const std::map<std::string, int>& counts) {
  std::string text;
  for (const auto& entry : counts) text += entry.first + "=" + std::to_string(entry.second) + " ";
  return text;
}

TEST_F(ToggleRun, AHundredTogglesKeepTheXResourcesButWhatSdlKeepsPerWindow) {
  ASSERT_TRUE(xres::Open()) << "no X server with the X-Resource extension";
  // What SDL keeps of a GL window, measured with SDL alone in this process.
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  const int keptPerWindow = xres::SdlColormapsLeakedPerWindow();
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  ASSERT_GE(keptPerWindow, 0);

  WindowId window = StartWith("Escape");
  ASSERT_NE(window, 0u);
  std::map<std::string, int> warm;
  for (int toggle = 1; toggle <= kWarmupToggles + kToggles; ++toggle) {
    window = Toggle(window);
    ASSERT_NE(window, 0u) << "toggle " << toggle;
    // Counted in the same (windowed) mode, after an even number of toggles.
    if (toggle == kWarmupToggles) warm = xres::OfProcess(process_.pid);
  }
  xs::SleepSeconds(0.5);
  std::map<std::string, int> last = xres::OfProcess(process_.pid);
  RecordProperty("warm", Listed(warm));
  RecordProperty("last", Listed(last));
  ASSERT_FALSE(warm.empty());

  // One SDL window per display window, one display window per toggle.
  EXPECT_LE(last["COLORMAP"] - warm["COLORMAP"], kToggles * keptPerWindow)
      << "SDL keeps " << keptPerWindow << " colormaps per window";
  last.erase("COLORMAP");
  warm.erase("COLORMAP");
  EXPECT_EQ(last, warm);
  ASSERT_TRUE(xs::Press(window, "Escape"));
  EXPECT_EQ(ExitStatus(), 0);
  xres::Close();
}

}  // namespace
