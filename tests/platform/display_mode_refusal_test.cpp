// On a 1024x768x24 screen (Xvfb's only mode) the program's 640x480x16
// request has no mode of that size to switch to and must be refused
// honestly; a request of the screen's own size at its depth or a shallower
// one is accepted, as current Windows accepts it.
#include <gtest/gtest.h>

#include "platform_test_support.h"
#include "seam.h"

using platform_test::DisplayMode;

namespace {

TEST(DisplayModeRefusal, OnlyTheScreensOwnSizeIsAccepted) {
  struct Case {
    DWORD width, height, bits;
    LONG result;
  } cases[] = {
      {640, 480, 16, DISP_CHANGE_BADMODE},
      {640, 480, 24, DISP_CHANGE_BADMODE},
      {1024, 768, 16, DISP_CHANGE_SUCCESSFUL},  // the depth stays 24
      {1024, 768, 24, DISP_CHANGE_SUCCESSFUL},
      {1024, 768, 32, DISP_CHANGE_SUCCESSFUL},  // depth 24 is kept in 32-bit pixels
      {1024, 768, 48, DISP_CHANGE_BADMODE},     // deeper than the screen
      {800, 600, 24, DISP_CHANGE_BADMODE},
  };
  for (const Case& c : cases) {
    DEVMODEA mode = DisplayMode(c.width, c.height, c.bits);
    EXPECT_EQ(ChangeDisplaySettingsA(&mode, CDS_FULLSCREEN), c.result)
        << c.width << "x" << c.height << "x" << c.bits;
  }
  EXPECT_EQ(ChangeDisplaySettingsA(nullptr, 0), DISP_CHANGE_SUCCESSFUL);
}

TEST(DisplayModeRefusal, MalformedRequestsAreRefused) {
  DEVMODEA shortRecord = DisplayMode(1024, 768, 24);
  shortRecord.dmSize = 40;  // does not even reach the size fields
  EXPECT_EQ(ChangeDisplaySettingsA(&shortRecord, CDS_FULLSCREEN), DISP_CHANGE_BADPARAM);
  DEVMODEA mode = DisplayMode(1024, 768, 24);
  EXPECT_EQ(ChangeDisplaySettingsA(&mode, 0x40000000), DISP_CHANGE_BADFLAGS);
}

TEST(DisplayModeRefusal, TracedWithTheModeAsked) {
  seam::Reset();
  DEVMODEA mode = DisplayMode(640, 480, 16);
  ChangeDisplaySettingsA(&mode, CDS_FULLSCREEN);
  ASSERT_FALSE(seam::Trace().empty());
  EXPECT_EQ(seam::Trace().back().name, "ChangeDisplaySettingsA");
  EXPECT_EQ(seam::Trace().back().detail, "640x480x16");
  EXPECT_TRUE(seam::Trace().back().failed);
}

}  // namespace
