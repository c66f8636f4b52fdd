// Every message box the program can show, written down once for all tests:
// text, caption and flags, as the user must see them.
#pragma once

#include <string>

#include "winapi.h"

namespace texts {

struct Box {
  const char* text;
  const char* caption;
  UINT flags;
};

// The start question and the display mode's refusal.
inline constexpr Box kStartQuestion = {"Would You Like To Run In Fullscreen Mode?", "Start FullScreen?",
                                       MB_YESNO | MB_ICONQUESTION};
inline constexpr Box kModeRefused = {
    "The Requested Fullscreen Mode Is Not Supported By\nYour Video Card. Use Windowed Mode Instead?", "Varn GL",
    MB_YESNO | MB_ICONEXCLAMATION};
inline constexpr Box kWillClose = {"Program Will Now Close.", "ERROR", MB_OK | MB_ICONSTOP};

// Opening the display window.
inline constexpr UINT kOpenFlags = MB_OK | MB_ICONEXCLAMATION;
inline constexpr Box kRegisterFailed = {"Failed To Register The Window Class.", "ERROR", kOpenFlags};
inline constexpr Box kWindowFailed = {"Window Creation Error.", "ERROR", kOpenFlags};
inline constexpr Box kDeviceContextFailed = {"Can't Create A GL Device Context.", "ERROR", kOpenFlags};
inline constexpr Box kChooseFormatFailed = {"Can't Find A Suitable PixelFormat.", "ERROR", kOpenFlags};
inline constexpr Box kSetFormatFailed = {"Can't Set The PixelFormat.", "ERROR", kOpenFlags};
inline constexpr Box kCreateContextFailed = {"Can't Create A GL Rendering Context.", "ERROR", kOpenFlags};
inline constexpr Box kActivateContextFailed = {"Can't Activate The GL Rendering Context.", "ERROR", kOpenFlags};

// Taking it down.
inline constexpr UINT kShutdownFlags = MB_OK | MB_ICONINFORMATION;
inline constexpr Box kReleaseDcRcFailed = {"Release Of DC And RC Failed.", "SHUTDOWN ERROR", kShutdownFlags};
inline constexpr Box kReleaseRcFailed = {"Release Rendering Context Failed.", "SHUTDOWN ERROR", kShutdownFlags};
inline constexpr Box kReleaseDcFailed = {"Release Device Context Failed.", "SHUTDOWN ERROR", kShutdownFlags};
inline constexpr Box kReleaseWindowFailed = {"Could Not Release hWnd.", "SHUTDOWN ERROR", kShutdownFlags};
inline constexpr Box kUnregisterFailed = {"Could Not Unregister Class.", "SHUTDOWN ERROR", kShutdownFlags};

// The scene: no picture could be loaded.
inline constexpr Box kTexturesFailed = {"Texture Loading Failed.", "Warning", MB_OK | MB_ICONEXCLAMATION};

// The bitmap reader, owned by the focus window. The open failure's text
// carries the file name: OpenFailedText(name).
inline constexpr const char* kReaderCaption = "Error";
inline constexpr UINT kReaderFlags = MB_OK;
inline constexpr Box kOutOfMemory = {"Out of memory.", kReaderCaption, kReaderFlags};
inline constexpr Box kUnknownFormat = {"Unknown DIB file format.", kReaderCaption, kReaderFlags};
inline constexpr Box kConversionError = {"Image file conversion error.", kReaderCaption, kReaderFlags};
inline constexpr Box kCorrupt = {"Corrupt or truncated DIB file.", kReaderCaption, kReaderFlags};
inline constexpr Box kTooLarge = {"Image too large.", kReaderCaption, kReaderFlags};
inline std::string OpenFailedText(const std::string& fileName) {
  return "Failed to open DIB file " + fileName + ".\n";
}

// Where no X display can be opened: the platform's reason, first and once,
// then each box as a line on standard error, in the order the program goes
// when none can be shown.
inline constexpr const char* kNoDisplay =
    "varngl platform: cannot open display: DISPLAY is not set; varngl needs an X display; "
    "on a Wayland desktop XWayland provides it";
inline std::string NoDisplayOutput(const std::string& reason) {
  std::string output = reason + "\n";
  for (const Box& box : {kStartQuestion, kModeRefused, kWillClose}) output += std::string(box.caption) + ": " + box.text + "\n";
  return output;
}

}  // namespace texts
