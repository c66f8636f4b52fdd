// EnumDisplaySettingsA over SDL's display modes, as Windows lists them.
//
// Implemented features:
//  [X] ENUM_CURRENT_SETTINGS: the mode in force, which is the one
//      ChangeDisplaySettingsA last put in force (at the depth it was asked
//      for) or else the display's; ENUM_REGISTRY_SETTINGS: the desktop's own,
//      which ChangeDisplaySettingsA(NULL, 0) puts back.
//  [X] The index walk over the modes, as Windows and Wine order them: by
//      depth, the deepest first, then by width and height, then the highest
//      refresh rate first. Each of the display's sizes and rates comes at its
//      own depth and at the shallower ones Windows offers (16 and 8 bits):
//      every mode listed passes ChangeDisplaySettingsA's CDS_TEST. Past the
//      end: FALSE and ERROR_NO_MORE_FILES.
//  [X] The primary monitor for a null name or "\\.\DISPLAY1"; "\\.\DISPLAYn"
//      is SDL's display n - 1 (SDL lists the primary monitor first).
//  [X] The 124 bytes of a DEVMODEA that a display's settings fill, whatever
//      dmSize says, with dmSize 124 and DM_SPECVERSION, as Wine does.
// Differences from Windows:
//  - A 24-bit desktop is listed at 32 bits, as Windows lists its true-colour
//    modes; X stores depth 24 in 32-bit pixels.
//  - dmDeviceName is SDL's name of the display (X's name of its output).
//  - A null DEVMODEA is refused (ERROR_INVALID_PARAMETER), where Windows
//    and Wine write through it.
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <strings.h>
#include <vector>

#include "desktop.h"
#include "seam_hooks.h"

using namespace varngl_platform;

