// GetTextMetricsA and GetTextExtentPoint32A: the DC's font measured with the
// same faces and hinted advances wglUseFontBitmapsA draws with, so that a
// program laying out its text by them (a line's height, a string right-
// aligned by its width) finds the glyphs where it put them.
//
// Implemented features:
//  [X] The cell (height, ascent, descent), the internal and external
//      leading, the average and largest character widths, the weight
//      (bold when simulated), italic, underline and strike-out, the pitch
//      and family and the character set, as GDI reports them for a
//      TrueType face.
//  [X] A string's extent: the sum of its glyphs' advances across, the
//      cell's height down (0 x 0 for no characters). The advances are the
//      lists' own, so a string drawn is as wide as it measures; Wine's
//      extents of the same faces are up to 2 pixels off its own lists'.
//  [X] FALSE with ERROR_INVALID_HANDLE for a handle that is no DC, with
//      ERROR_INVALID_PARAMETER for no structure or a negative count, with
//      ERROR_FILE_NOT_FOUND when no face can be found.
// Differences from Windows: tmFirstChar to tmBreakChar are those of code
// page 1252 (0x20 to 0xFF, 0x1F, a space) whatever the face holds; the
// overhang is 0.
#include <cstring>
#include <memory>
#include <string>

#include "font_faces.h"
#include "gdi_objects.h"
#include "seam_hooks.h"

using namespace varngl_platform;

namespace {

// The face of the font asked for last: a program measures its text in the
// same font frame after frame.
std::shared_ptr<FontFace> FaceFor(HDC deviceContext, LOGFONTA* font) {
  static LOGFONTA lastFont{};
  static std::shared_ptr<FontFace> lastFace;
  if (!SelectedFont(deviceContext, font)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  if (lastFace == nullptr || std::memcmp(&lastFont, font, sizeof lastFont) != 0) {
    lastFace = OpenFontFace(*font);
    lastFont = *font;
    if (lastFace == nullptr) lastFont = LOGFONTA{};
  }
  return lastFace;
}

}  // namespace

BOOL WINAPI GetTextMetricsA(HDC deviceContext, LPTEXTMETRICA metrics) {
  SeamCall call("GetTextMetricsA");
  if (call.FailsWith(ERROR_INVALID_HANDLE)) return FALSE;
  LOGFONTA font{};
  std::shared_ptr<FontFace> face = FaceFor(deviceContext, &font);
  bool ok = face != nullptr;
  if (ok && metrics == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    ok = false;
  }
  if (ok) FaceMetrics(*face, font, metrics);
  call.Done(deviceContext, !ok);
  return ok ? TRUE : FALSE;
}

BOOL WINAPI GetTextExtentPoint32A(HDC deviceContext, LPCSTR text, int count, SIZE* size) {
  SeamCall call("GetTextExtentPoint32A", [&] { return std::to_string(count); });
  if (call.FailsWith(ERROR_INVALID_HANDLE)) return FALSE;
  LOGFONTA font{};
  std::shared_ptr<FontFace> face = FaceFor(deviceContext, &font);
  bool ok = face != nullptr;
  if (ok && (size == nullptr || count < 0 || (text == nullptr && count > 0))) {
    SetLastError(ERROR_INVALID_PARAMETER);
    ok = false;
  }
  if (ok) {
    TEXTMETRICA metrics;
    FaceMetrics(*face, font, &metrics);
    GlyphBitmap glyph;
    LONG width = 0;
    for (int i = 0; i < count; ++i) {
      if (RenderGlyph(*face, static_cast<uint8_t>(text[i]), &glyph)) width += glyph.advance;
    }
    size->cx = width;
    size->cy = count > 0 ? metrics.tmHeight : 0;
  }
  call.Done(deviceContext, !ok);
  return ok ? TRUE : FALSE;
}
