// What a program lays its text out by: GetTextMetricsA's cell and widths and
// GetTextExtentPoint32A's string sizes, for fonts text_bitmaps draws (the
// same faces: Liberation, standing in for Arial, Courier New and Times New
// Roman, under Wine and here alike). The metrics and the extents' heights
// are compared exactly. The extents' widths are only shown: Wine's are up
// to 2 pixels off the advances of its own glyphs (GetGlyphOutline's, which
// its wglUseFontBitmapsA lists move by and text_bitmaps finds equal to
// ours), where ours are those advances, so that text measured is as wide as
// it draws.
#include <cstring>

#include "probe.h"

using namespace probe;

namespace {

struct Sample {
  const char* name;
  const char* face;
  int height;
  int weight;
  bool italic;
};

const Sample kSamples[] = {
    {"arial-16-bold", "Arial", -16, FW_BOLD, false},   {"arial-cell-18", "Arial", 18, FW_NORMAL, false},
    {"arial-default", "Arial", 0, FW_NORMAL, false},   {"arial-20-italic", "Arial", -20, FW_NORMAL, true},
    {"courier-16", "Courier New", -16, FW_NORMAL, false}, {"times-24-bold", "Times New Roman", 24, FW_BOLD, false},
    {"times-11", "Times New Roman", -11, FW_NORMAL, false},
};

const char* const kStrings[] = {"", "W", "Hello, 1999!", "View 20/25", "  two  spaces  ", "\xE9t\xE9 \xA9"};

}  // namespace

PROBE(text_metrics) {
  HDC dc = CreateCompatibleDC(nullptr);
  for (const Sample& s : kSamples) {
    HFONT font = CreateFontA(s.height, 0, 0, 0, s.weight, s.italic, FALSE, FALSE, ANSI_CHARSET, OUT_TT_PRECIS,
                             CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, FF_DONTCARE | DEFAULT_PITCH, s.face);
    HGDIOBJ previous = SelectObject(dc, font);
    TEXTMETRICA tm;
    std::memset(&tm, 0xAB, sizeof tm);
    SetLastError(0);
    Log("%s: GetTextMetricsA %s", s.name, Result(GetTextMetricsA(dc, &tm)).c_str());
    Log("  height %d ascent %d descent %d leading %d+%d", static_cast<int>(tm.tmHeight),
        static_cast<int>(tm.tmAscent), static_cast<int>(tm.tmDescent), static_cast<int>(tm.tmInternalLeading),
        static_cast<int>(tm.tmExternalLeading));
    Log("  widths %d..%d weight %d italic %d underlined %d struck %d pitch-family 0x%02x charset %d",
        static_cast<int>(tm.tmAveCharWidth), static_cast<int>(tm.tmMaxCharWidth), static_cast<int>(tm.tmWeight),
        tm.tmItalic != 0, tm.tmUnderlined != 0, tm.tmStruckOut != 0, tm.tmPitchAndFamily, tm.tmCharSet);
    Note("  overhang %d aspect %d:%d chars 0x%02x..0x%02x default 0x%02x break 0x%02x",
         static_cast<int>(tm.tmOverhang), static_cast<int>(tm.tmDigitizedAspectX),
         static_cast<int>(tm.tmDigitizedAspectY), tm.tmFirstChar, tm.tmLastChar, tm.tmDefaultChar, tm.tmBreakChar);
    for (const char* text : kStrings) {
      SIZE size = {-1, -1};
      BOOL ok = GetTextExtentPoint32A(dc, text, static_cast<int>(std::strlen(text)), &size);
      Log("  extent \"%s\": %d, height %d", text, ok, static_cast<int>(size.cy));
      Note("  extent \"%s\": width %d", text, static_cast<int>(size.cx));
    }
    SelectObject(dc, previous);
    DeleteObject(font);
  }
  // A prefix of a string: only count characters are measured.
  HFONT arial = CreateFontA(-16, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
  SelectObject(dc, arial);
  SIZE whole = {}, part = {};
  GetTextExtentPoint32A(dc, "abc", 3, &whole);
  GetTextExtentPoint32A(dc, "abcdef", 3, &part);
  Log("a prefix of three measures as three: %d", whole.cx == part.cx && whole.cy == part.cy);
  // What fails; Wine sets no last error for some of these, the layer does.
  TEXTMETRICA tm;
  SIZE size;
  Log("GetTextMetricsA of no DC: %d", GetTextMetricsA(nullptr, &tm));
  Log("GetTextExtentPoint32A of no DC: %d", GetTextExtentPoint32A(nullptr, "a", 1, &size));
  Log("GetTextExtentPoint32A, count -1: %d", GetTextExtentPoint32A(dc, "a", -1, &size));
  SelectObject(dc, GetStockObject(SYSTEM_FONT));
  DeleteObject(arial);
  DeleteDC(dc);
}
