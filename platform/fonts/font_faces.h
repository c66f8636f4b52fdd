// The faces behind logical fonts, and their glyphs as GDI's black boxes.
// Private to platform/fonts/.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "winapi_extras.h"

namespace varngl_platform {

// A glyph as GetGlyphOutline's GGO_BITMAP gives it on Windows.
struct GlyphBitmap {
  int width = 0;             // the black box, in pixels; 0 x 0 for a blank glyph
  int height = 0;
  int left = 0;              // the box's top-left corner from the glyph's origin
  int top = 0;               //   on the baseline, y up
  int advance = 0;           // from this glyph's origin to the next one's
  std::vector<uint8_t> rows; // top row first, a bit a pixel from the high bit, rows padded to 4 bytes
  size_t RowBytes() const { return static_cast<size_t>((width + 31) / 32 * 4); }
};

class FontFace;

// The face and size a logical font stands for, through fontconfig: the faces
// Windows programs name most have metric-compatible stand-ins. Null, the
// last error set, when no face can be opened.
std::shared_ptr<FontFace> OpenFontFace(const LOGFONTA& font);

// The glyph of a character of code page 1252 (of the symbol font's own
// code for SYMBOL_CHARSET); false when FreeType cannot make it.
bool RenderGlyph(FontFace& face, uint8_t character, GlyphBitmap* glyph);

// The face's metrics at its size, as GetTextMetricsA gives them.
void FaceMetrics(FontFace& face, const LOGFONTA& font, TEXTMETRICA* metrics);

}  // namespace varngl_platform
