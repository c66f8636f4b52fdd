// Logical fonts made faces with fontconfig and FreeType, and glyphs made the
// way GDI makes them for GetGlyphOutline's GGO_BITMAP (which
// wglUseFontBitmaps draws with), so that text lands where it does on Windows.
//
// Implemented features:
//  [X] Faces: "Arial", "Courier New" and "Times New Roman" (and the stock
//      fonts' faces) are Liberation Sans, Mono and Serif, drawn to the same
//      metrics; an empty name goes by the pitch and family asked for; any
//      other name is fontconfig's match for it. The weight and italic pick
//      the face, and a face lighter or more upright than asked is made bold
//      or oblique, as GDI simulates them.
//  [X] Sizes as GDI takes lfHeight in pixels: below 0 the em height, above 0
//      the cell height (the font's Windows ascent and descent), 0 a cell of
//      16; the em is whole pixels. lfWidth, when given, is the average
//      character width.
//  [X] Glyphs: hinted for monochrome, one bit a pixel; the black box is the
//      hinted outline's pixel bounds, kept within the cell's ascent and
//      descent, and the advance the hinted one. Checked against Wine's GDI
//      (itself over FreeType), glyph for glyph: the same boxes, origins,
//      advances and bits for every character of code page 1252 but the
//      blank ones, of Arial, Courier New and Times New Roman from 11 to 40
//      pixels.
// Differences from Windows:
//  - Characters are code page 1252's whatever lfCharSet says (but
//    SYMBOL_CHARSET, which takes the symbol font's own codes).
//  - lfEscapement, lfOrientation, lfUnderline and lfStrikeOut draw nothing
//    different; lfQuality is always monochrome (as GGO_BITMAP is).
//  - An em above 1024 pixels is refused (ERROR_INVALID_PARAMETER).
#include "font_faces.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BITMAP_H
#include FT_OUTLINE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include <strings.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "code_page.h"

