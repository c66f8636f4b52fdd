// Solid brushes and the system colours: CreateSolidBrush, GetSysColor,
// GetSysColorBrush, and the colour of a brush (theirs, a stock brush's from
// fonts.cpp, which keeps the stock objects), which the window layer fills
// with (WM_ERASEBKGND's class brush, FillRect). A class's background may
// also be a system colour's index plus one, as Windows lets it be.
//
// Differences from Windows: only solid brushes (no patterns or hatches);
// the system colours are Windows 10's defaults, fixed.
#include "brushes.h"

#include <map>

#include "gdi_objects.h"
#include "seam_hooks.h"
#include "system_state.h"

using namespace varngl_platform;

namespace {

// Windows 10's defaults, by index (COLOR_SCROLLBAR ... COLOR_BTNHIGHLIGHT).
const COLORREF kSystemColours[] = {
    RGB(0xC8, 0xC8, 0xC8),  // COLOR_SCROLLBAR
    RGB(0x00, 0x00, 0x00),  // COLOR_BACKGROUND
    RGB(0x99, 0xB4, 0xD1),  // COLOR_ACTIVECAPTION
    RGB(0xBF, 0xCD, 0xDB),  // COLOR_INACTIVECAPTION
    RGB(0xF0, 0xF0, 0xF0),  // COLOR_MENU
    RGB(0xFF, 0xFF, 0xFF),  // COLOR_WINDOW
    RGB(0x64, 0x64, 0x64),  // COLOR_WINDOWFRAME
    RGB(0x00, 0x00, 0x00),  // COLOR_MENUTEXT
    RGB(0x00, 0x00, 0x00),  // COLOR_WINDOWTEXT
    RGB(0x00, 0x00, 0x00),  // COLOR_CAPTIONTEXT
    RGB(0xB4, 0xB4, 0xB4),  // COLOR_ACTIVEBORDER
    RGB(0xF4, 0xF7, 0xFC),  // COLOR_INACTIVEBORDER
    RGB(0xAB, 0xAB, 0xAB),  // COLOR_APPWORKSPACE
    RGB(0x00, 0x78, 0xD7),  // COLOR_HIGHLIGHT
    RGB(0xFF, 0xFF, 0xFF),  // COLOR_HIGHLIGHTTEXT
    RGB(0xF0, 0xF0, 0xF0),  // COLOR_BTNFACE
    RGB(0xA0, 0xA0, 0xA0),  // COLOR_BTNSHADOW
    RGB(0x6D, 0x6D, 0x6D),  // COLOR_GRAYTEXT
    RGB(0x00, 0x00, 0x00),  // COLOR_BTNTEXT
    RGB(0x00, 0x00, 0x00),  // COLOR_INACTIVECAPTIONTEXT
    RGB(0xFF, 0xFF, 0xFF),  // COLOR_BTNHIGHLIGHT
};
constexpr int kSystemColourCount = sizeof(kSystemColours) / sizeof(kSystemColours[0]);

struct Brush {
  COLORREF colour;
  bool system;  // GetSysColorBrush's: DeleteObject leaves it
};

struct BrushState {
  std::map<uintptr_t, Brush> brushes;
  uintptr_t systemBrushes[kSystemColourCount] = {};
};

BrushState& Brushes() {
  static BrushState state;
  return state;
}

uintptr_t Key(const void* handle) { return reinterpret_cast<uintptr_t>(handle); }

bool ValidIndex(int index) { return index >= 0 && index < kSystemColourCount; }

}  // namespace

namespace varngl_platform {

bool BrushColour(HBRUSH brush, COLORREF* colour) {
  uint32_t stock = 0;
  if (StockBrushColour(brush, &stock)) {
    *colour = stock;
    return true;
  }
  // "COLOR_WINDOW + 1": small values are no handles of ours.
  const uintptr_t value = Key(brush);
  if (value >= 1 && value <= static_cast<uintptr_t>(kSystemColourCount)) {
    *colour = kSystemColours[value - 1];
    return true;
  }
  auto it = Brushes().brushes.find(value);
  if (it == Brushes().brushes.end()) return false;
  *colour = it->second.colour;
  return true;
}

bool IsBrush(HGDIOBJ object) { return Brushes().brushes.count(Key(object)) != 0; }

BOOL DeleteBrush(HGDIOBJ object) {
  auto it = Brushes().brushes.find(Key(object));
  if (it == Brushes().brushes.end()) return FALSE;
  if (!it->second.system) Brushes().brushes.erase(it);
  return TRUE;
}

}  // namespace varngl_platform

HBRUSH WINAPI CreateSolidBrush(COLORREF colour) {
  SeamCall call("CreateSolidBrush", [&] { return HexDetail(colour); });
  if (call.FailsWith(ERROR_NOT_ENOUGH_MEMORY)) return nullptr;
  uintptr_t handle = NewHandle();
  Brushes().brushes[handle] = Brush{colour & 0x00FFFFFF, false};
  call.Done(handle, false);
  return reinterpret_cast<HBRUSH>(handle);
}

DWORD WINAPI GetSysColor(int index) {
  SeamCall call("GetSysColor", [&] { return std::to_string(index); });
  if (call.Fails()) return 0;
  DWORD colour = ValidIndex(index) ? kSystemColours[index] : 0;
  call.Done(nullptr, false);
  return colour;
}

HBRUSH WINAPI GetSysColorBrush(int index) {
  SeamCall call("GetSysColorBrush", [&] { return std::to_string(index); });
  if (call.Fails()) return nullptr;
  uintptr_t handle = 0;
  if (ValidIndex(index)) {
    uintptr_t& brush = Brushes().systemBrushes[index];
    if (brush == 0) {
      brush = NewHandle();
      Brushes().brushes[brush] = Brush{kSystemColours[index], true};
    }
    handle = brush;
  }
  call.Done(handle, handle == 0);
  return reinterpret_cast<HBRUSH>(handle);
}
