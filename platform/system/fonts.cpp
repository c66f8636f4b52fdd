// GDI's fonts: logical fonts, the stock objects, and the font each DC holds.
// The glyphs themselves are platform/fonts/'s, for the programs that draw
// them; these are records only, so nothing here needs a font file.
//
// Implemented features:
//  [X] CreateFontA and CreateFontIndirectA: any LOGFONTA, the face name cut
//      to 31 characters as Windows keeps it; the font is matched to a face
//      only when its glyphs are drawn.
//  [X] GetStockObject: the stock fonts (their logical fonts as Windows
//      describes them) and brushes; deleting a stock object does nothing and
//      succeeds.
//  [X] SelectObject of a font into a memory DC or a window's DC, which hold
//      the system font until then; DeleteObject of a font still selected
//      succeeds, and the font goes once its DC lets go of it, as on Windows.
// Missing features:
//  [ ] Pens, the stock palette, and selecting brushes into DCs.
//  [ ] Text output (TextOutA, GetTextMetricsA) and GetObjectA.
#include <cstring>
#include <map>
#include <set>
#include <string>

#include "gdi_objects.h"
#include "seam_hooks.h"
#include "system_state.h"

using namespace varngl_platform;

namespace {

struct FontRecord {
  LOGFONTA logical;
  bool stock;
  bool doomed;  // deleted while selected: goes when no DC holds it
};

struct FontState {
  std::map<uintptr_t, FontRecord> fonts;
  std::map<int, uintptr_t> stockObjects;  // stock index -> handle, made on first use
  std::map<uintptr_t, uintptr_t> dcFonts;  // DC -> font selected, when not the system font
  std::set<uintptr_t> windowDcs;
};

FontState& Fonts() {
  static FontState state;
  return state;
}

uintptr_t Key(const void* handle) { return reinterpret_cast<uintptr_t>(handle); }

struct StockFont {
  int index;
  LONG height;
  LONG width;
  LONG weight;
  BYTE charSet;
  BYTE pitchAndFamily;
  const char* face;
};

// The stock fonts' logical fonts as Windows reports them.
const StockFont kStockFonts[] = {
    {OEM_FIXED_FONT, 12, 0, FW_NORMAL, OEM_CHARSET, FIXED_PITCH | FF_MODERN, "Terminal"},
    {ANSI_FIXED_FONT, 12, 0, FW_NORMAL, ANSI_CHARSET, FIXED_PITCH | FF_MODERN, "Courier"},
    {ANSI_VAR_FONT, 12, 0, FW_NORMAL, ANSI_CHARSET, VARIABLE_PITCH | FF_SWISS, "MS Sans Serif"},
    {SYSTEM_FONT, 16, 7, FW_BOLD, ANSI_CHARSET, VARIABLE_PITCH | FF_SWISS, "System"},
    {DEVICE_DEFAULT_FONT, 16, 0, FW_BOLD, ANSI_CHARSET, VARIABLE_PITCH | FF_SWISS, "System"},
    {SYSTEM_FIXED_FONT, 16, 0, FW_NORMAL, ANSI_CHARSET, FIXED_PITCH | FF_MODERN, "Fixedsys"},
    {DEFAULT_GUI_FONT, -11, 0, FW_NORMAL, ANSI_CHARSET, VARIABLE_PITCH | FF_SWISS, "MS Shell Dlg"},
};

struct StockBrush {
  int index;
  uint32_t colour;  // 0x00BBGGRR
};

const StockBrush kStockBrushes[] = {
    {WHITE_BRUSH, 0xFFFFFF}, {LTGRAY_BRUSH, 0xC0C0C0}, {GRAY_BRUSH, 0x808080},
    {DKGRAY_BRUSH, 0x404040}, {BLACK_BRUSH, 0x000000}, {NULL_BRUSH, 0},
};

void CopyFaceName(char (&target)[LF_FACESIZE], const char* face) {
  std::memset(target, 0, sizeof target);
  if (face != nullptr) std::strncpy(target, face, LF_FACESIZE - 1);
}

uintptr_t NewFont(const LOGFONTA& logical, bool stock) {
  uintptr_t handle = NewHandle();
  FontRecord record{logical, stock, false};
  record.logical.lfFaceName[LF_FACESIZE - 1] = '\0';
  Fonts().fonts[handle] = record;
  return handle;
}

// The stock object of that index, made on first use; 0 for no such object.
uintptr_t StockObject(int index) {
  FontState& f = Fonts();
  auto known = f.stockObjects.find(index);
  if (known != f.stockObjects.end()) return known->second;
  uintptr_t handle = 0;
  for (const StockFont& stock : kStockFonts) {
    if (stock.index != index) continue;
    LOGFONTA logical{};
    logical.lfHeight = stock.height;
    logical.lfWidth = stock.width;
    logical.lfWeight = stock.weight;
    logical.lfCharSet = stock.charSet;
    logical.lfPitchAndFamily = stock.pitchAndFamily;
    CopyFaceName(logical.lfFaceName, stock.face);
    handle = NewFont(logical, true);
  }
  for (const StockBrush& brush : kStockBrushes) {
    if (brush.index == index) handle = NewHandle();
  }
  if (handle != 0) f.stockObjects[index] = handle;
  return handle;
}

// The stock index of a handle, or -1.
int StockIndexOf(uintptr_t handle) {
  for (const auto& entry : Fonts().stockObjects) {
    if (entry.second == handle) return entry.first;
  }
  return -1;
}

bool IsDc(HDC deviceContext) {
  return IsMemoryDc(deviceContext) || Fonts().windowDcs.count(Key(deviceContext)) != 0;
}

bool HeldByADc(uintptr_t font) {
  for (const auto& entry : Fonts().dcFonts) {
    if (entry.second == font) return true;
  }
  return false;
}

// A doomed font goes once no DC holds it.
void LetGo(uintptr_t font) {
  FontState& f = Fonts();
  auto record = f.fonts.find(font);
  if (record != f.fonts.end() && record->second.doomed && !HeldByADc(font)) f.fonts.erase(record);
}

HFONT CreateFontRecord(const LOGFONTA* logical) {
  SeamCall call("CreateFontA", [&] {
    return logical != nullptr ? std::string(logical->lfFaceName, strnlen(logical->lfFaceName, LF_FACESIZE)) + " " +
                                    std::to_string(logical->lfHeight)
                              : std::string();
  });
  if (call.FailsWith(ERROR_NOT_ENOUGH_MEMORY)) return nullptr;
  if (logical == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    call.Done(nullptr, true);
    return nullptr;
  }
  uintptr_t handle = NewFont(*logical, false);
  call.Done(handle, false);
  return reinterpret_cast<HFONT>(handle);
}

}  // namespace