namespace varngl_platform {

class FontFace {
 public:
  FT_Face face = nullptr;
  int ascent = 0;   // the cell above and below the baseline, in pixels
  int descent = 0;
  int em = 0;       // the em's height and width, in pixels
  int emWidth = 0;
  bool embolden = false;
  bool oblique = false;
  bool symbol = false;  // codes go to the symbol font's own charmap
  ~FontFace() {
    if (face != nullptr) FT_Done_Face(face);
  }
};

namespace {

// The cell height GDI gives a font of height 0.
const int kDefaultCellHeight = 16;
// The largest em drawn.
const int kLargestEm = 1024;

// Faces Windows programs name, and the stand-in drawn to their metrics.
struct FaceAlias {
  const char* windows;
  const char* standIn;
};
const FaceAlias kFaceAliases[] = {
    {"Arial", "Liberation Sans"},           {"Helvetica", "Liberation Sans"},
    {"MS Sans Serif", "Liberation Sans"},   {"MS Shell Dlg", "Liberation Sans"},
    {"MS Shell Dlg 2", "Liberation Sans"},  {"System", "Liberation Sans"},
    {"Times New Roman", "Liberation Serif"}, {"Times", "Liberation Serif"},
    {"MS Serif", "Liberation Serif"},       {"Courier New", "Liberation Mono"},
    {"Courier", "Liberation Mono"},         {"Fixedsys", "Liberation Mono"},
    {"Terminal", "Liberation Mono"},
};

FT_Library Library() {
  static FT_Library library = nullptr;
  static bool failed = false;
  if (library == nullptr && !failed && FT_Init_FreeType(&library) != 0) {
    std::fprintf(stderr, "varngl platform: FreeType cannot start\n");
    library = nullptr;
    failed = true;
  }
  return library;
}

// The family to ask fontconfig for.
std::string FamilyFor(const LOGFONTA& font) {
  const std::string name(font.lfFaceName, strnlen(font.lfFaceName, LF_FACESIZE));
  for (const FaceAlias& alias : kFaceAliases) {
    if (strcasecmp(alias.windows, name.c_str()) == 0) return alias.standIn;
  }
  if (!name.empty()) return name;
  // No name: GDI goes by the pitch and family.
  const int family = font.lfPitchAndFamily & 0xF0;
  if ((font.lfPitchAndFamily & 0x03) == FIXED_PITCH || family == FF_MODERN) return "Liberation Mono";
  if (family == FF_ROMAN) return "Liberation Serif";
  return "Liberation Sans";
}

// fontconfig's configuration, read once; given back at exit, which its
// parse would otherwise leave behind for a leak checker (a block it holds
// where none can see it).
bool StartFontconfig() {
  if (FcInit() != FcTrue) return false;
  std::atexit(FcFini);
  return true;
}

struct Match {
  std::string file;
  int index = 0;
  int weight = FC_WEIGHT_REGULAR;  // fontconfig's scale
  int slant = FC_SLANT_ROMAN;
};

bool MatchFace(const LOGFONTA& font, Match* match) {
  static bool ready = StartFontconfig();
  if (!ready) return false;
  const int weight = font.lfWeight == FW_DONTCARE ? FW_NORMAL : std::clamp<int>(font.lfWeight, 1, 1000);
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(FamilyFor(font).c_str()));
  FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightFromOpenType(weight));
  FcPatternAddInteger(pattern, FC_SLANT, font.lfItalic != 0 ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* found = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  if (found == nullptr) return false;
  FcChar8* file = nullptr;
  bool ok = FcPatternGetString(found, FC_FILE, 0, &file) == FcResultMatch;
  if (ok) {
    match->file = reinterpret_cast<const char*>(file);
    FcPatternGetInteger(found, FC_INDEX, 0, &match->index);
    FcPatternGetInteger(found, FC_WEIGHT, 0, &match->weight);
    FcPatternGetInteger(found, FC_SLANT, 0, &match->slant);
  }
  FcPatternDestroy(found);
  return ok;
}

int Round(double value) { return static_cast<int>(std::lround(value)); }

// Sets the face to the font's size; false for a size that cannot be drawn.
bool SetSize(FontFace& f, const LOGFONTA& font) {
  FT_Face face = f.face;
  const TT_OS2* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  const double units = face->units_per_EM > 0 ? face->units_per_EM : 2048;
  // The cell of a TrueType face is its Windows ascent and descent.
  double cellUnits = os2 != nullptr && os2->version != 0xFFFF ? os2->usWinAscent + os2->usWinDescent
                                                               : face->ascender - face->descender;
  if (cellUnits <= 0) cellUnits = units;
  const long height = font.lfHeight == 0 ? kDefaultCellHeight : font.lfHeight;
  const long em = height < 0 ? -height : Round(static_cast<double>(height) * units / cellUnits);
  if (em < 1 || em > kLargestEm) return false;
  long width = 0;  // the em across, when lfWidth sets the average character width
  if (font.lfWidth != 0 && os2 != nullptr && os2->xAvgCharWidth > 0) {
    width = Round(std::abs(static_cast<double>(font.lfWidth)) * units / os2->xAvgCharWidth);
    if (width < 1 || width > kLargestEm) return false;
  }
  if (FT_Set_Pixel_Sizes(face, static_cast<FT_UInt>(width), static_cast<FT_UInt>(em)) != 0) return false;
  f.em = static_cast<int>(em);
  f.emWidth = static_cast<int>(width != 0 ? width : em);
  if (os2 != nullptr && os2->version != 0xFFFF) {
    f.ascent = Round(os2->usWinAscent * em / units);
    f.descent = Round(os2->usWinDescent * em / units);
  } else {
    f.ascent = static_cast<int>((face->size->metrics.ascender + 63) >> 6);
    f.descent = static_cast<int>((-face->size->metrics.descender + 63) >> 6);
  }
  return true;
}

// The outline's pixels in the glyph's black box, kept within the cell.
void DrawOutline(FontFace& f, FT_GlyphSlot slot, GlyphBitmap* glyph) {
  FT_Outline& outline = slot->outline;
  if (outline.n_contours <= 0) return;  // blank: no box
  FT_BBox box{};
  FT_Outline_Get_CBox(&outline, &box);
  const int left = static_cast<int>(box.xMin >> 6);
  const int right = static_cast<int>((box.xMax + 63) >> 6);
  const int top = std::min(static_cast<int>((box.yMax + 63) >> 6), f.ascent);
  const int bottom = std::max(static_cast<int>(box.yMin >> 6), -f.descent);
  if (right <= left || top <= bottom) return;
  glyph->width = right - left;
  glyph->height = top - bottom;
  glyph->left = left;
  glyph->top = top;
  glyph->rows.assign(glyph->RowBytes() * static_cast<size_t>(glyph->height), 0);
  FT_Bitmap target;
  FT_Bitmap_Init(&target);
  target.width = static_cast<unsigned>(glyph->width);
  target.rows = static_cast<unsigned>(glyph->height);
  target.pitch = static_cast<int>(glyph->RowBytes());
  target.buffer = glyph->rows.data();
  target.pixel_mode = FT_PIXEL_MODE_MONO;
  target.num_grays = 2;
  FT_Outline_Translate(&outline, -static_cast<FT_Pos>(left) * 64, -static_cast<FT_Pos>(bottom) * 64);
  FT_Outline_Get_Bitmap(Library(), &outline, &target);
}

// A face's own bitmaps (a bitmap-only font fontconfig chose), one bit a
// pixel.
void CopyBitmap(FT_GlyphSlot slot, GlyphBitmap* glyph) {
  if (FT_Render_Glyph(slot, FT_RENDER_MODE_MONO) != 0) return;
  const FT_Bitmap& source = slot->bitmap;
  if (source.width == 0 || source.rows == 0) return;
  glyph->width = static_cast<int>(source.width);
  glyph->height = static_cast<int>(source.rows);
  glyph->left = slot->bitmap_left;
  glyph->top = slot->bitmap_top;
  glyph->rows.assign(glyph->RowBytes() * source.rows, 0);
  for (unsigned y = 0; y < source.rows; ++y) {
    const uint8_t* from = source.buffer + static_cast<ptrdiff_t>(y) * source.pitch;
    uint8_t* to = glyph->rows.data() + y * glyph->RowBytes();
    for (unsigned x = 0; x < source.width; ++x) {
      bool ink = source.pixel_mode == FT_PIXEL_MODE_MONO ? (from[x / 8] & (0x80 >> (x % 8))) != 0 : from[x] >= 128;
      if (ink) to[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
    }
  }
}

}  // namespace

std::shared_ptr<FontFace> OpenFontFace(const LOGFONTA& font) {
  Match match;
  FT_Library library = Library();
  if (library == nullptr || !MatchFace(font, &match)) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return nullptr;
  }
  auto face = std::make_shared<FontFace>();
  if (FT_New_Face(library, match.file.c_str(), match.index, &face->face) != 0) {
    std::fprintf(stderr, "varngl platform: FreeType cannot open %s\n", match.file.c_str());
    face->face = nullptr;
    SetLastError(ERROR_FILE_INVALID);
    return nullptr;
  }
  if (!SetSize(*face, font)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  const int weight = font.lfWeight == FW_DONTCARE ? FW_NORMAL : font.lfWeight;
  // GDI makes bold what asks for semibold or more, from a face that is not.
  face->embolden = weight >= FW_SEMIBOLD && match.weight < FC_WEIGHT_DEMIBOLD;
  face->oblique = font.lfItalic != 0 && match.slant == FC_SLANT_ROMAN;
  face->symbol = font.lfCharSet == SYMBOL_CHARSET && FT_Select_Charmap(face->face, FT_ENCODING_MS_SYMBOL) == 0;
  return face;
}

void FaceMetrics(FontFace& f, const LOGFONTA& font, TEXTMETRICA* metrics) {
  FT_Face face = f.face;
  const TT_OS2* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  const TT_HoriHeader* hhea = static_cast<TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA));
  const bool hasOs2 = os2 != nullptr && os2->version != 0xFFFF;
  const double units = face->units_per_EM > 0 ? face->units_per_EM : 2048;
  const double scaleY = f.em / units;
  const double scaleX = f.emWidth / units;
  *metrics = TEXTMETRICA{};
  metrics->tmAscent = f.ascent;
  metrics->tmDescent = f.descent;
  metrics->tmHeight = f.ascent + f.descent;
  // The cell beyond the em, scaled on its own as GDI does, not the height
  // less the em: each is rounded apart.
  metrics->tmInternalLeading = hasOs2 ? Round((os2->usWinAscent + os2->usWinDescent - units) * scaleY)
                                      : metrics->tmHeight - f.em;
  // The line gap beyond what the cell already takes of it.
  if (hasOs2 && hhea != nullptr) {
    const double gap = hhea->Line_Gap - ((os2->usWinAscent + os2->usWinDescent) - (hhea->Ascender - hhea->Descender));
    metrics->tmExternalLeading = std::max(0, Round(gap * scaleY));
  }
  metrics->tmAveCharWidth = hasOs2 && os2->xAvgCharWidth > 0 ? Round(os2->xAvgCharWidth * scaleX)
                                                              : Round(f.emWidth / 2.0);
  metrics->tmMaxCharWidth = Round((face->bbox.xMax - face->bbox.xMin) * scaleX);
  const int weight = hasOs2 && os2->usWeightClass > 0 ? os2->usWeightClass : FW_NORMAL;
  metrics->tmWeight = f.embolden ? FW_BOLD : weight;
  metrics->tmDigitizedAspectX = 96;
  metrics->tmDigitizedAspectY = 96;
  metrics->tmFirstChar = 0x20;
  metrics->tmLastChar = 0xFF;
  metrics->tmDefaultChar = 0x1F;
  metrics->tmBreakChar = 0x20;
  metrics->tmItalic = font.lfItalic != 0 ? 255 : 0;
  metrics->tmUnderlined = font.lfUnderline != 0 ? 255 : 0;
  metrics->tmStruckOut = font.lfStrikeOut != 0 ? 255 : 0;
  // The family from the face's PANOSE class; the pitch bit set for a
  // variable pitch.
  int family = FF_SWISS;
  if (FT_IS_FIXED_WIDTH(face)) {
    family = FF_MODERN;
  } else if (hasOs2) {
    const int kind = os2->panose[0];   // 2 text, 3 script, 4 decorative
    const int serif = os2->panose[1];  // 11 to 13 sans serif
    if (kind == 3) family = FF_SCRIPT;
    else if (kind == 4) family = FF_DECORATIVE;
    else if (kind == 2 && (serif < 11 || serif > 13)) family = FF_ROMAN;
  }
  metrics->tmPitchAndFamily = static_cast<BYTE>(family | TMPF_VECTOR | (FT_IS_SFNT(face) ? TMPF_TRUETYPE : 0) |
                                                (FT_IS_FIXED_WIDTH(face) ? 0 : TMPF_FIXED_PITCH));
  metrics->tmCharSet = f.symbol ? SYMBOL_CHARSET : ANSI_CHARSET;
}

bool RenderGlyph(FontFace& f, uint8_t character, GlyphBitmap* glyph) {
  *glyph = GlyphBitmap();
  // A symbol font's codes sit at U+F000 up in its charmap.
  const FT_ULong code = f.symbol ? 0xF000 + character : UnicodeFromAnsi(character);
  const FT_UInt index = FT_Get_Char_Index(f.face, code);
  if (FT_Load_Glyph(f.face, index, FT_LOAD_DEFAULT | FT_LOAD_TARGET_MONO) != 0) return false;
  FT_GlyphSlot slot = f.face->glyph;
  if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
    if (f.embolden) FT_GlyphSlot_Embolden(slot);
    if (f.oblique) FT_GlyphSlot_Oblique(slot);
    DrawOutline(f, slot, glyph);
  } else {
    CopyBitmap(slot, glyph);
  }
  glyph->advance = static_cast<int>((slot->advance.x + 32) >> 6);
  return true;
}

}  // namespace varngl_platform
