// EnumDisplaySettingsA and ChangeDisplaySettingsA's CDS_TEST against SDL's
// modes of a real Xvfb: run on a desktop screen (1024 x 768 at 24 bits,
// 640 x 480 among its modes through RandR) and on a 640 x 480 one at 16
// bits; the test reads which from the screen.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform_test_support.h"
#include "seam.h"

using platform_test::DisplayMode;

namespace {

struct Listed {
  DWORD width, height, bits, rate;
  bool operator==(const Listed& other) const {
    return width == other.width && height == other.height && bits == other.bits && rate == other.rate;
  }
};

std::ostream& operator<<(std::ostream& out, const Listed& m) {
  return out << m.width << "x" << m.height << "x" << m.bits << "@" << m.rate;
}

// A DEVMODEA whose bytes are all 0xAB, so that what is written shows.
DEVMODEA Dirty() {
  DEVMODEA mode;
  std::memset(&mode, 0xAB, sizeof mode);
  mode.dmSize = sizeof mode;
  mode.dmDriverExtra = 0;
  return mode;
}

std::vector<Listed> Walk() {
  std::vector<Listed> modes;
  for (DWORD i = 0;; ++i) {
    DEVMODEA mode = Dirty();
    if (!EnumDisplaySettingsA(nullptr, i, &mode)) break;
    modes.push_back({mode.dmPelsWidth, mode.dmPelsHeight, mode.dmBitsPerPel, mode.dmDisplayFrequency});
  }
  return modes;
}

bool OnDesktopScreen() {
  DEVMODEA current = Dirty();
  return EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &current) && current.dmPelsWidth == 1024;
}

TEST(DisplaySettings, TheWalkListsEachSizeAtTheDepthsWindowsHasDeepestFirst) {
  // The desktop screen's 640 x 480 is VESA's mode at 59.94 Hz; its own
  // 1024 x 768 says no rate.
  const std::vector<Listed> desktop = {{640, 480, 32, 60}, {1024, 768, 32, 0}, {640, 480, 16, 60},
                                       {1024, 768, 16, 0}, {640, 480, 8, 60},  {1024, 768, 8, 0}};
  const std::vector<Listed> sixteenBits = {{640, 480, 16, 0}, {640, 480, 8, 0}};
  EXPECT_EQ(Walk(), OnDesktopScreen() ? desktop : sixteenBits);

  const DWORD count = static_cast<DWORD>(Walk().size());
  DEVMODEA mode = Dirty();
  ASSERT_TRUE(EnumDisplaySettingsA(nullptr, 0, &mode));
  // The display's part of the record, as Windows fills it: 124 bytes; what
  // lies beyond is left as it was.
  EXPECT_EQ(mode.dmSize, 124);
  EXPECT_EQ(mode.dmSpecVersion, DM_SPECVERSION);
  EXPECT_EQ(mode.dmDriverExtra, 0);
  EXPECT_EQ(mode.dmFields & (DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT | DM_DISPLAYFLAGS),
            static_cast<DWORD>(DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT | DM_DISPLAYFLAGS));
  EXPECT_EQ((mode.dmFields & DM_DISPLAYFREQUENCY) != 0, mode.dmDisplayFrequency != 0);
  EXPECT_EQ(mode.dmPosition.x, 0);
  EXPECT_EQ(mode.dmDisplayFlags, 0u);
  EXPECT_EQ(mode.dmICMMethod, 0xABABABABu);
  EXPECT_EQ(mode.dmPanningHeight, 0xABABABABu);
  EXPECT_NE(mode.dmDeviceName[0], 0);
  EXPECT_EQ(mode.dmDeviceName[CCHDEVICENAME - 1], 0);

  for (DWORD past : {count, count + 1, 100000u, 0xFFFFFFFDu}) {
    DEVMODEA untouched = Dirty();
    SetLastError(0);
    EXPECT_FALSE(EnumDisplaySettingsA(nullptr, past, &untouched)) << past;
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_FILES)) << past;
    EXPECT_EQ(untouched.dmPelsWidth, 0xABABABABu) << past;
  }
}

