// The frame-rate title with the seam's clock: when an interval closes, the
// truncated rate it shows, and the tick counter's wrap.
#include <gtest/gtest.h>

#include <string>

#include "display_window.h"
#include "frame_rate.h"
#include "program_fixture.h"

namespace {

class FrameRateEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { ASSERT_TRUE(OpenTestWindow(false)); }
  void TearDown() override { CloseDisplayWindow(); }
};
const ::testing::Environment* const kWindow = ::testing::AddGlobalTestEnvironment(new FrameRateEnvironment);

struct RateCase {
  const char* name;
  DWORD lastTick;     // tick count of the last update (0: none yet)
  float framesBefore; // counted since then
  DWORD now;
  const char* title;  // nullptr: not updated
};

const DWORD kWrap = 0xFFFFFFFFu;  // the counter's last value before 0

const RateCase kRateCases[] = {
    {"FirstFrameUpdatesAtOnce", 0, 0.0f, 3600000, "FPS: 0"},
    {"FirstFrameWithinASecondOfBoot", 0, 0.0f, 800, nullptr},
    {"ExactlyOneSecondDoesNotUpdate", 10000, 59.0f, 11000, nullptr},
    {"JustOverOneSecondTruncates", 10000, 59.0f, 11001, "FPS: 59"},
    {"RateRoundedDown", 10000, 9.0f, 11300, "FPS: 7"},
    {"TwoSeconds", 10000, 29.0f, 12000, "FPS: 15"},
    {"LongPauseShowsALowRate", 10000, 89.0f, 70000, "FPS: 1"},
    {"ExactlyOneSecondAcrossTheWrap", kWrap - 499, 59.0f, 500, nullptr},
    {"AcrossTheWrap", kWrap - 499, 59.0f, 600, "FPS: 54"},
    {"LongUptimeStaysExact", 4000000123u, 59.0f, 4000001124u, "FPS: 59"},
    {"LongUptimeExactlyOneSecond", 4000000123u, 59.0f, 4000001123u, nullptr},
};

class RateTest : public ::testing::TestWithParam<RateCase> {};

TEST_P(RateTest, UpdatesOnlyAfterMoreThanASecond) {
  const RateCase& c = GetParam();
  seam::Reset();
  AppState.lastTitleTick = c.lastTick;
  AppState.lastTitleTime = static_cast<float>(c.lastTick * static_cast<double>(0.001f));
  AppState.frameCount = c.framesBefore;
  ASSERT_TRUE(SetWindowTextA(AppState.windowHandle, "before"));
  seam::SetTicks(c.now);

  UpdateFrameRate();

  char title[32] = {};
  GetWindowTextA(AppState.windowHandle, title, sizeof(title));
  if (c.title) {
    EXPECT_STREQ(title, c.title);
    EXPECT_STREQ(AppState.titleText, c.title);
    EXPECT_EQ(AppState.frameCount, 0.0f);
    EXPECT_EQ(AppState.lastTitleTick, c.now);
    EXPECT_FLOAT_EQ(AppState.lastTitleTime, static_cast<float>(c.now * 0.001));
  } else {
    EXPECT_STREQ(title, "before");
    EXPECT_EQ(AppState.frameCount, c.framesBefore + 1.0f);
    EXPECT_EQ(AppState.lastTitleTick, c.lastTick);
  }
}

INSTANTIATE_TEST_SUITE_P(FrameRate, RateTest, ::testing::ValuesIn(kRateCases),
                         [](const ::testing::TestParamInfo<RateCase>& info) { return info.param.name; });

// Frame by frame at a steady 30 ms a frame, the title shows the rate about
// once a second, straight through the wrap.
TEST(FrameRateRun, SteadyRateThroughTheWrap) {
  seam::Reset();
  DWORD ticks = kWrap - 2999;
  AppState.lastTitleTick = ticks;
  AppState.frameCount = 0.0f;
  int updates = 0;
  for (int frame = 1; frame <= 300; ++frame) {
    ticks += 30;
    seam::SetTicks(ticks);
    AppState.titleText[0] = '\0';
    UpdateFrameRate();
    if (AppState.titleText[0] != '\0') {
      ++updates;
      EXPECT_EQ(frame % 34, 0);
      EXPECT_STREQ(AppState.titleText, "FPS: 33") << "frame " << frame;  // 34 frames in 1.02 s
    }
  }
  EXPECT_EQ(updates, 8);
}

}  // namespace
