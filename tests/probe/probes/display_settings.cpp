// EnumDisplaySettingsA and ChangeDisplaySettingsA's CDS_TEST, which change
// nothing: the current and the registry's settings, the walk over the modes
// and what ends it, and which requests pass. Both screens are 1024 x 768 at
// 24 bits; Wine's virtual desktop offers more sizes than our Xvfb, so the
// modes themselves are notes and what holds of them is compared.
#include <cstring>
#include <string>

#include "probe.h"

using namespace probe;

namespace {

std::string Describe(const DEVMODEA& mode) {
  char text[160];
  std::snprintf(text, sizeof text, "%lux%lux%lu fields 0x%08lx size %u specversion 0x%x position %ld,%ld",
                static_cast<unsigned long>(mode.dmPelsWidth), static_cast<unsigned long>(mode.dmPelsHeight),
                static_cast<unsigned long>(mode.dmBitsPerPel), static_cast<unsigned long>(mode.dmFields),
                static_cast<unsigned>(mode.dmSize), static_cast<unsigned>(mode.dmSpecVersion),
                static_cast<long>(mode.dmPosition.x), static_cast<long>(mode.dmPosition.y));
  return text;
}

DEVMODEA Empty() {
  DEVMODEA mode;
  std::memset(&mode, 0, sizeof mode);
  mode.dmSize = sizeof mode;
  return mode;
}

LONG Test(DWORD width, DWORD height, DWORD bits) {
  DEVMODEA mode = Empty();
  mode.dmPelsWidth = width;
  mode.dmPelsHeight = height;
  mode.dmBitsPerPel = bits;
  mode.dmFields = DM_PELSWIDTH | DM_PELSHEIGHT | DM_BITSPERPEL;
  return ChangeDisplaySettingsA(&mode, CDS_TEST);
}

}  // namespace

PROBE(display_settings) {
  DEVMODEA current = Empty();
  SetLastError(0);
  Log("current: %s", Result(EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &current)).c_str());
  // The refresh rate is the server's to say; Xvfb and Wine's desktop say 0.
  current.dmFields &= ~static_cast<DWORD>(DM_DISPLAYFREQUENCY);
  Log("  %s", Describe(current).c_str());
  DEVMODEA registry = Empty();
  SetLastError(0);
  Log("registry: %s", Result(EnumDisplaySettingsA(nullptr, ENUM_REGISTRY_SETTINGS, &registry)).c_str());
  registry.dmFields &= ~static_cast<DWORD>(DM_DISPLAYFREQUENCY);
  Log("  %s", Describe(registry).c_str());
  DEVMODEA named = Empty();
  Log("\\\\.\\DISPLAY1, first mode: %d", EnumDisplaySettingsA("\\\\.\\DISPLAY1", 0, &named));

  // The walk: every mode listed passes CDS_TEST, the depths come deepest
  // first, and the walk ends with ERROR_NO_MORE_FILES.
  DWORD index = 0;
  bool allPass = true;
  bool ordered = true;
  bool currentListed = false;
  DWORD previousBits = 0xFFFFFFFF;
  for (;; ++index) {
    DEVMODEA mode = Empty();
    SetLastError(0);
    if (!EnumDisplaySettingsA(nullptr, index, &mode)) {
      Log("the walk ends: %s", Result(0).c_str());
      break;
    }
    Note("mode %lu: %lux%lux%lu at %lu Hz", static_cast<unsigned long>(index),
         static_cast<unsigned long>(mode.dmPelsWidth), static_cast<unsigned long>(mode.dmPelsHeight),
         static_cast<unsigned long>(mode.dmBitsPerPel), static_cast<unsigned long>(mode.dmDisplayFrequency));
    if ((mode.dmFields & (DM_PELSWIDTH | DM_PELSHEIGHT | DM_BITSPERPEL)) != (DM_PELSWIDTH | DM_PELSHEIGHT | DM_BITSPERPEL))
      allPass = false;
    if (Test(mode.dmPelsWidth, mode.dmPelsHeight, mode.dmBitsPerPel) != DISP_CHANGE_SUCCESSFUL) allPass = false;
    if (mode.dmBitsPerPel > previousBits) ordered = false;
    previousBits = mode.dmBitsPerPel;
    if (mode.dmPelsWidth == current.dmPelsWidth && mode.dmPelsHeight == current.dmPelsHeight &&
        mode.dmBitsPerPel == current.dmBitsPerPel)
      currentListed = true;
    if (index > 500) break;
  }
  Log("every listed mode passes CDS_TEST: %d; deepest first: %d; the current one listed: %d", allPass, ordered,
      currentListed);
  DEVMODEA beyond = Empty();
  SetLastError(0);
  Log("far past the end: %s", Result(EnumDisplaySettingsA(nullptr, 100000, &beyond)).c_str());

  // CDS_TEST at the screen's own size: the depths Windows has pass, others
  // are bad modes; nothing changes.
  for (DWORD bits : {32u, 16u, 8u, 15u, 48u}) {
    Log("CDS_TEST 1024x768x%lu: %ld", static_cast<unsigned long>(bits), static_cast<long>(Test(1024, 768, bits)));
  }
  Log("CDS_TEST 1234x567x32: %ld", static_cast<long>(Test(1234, 567, 32)));
  DEVMODEA sizeOnly = Empty();
  sizeOnly.dmFields = DM_PELSWIDTH;
  sizeOnly.dmPelsWidth = 1234;
  Log("CDS_TEST of a width alone, 1234: %ld", static_cast<long>(ChangeDisplaySettingsA(&sizeOnly, CDS_TEST)));
  DEVMODEA nothing = Empty();
  Log("CDS_TEST of no fields: %ld", static_cast<long>(ChangeDisplaySettingsA(&nothing, CDS_TEST)));
  Log("CDS_TEST back to the registry's: %ld", static_cast<long>(ChangeDisplaySettingsA(nullptr, CDS_TEST)));
  DEVMODEA after = Empty();
  EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &after);
  Log("unchanged: %d", after.dmPelsWidth == current.dmPelsWidth && after.dmPelsHeight == current.dmPelsHeight &&
                          after.dmBitsPerPel == current.dmBitsPerPel);
}