TEST(DisplaySettings, EveryListedModePassesCdsTestAndOthersAreBadModes) {
  for (const Listed& m : Walk()) {
    DEVMODEA request = DisplayMode(m.width, m.height, m.bits);
    if (m.rate != 0) {
      request.dmFields |= DM_DISPLAYFREQUENCY;
      request.dmDisplayFrequency = m.rate;
    }
    EXPECT_EQ(ChangeDisplaySettingsA(&request, CDS_TEST), DISP_CHANGE_SUCCESSFUL) << m;
    EXPECT_EQ(ChangeDisplaySettingsA(&request, CDS_TEST | CDS_FULLSCREEN), DISP_CHANGE_SUCCESSFUL) << m;
  }
  const DWORD width = OnDesktopScreen() ? 1024 : 640;
  const DWORD height = OnDesktopScreen() ? 768 : 480;
  struct Case {
    DWORD width, height, bits;
    LONG result;
  } cases[] = {
      {width, height, 15, DISP_CHANGE_BADMODE},  // no 15-bit modes on Windows
      {width, height, 4, DISP_CHANGE_BADMODE},
      {width, height, 48, DISP_CHANGE_BADMODE},
      {800, 600, 16, DISP_CHANGE_BADMODE},       // no such size
      {width + 1, height, 16, DISP_CHANGE_BADMODE},
  };
  for (const Case& c : cases) {
    DEVMODEA request = DisplayMode(c.width, c.height, c.bits);
    EXPECT_EQ(ChangeDisplaySettingsA(&request, CDS_TEST), c.result) << c.width << "x" << c.height << "x" << c.bits;
  }
  DEVMODEA wrongRate = DisplayMode(640, 480, 16);
  wrongRate.dmFields |= DM_DISPLAYFREQUENCY;
  wrongRate.dmDisplayFrequency = 85;
  EXPECT_EQ(ChangeDisplaySettingsA(&wrongRate, CDS_TEST), OnDesktopScreen() ? DISP_CHANGE_BADMODE : DISP_CHANGE_SUCCESSFUL)
      << "a mode that names its rate is only that rate; one that says none takes any";
  DEVMODEA request = DisplayMode(640, 480, 16);
  EXPECT_EQ(ChangeDisplaySettingsA(&request, CDS_TEST | 0x100), DISP_CHANGE_BADFLAGS);
  request.dmSize = 64;
  EXPECT_EQ(ChangeDisplaySettingsA(&request, CDS_TEST), DISP_CHANGE_BADPARAM);

  // Testing changes nothing: the current mode is still the desktop's.
  DEVMODEA current = Dirty();
  ASSERT_TRUE(EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &current));
  EXPECT_EQ(current.dmPelsWidth, width);
}

TEST(DisplaySettings, TheCurrentModeIsTheOneInForceAndTheRegistrysTheDesktops) {
  const bool desktop = OnDesktopScreen();
  const DWORD width = desktop ? 1024 : 640;
  const DWORD bits = desktop ? 32 : 16;  // X's depth 24 is Windows' 32
  DEVMODEA current = Dirty();
  ASSERT_TRUE(EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &current));
  EXPECT_EQ(current.dmPelsWidth, width);
  EXPECT_EQ(current.dmBitsPerPel, bits);
  EXPECT_EQ(current.dmFields & (DM_POSITION | DM_DISPLAYFREQUENCY),
            static_cast<DWORD>(DM_POSITION | DM_DISPLAYFREQUENCY));
  EXPECT_EQ(current.dmPosition.x, 0);
  EXPECT_EQ(current.dmPosition.y, 0);

  // The program's change: its size, at the depth it asked for.
  DEVMODEA request = DisplayMode(640, 480, 16);
  ASSERT_EQ(ChangeDisplaySettingsA(&request, CDS_FULLSCREEN), DISP_CHANGE_SUCCESSFUL);
  ASSERT_TRUE(EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &current));
  EXPECT_EQ(current.dmPelsWidth, 640u);
  EXPECT_EQ(current.dmPelsHeight, 480u);
  EXPECT_EQ(current.dmBitsPerPel, 16u);
  DEVMODEA registry = Dirty();
  ASSERT_TRUE(EnumDisplaySettingsA(nullptr, ENUM_REGISTRY_SETTINGS, &registry));
  EXPECT_EQ(registry.dmPelsWidth, width);
  EXPECT_EQ(registry.dmBitsPerPel, bits);
  EXPECT_EQ(registry.dmFields & DM_POSITION, static_cast<DWORD>(DM_POSITION));

  ASSERT_EQ(ChangeDisplaySettingsA(nullptr, 0), DISP_CHANGE_SUCCESSFUL);
  ASSERT_TRUE(EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &current));
  EXPECT_EQ(current.dmPelsWidth, width);
  EXPECT_EQ(current.dmBitsPerPel, bits);
}

TEST(DisplaySettings, DevicesAreTheDisplaysByWindowsNames) {
  struct Case {
    const char* name;
    bool found;
  } cases[] = {
      {nullptr, true},        {"\\\\.\\DISPLAY1", true}, {"\\\\.\\display1", true}, {"\\\\.\\DISPLAY2", false},
      {"\\\\.\\DISPLAY0", false}, {"\\\\.\\DISPLAY", false}, {"DISPLAY1", false},     {"\\\\.\\DISPLAY1x", false},
      {"\\\\.\\DISPLAY99999999999999", false},
  };
  for (const Case& c : cases) {
    DEVMODEA mode = Dirty();
    SetLastError(0);
    EXPECT_EQ(EnumDisplaySettingsA(c.name, 0, &mode), c.found ? TRUE : FALSE) << (c.name ? c.name : "null");
    if (!c.found) {
      EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER)) << c.name;
    }
  }
  SetLastError(0);
  EXPECT_FALSE(EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST(DisplaySettings, InjectedFailureAndTrace) {
  seam::Reset();
  seam::FailCall("EnumDisplaySettingsA");
  DEVMODEA mode = Dirty();
  SetLastError(0);
  EXPECT_FALSE(EnumDisplaySettingsA(nullptr, 0, &mode));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_FILES));
  EXPECT_EQ(mode.dmPelsWidth, 0xABABABABu);
  ASSERT_TRUE(EnumDisplaySettingsA(nullptr, 0, &mode));
  ASSERT_FALSE(seam::Trace().empty());
  EXPECT_EQ(seam::Trace().back().name, "EnumDisplaySettingsA");
  EXPECT_EQ(seam::Trace().back().detail, "0 640x480x" + std::to_string(mode.dmBitsPerPel));
  EXPECT_FALSE(seam::Trace().back().failed);
  seam::Reset();
}

}  // namespace