namespace varngl_platform {

bool IsFontOrStockObject(HGDIOBJ object) {
  uintptr_t handle = Key(object);
  return Fonts().fonts.count(handle) != 0 || StockIndexOf(handle) >= 0;
}

HGDIOBJ SelectFont(HDC deviceContext, HGDIOBJ font) {
  FontState& f = Fonts();
  auto record = f.fonts.find(Key(font));
  if (!IsDc(deviceContext) || record == f.fonts.end() || record->second.doomed) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  auto held = f.dcFonts.find(Key(deviceContext));
  uintptr_t previous = held != f.dcFonts.end() ? held->second : StockObject(SYSTEM_FONT);
  f.dcFonts[Key(deviceContext)] = Key(font);
  LetGo(previous);
  return reinterpret_cast<HGDIOBJ>(previous);
}

BOOL DeleteFontOrStockObject(HGDIOBJ object) {
  FontState& f = Fonts();
  uintptr_t handle = Key(object);
  if (StockIndexOf(handle) >= 0) return TRUE;
  auto record = f.fonts.find(handle);
  if (record == f.fonts.end() || record->second.doomed) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  record->second.doomed = true;
  LetGo(handle);
  return TRUE;
}

void ForgetDcFont(HDC deviceContext) {
  FontState& f = Fonts();
  auto held = f.dcFonts.find(Key(deviceContext));
  if (held == f.dcFonts.end()) return;
  uintptr_t font = held->second;
  f.dcFonts.erase(held);
  LetGo(font);
}

bool SelectedFont(HDC deviceContext, LOGFONTA* font) {
  if (!IsDc(deviceContext)) return false;
  FontState& f = Fonts();
  auto held = f.dcFonts.find(Key(deviceContext));
  uintptr_t handle = held != f.dcFonts.end() ? held->second : StockObject(SYSTEM_FONT);
  *font = f.fonts.at(handle).logical;
  return true;
}

bool StockBrushColour(HBRUSH brush, uint32_t* colour) {
  int index = StockIndexOf(Key(brush));
  for (const StockBrush& stock : kStockBrushes) {
    if (stock.index == index && index != NULL_BRUSH) {
      *colour = stock.colour;
      return true;
    }
  }
  return false;
}

void NoteWindowDc(HDC deviceContext) { Fonts().windowDcs.insert(Key(deviceContext)); }

void ForgetWindowDc(HDC deviceContext) {
  if (Fonts().windowDcs.erase(Key(deviceContext)) != 0) ForgetDcFont(deviceContext);
}

}  // namespace varngl_platform

HFONT WINAPI CreateFontA(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                         DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision,
                         DWORD quality, DWORD pitchAndFamily, LPCSTR faceName) {
  LOGFONTA logical{};
  logical.lfHeight = height;
  logical.lfWidth = width;
  logical.lfEscapement = escapement;
  logical.lfOrientation = orientation;
  logical.lfWeight = weight;
  logical.lfItalic = static_cast<BYTE>(italic);
  logical.lfUnderline = static_cast<BYTE>(underline);
  logical.lfStrikeOut = static_cast<BYTE>(strikeOut);
  logical.lfCharSet = static_cast<BYTE>(charSet);
  logical.lfOutPrecision = static_cast<BYTE>(outPrecision);
  logical.lfClipPrecision = static_cast<BYTE>(clipPrecision);
  logical.lfQuality = static_cast<BYTE>(quality);
  logical.lfPitchAndFamily = static_cast<BYTE>(pitchAndFamily);
  CopyFaceName(logical.lfFaceName, faceName);
  return CreateFontRecord(&logical);
}

HFONT WINAPI CreateFontIndirectA(const LOGFONTA* font) { return CreateFontRecord(font); }

HGDIOBJ WINAPI GetStockObject(int object) {
  SeamCall call("GetStockObject", [&] { return std::to_string(object); });
  if (call.FailsWith(ERROR_INVALID_PARAMETER)) return nullptr;
  uintptr_t handle = StockObject(object);
  if (handle == 0) SetLastError(ERROR_INVALID_PARAMETER);
  call.Done(handle, handle == 0);
  return reinterpret_cast<HGDIOBJ>(handle);
}
