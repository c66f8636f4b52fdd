// The spin-speed and picture controls that the arrow keys drive.
#include <gtest/gtest.h>

#include <vector>

#include "app_state.h"
#include "scene.h"

namespace {

struct SpeedCase {
  const char* name;
  float start;
  std::vector<float> deltas;
  float expected;
};

// ClampThenUp shows that the clamp acts on each step: 0, 0, then 3. Clamping only the final sum,
// -3, would give 0.
const SpeedCase kSpeedCases[] = {
    {"DownAtZeroStaysZero", 0.0f, {-3.0f}, 0.0f},
    {"UpThenDownIsZero", 0.0f, {+3.0f, -3.0f}, 0.0f},
    {"UpFourTimes", 0.0f, {+3.0f, +3.0f, +3.0f, +3.0f}, 12.0f},
    {"DownBelowZeroClamps", 1.5f, {-3.0f}, 0.0f},
    {"NoUpperLimit", 3000.0f, {+3.0f}, 3003.0f},
    {"ClampThenUp", 0.0f, {-3.0f, -3.0f, +3.0f}, 3.0f},
};

class SpeedTest : public ::testing::TestWithParam<SpeedCase> {};

TEST_P(SpeedTest, AdjustsAndNeverGoesNegative) {
  const SpeedCase& c = GetParam();
  // A fresh record keeps values left by earlier tests out of this case.
  AppState = AppStateRecord();
  AppState.spinSpeed = c.start;
  for (float delta : c.deltas) {
    AdjustSpinSpeed(delta);
    // Checked after each delta, since a later rise could hide a negative speed.
    EXPECT_GE(AppState.spinSpeed, 0.0f);
  }
  // Exact comparison is fine here: these small multiples of 0.5 have no rounding error in a float.
  EXPECT_EQ(AppState.spinSpeed, c.expected);
}

// The name field becomes part of the test's name, so it must be unique in the table and hold only
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Controls, SpeedTest, ::testing::ValuesIn(kSpeedCases),
                         [](const ::testing::TestParamInfo<SpeedCase>& info) { return info.param.name; });

struct SlotCase {
  const char* name;
  int start;
  std::vector<int> deltas;
  int expected;
};

// Indices run from 0 to 5. A step right from 5 gives 0, and a step left from 0 gives 5, where a
// plain C++ remainder, -1 % 6, would leave -1.
const SlotCase kSlotCases[] = {
    {"RightFromFiveWrapsToZero", 5, {+1}, 0},
    {"LeftFromZeroWrapsToFive", 0, {-1}, 5},
    {"RightThrough", 2, {+1, +1}, 4},
    {"FullTurnRight", 3, {+1, +1, +1, +1, +1, +1}, 3},
    {"FullTurnLeft", 1, {-1, -1, -1, -1, -1, -1}, 1},
    {"LeftThenRight", 0, {-1, +1}, 0},
};

class SlotTest : public ::testing::TestWithParam<SlotCase> {};

TEST_P(SlotTest, StepsWithinTheSixSlots) {
  const SlotCase& c = GetParam();
  AppState = AppStateRecord();
  AppState.textureIndex = c.start;
  for (int delta : c.deltas) {
    StepTexture(delta);
    // ASSERT ends the case at the first index out of range, so no further step starts from a bad
    // one.
    ASSERT_GE(AppState.textureIndex, 0);
    ASSERT_LE(AppState.textureIndex, 5);
  }
  EXPECT_EQ(AppState.textureIndex, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Controls, SlotTest, ::testing::ValuesIn(kSlotCases),
                         [](const ::testing::TestParamInfo<SlotCase>& info) { return info.param.name; });

}  // namespace