namespace {

// SDL lists the primary monitor first: the one Windows switches for a
// fullscreen mode, as ChangeDisplaySettingsA does.
const int kPrimary = 0;

// The part of a DEVMODEA that holds a display's settings: up to and with
// dmDisplayFrequency.
const WORD kDisplayModeSize = offsetof(DEVMODEA, dmDisplayFrequency) + sizeof(DWORD);
static_assert(offsetof(DEVMODEA, dmDisplayFrequency) + sizeof(DWORD) == 124, "a display's DEVMODEA is 124 bytes");

const DWORD kListedFields = DM_DISPLAYORIENTATION | DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT | DM_DISPLAYFLAGS;

struct WindowsMode {
  DWORD width;
  DWORD height;
  DWORD bits;
  DWORD rate;  // Hz, 0 when the display does not say
};

// The depth Windows would show for an SDL pixel format.
DWORD WindowsDepth(Uint32 format) {
  int bits = SDL_BITSPERPIXEL(format);
  return bits > 16 ? 32 : bits > 8 ? 16 : 8;
}

std::vector<WindowsMode> ListModes(int display) {
  std::vector<WindowsMode> modes;
  const int count = SDL_GetNumDisplayModes(display);
  for (int i = 0; i < count; ++i) {
    SDL_DisplayMode mode{};
    if (SDL_GetDisplayMode(display, i, &mode) != 0) continue;
    for (DWORD bits : {32u, 16u, 8u}) {
      if (bits > WindowsDepth(mode.format)) continue;
      WindowsMode listed{static_cast<DWORD>(mode.w), static_cast<DWORD>(mode.h), bits,
                         static_cast<DWORD>(std::max(mode.refresh_rate, 0))};
      bool known = std::any_of(modes.begin(), modes.end(), [&](const WindowsMode& m) {
        return m.width == listed.width && m.height == listed.height && m.bits == bits && m.rate == listed.rate;
      });
      if (!known) modes.push_back(listed);
    }
  }
  std::sort(modes.begin(), modes.end(), [](const WindowsMode& a, const WindowsMode& b) {
    if (a.bits != b.bits) return a.bits > b.bits;
    if (a.width != b.width) return a.width < b.width;
    if (a.height != b.height) return a.height < b.height;
    return a.rate > b.rate;
  });
  return modes;
}

// SDL's display for a Windows device name; -1 for none.
int DisplayNamed(LPCSTR name) {
  if (name == nullptr) return kPrimary;
  const char prefix[] = "\\\\.\\DISPLAY";
  const size_t length = sizeof prefix - 1;
  if (strncasecmp(name, prefix, length) != 0) return -1;
  int number = 0;
  for (const char* digit = name + length; *digit != '\0'; ++digit) {
    if (*digit < '0' || *digit > '9' || number > 1000) return -1;
    number = number * 10 + (*digit - '0');
  }
  return number >= 1 && number <= SDL_GetNumVideoDisplays() ? number - 1 : -1;
}

void Fill(int display, const WindowsMode& m, DWORD fields, DEVMODEA* mode) {
  std::memset(mode, 0, kDisplayModeSize);
  const char* name = SDL_GetDisplayName(display);
  if (name != nullptr) std::strncpy(reinterpret_cast<char*>(mode->dmDeviceName), name, CCHDEVICENAME - 1);
  mode->dmSpecVersion = DM_SPECVERSION;
  mode->dmSize = kDisplayModeSize;
  mode->dmFields = fields | (m.rate != 0 ? DM_DISPLAYFREQUENCY : 0);
  mode->dmPelsWidth = m.width;
  mode->dmPelsHeight = m.height;
  mode->dmBitsPerPel = m.bits;
  mode->dmDisplayFrequency = m.rate;
  if ((fields & DM_POSITION) != 0) {
    SDL_Rect bounds{};
    SDL_Rect primary{};
    if (SDL_GetDisplayBounds(display, &bounds) == 0 && SDL_GetDisplayBounds(kPrimary, &primary) == 0) {
      mode->dmPosition.x = bounds.x - primary.x;
      mode->dmPosition.y = bounds.y - primary.y;
    }
  }
}

WindowsMode FromSdl(const SDL_DisplayMode& mode, DWORD bits) {
  return WindowsMode{static_cast<DWORD>(mode.w), static_cast<DWORD>(mode.h), bits != 0 ? bits : WindowsDepth(mode.format),
                     static_cast<DWORD>(std::max(mode.refresh_rate, 0))};
}

BOOL Enumerate(LPCSTR deviceName, DWORD modeNumber, DEVMODEA* mode) {
  if (mode == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (!EnsureVideo()) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return FALSE;
  }
  const int display = DisplayNamed(deviceName);
  if (display < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  SDL_DisplayMode sdl{};
  if (modeNumber == ENUM_CURRENT_SETTINGS) {
    const SDL_DisplayMode* inForce = display == kPrimary ? ModeInForce() : nullptr;
    if (inForce == nullptr && SDL_GetCurrentDisplayMode(display, &sdl) != 0) {
      ReportSdlError("SDL_GetCurrentDisplayMode");
      SetLastError(ERROR_NOT_SUPPORTED);
      return FALSE;
    }
    WindowsMode current = inForce != nullptr ? FromSdl(*inForce, BitsInForce()) : FromSdl(sdl, 0);
    // The current mode names its rate even when it is 0, as Wine's does.
    Fill(display, current, kListedFields | DM_POSITION | DM_DISPLAYFREQUENCY, mode);
    return TRUE;
  }
  if (modeNumber == ENUM_REGISTRY_SETTINGS) {
    if (SDL_GetDesktopDisplayMode(display, &sdl) != 0) {
      ReportSdlError("SDL_GetDesktopDisplayMode");
      SetLastError(ERROR_NOT_SUPPORTED);
      return FALSE;
    }
    Fill(display, FromSdl(sdl, 0), kListedFields | DM_POSITION, mode);
    return TRUE;
  }
  std::vector<WindowsMode> modes = ListModes(display);
  if (modeNumber >= modes.size()) {
    SetLastError(ERROR_NO_MORE_FILES);
    return FALSE;
  }
  Fill(display, modes[modeNumber], kListedFields, mode);
  return TRUE;
}

}  // namespace

BOOL WINAPI EnumDisplaySettingsA(LPCSTR deviceName, DWORD modeNumber, DEVMODEA* mode) {
  SeamCall call("EnumDisplaySettingsA", [&] { return std::to_string(static_cast<int>(modeNumber)); });
  if (call.FailsWith(ERROR_NO_MORE_FILES)) return FALSE;
  BOOL found = Enumerate(deviceName, modeNumber, mode);
  call.Done(nullptr, !found, [&] {
    return std::to_string(static_cast<int>(modeNumber)) +
           (found ? " " + std::to_string(mode->dmPelsWidth) + "x" + std::to_string(mode->dmPelsHeight) + "x" +
                        std::to_string(mode->dmBitsPerPel)
                  : std::string());
  });
  return found;
}
