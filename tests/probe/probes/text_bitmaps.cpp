// Text as programs of this kind draw it: CreateFontA, SelectObject,
// wglUseFontBitmapsA, then glListBase and glCallLists with a string at
// glRasterPos. Compared exactly: the calls' results and where each string
// leaves the raster position (its glyphs' advances). Compared region by
// region with a tolerance (compare_regions.sh): the pixels, which the probe
// reads back and prints as notes.
//
// The tolerance, 3% of a string's lit pixels, is for the fonts: Wine's GDI
// and the layer draw the same Liberation faces with the same FreeType and
// here agree pixel for pixel, but another FreeType's hinting may move a
// stem of a few glyphs by a pixel. A whole string a pixel out of place
// differs in 37 to 84% of its lit pixels, one glyph of a dozen in about 4%,
// and a glyph missing or added moves the box round the string.
//
// The strings have no spaces: under Wine on Mesa the list of a blank glyph
// (a space) comes out empty, without its advance, so Wine's words run
// together; Wine passes glBitmap a null bitmap, which Mesa's display lists
// refuse (GL_OUT_OF_MEMORY). Windows' lists keep the advance, as ours do.
#include <GL/gl.h>

#include <cstring>
#include <string>
#include <vector>

#include "gl_window.h"

using namespace probe;

namespace {

const int kWidth = 320;  // the part of the client area drawn and read
const int kHeight = 240;

struct Sample {
  const char* name;
  const char* face;
  int height;
  int weight;
  bool italic;
  const char* text;
  int baseline;  // from the bottom
  int below;     // the sample's band: from baseline - below to baseline + above
  int above;
};

// Each band holds its string's cell and nothing of its neighbours'.
const Sample kSamples[] = {
    {"arial-24", "Arial", -24, FW_NORMAL, false, "AgWj.iHello,1999!", 212, 6, 24},
    {"times-24-bold", "Times New Roman", 24, FW_BOLD, false, "Typography(){}", 182, 6, 21},
    {"courier-16", "Courier New", -16, FW_NORMAL, false, "Courier:0123456789", 158, 5, 15},
    {"arial-20-italic", "Arial", -20, FW_NORMAL, true, "Italic&Slanted", 132, 5, 19},
    {"arial-default", "Arial", 0, FW_NORMAL, false, "DefaultHeight", 110, 4, 14},
    {"times-11", "Times New Roman", -11, FW_NORMAL, false, "small_serif_text!", 92, 3, 11},
    {"courier-15-bold-italic", "Courier New", -15, FW_BOLD, true, "Bold+Italic", 70, 5, 14},
    {"arial-cell-18", "Arial", 18, FW_NORMAL, false, "CellHeight18", 48, 4, 15},
    {"times-40", "Times New Roman", -40, FW_NORMAL, false, "Big40", 9, 9, 33},
};

// A shown window whose DC has a current GL context drawing kWidth x kHeight
// pixels, one to one.
HDC OpenDrawing(HWND* window, HGLRC* context) {
  HDC dc = OpenGlWindow("TextProbe", kWidth + 40, kHeight + 40, window);
  *context = wglCreateContext(dc);
  wglMakeCurrent(dc, *context);
  ShowWindow(*window, SW_SHOW);
  Pump(200);
  glViewport(0, 0, kWidth, kHeight);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(0, kWidth, 0, kHeight, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glDisable(GL_DEPTH_TEST);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glColor3f(1, 1, 1);
  return dc;
}

// Draws a string with lists of the DC's font at (x, y); where it ended.
std::string Draw(GLuint base, int x, int y, const char* text) {
  glRasterPos2i(x, y);
  glListBase(base - 32);
  glCallLists(static_cast<GLsizei>(std::strlen(text)), GL_UNSIGNED_BYTE, text);
  GLfloat position[4] = {};
  glGetFloatv(GL_CURRENT_RASTER_POSITION, position);
  char end[48];
  std::snprintf(end, sizeof end, "%g,%g", position[0], position[1]);
  return end;
}

// The frame read back, a row of hex digits a line (a bit a pixel, set where
// it is lit), top row first, as notes for compare_regions.sh.
void NotePixels() {
  glFinish();
  std::vector<unsigned char> pixels(kWidth * kHeight * 3);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, kWidth, kHeight, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
  for (int row = 0; row < kHeight; ++row) {
    const unsigned char* line = pixels.data() + static_cast<size_t>(kHeight - 1 - row) * kWidth * 3;
    std::string hex;
    for (int x = 0; x < kWidth; x += 4) {
      int nibble = 0;
      for (int bit = 0; bit < 4; ++bit) {
        if (line[(x + bit) * 3 + 1] > 127) nibble |= 8 >> bit;
      }
      hex += "0123456789abcdef"[nibble];
    }
    Note("pixels %d %s", row, hex.c_str());
  }
}

}  // namespace

PROBE(text_bitmaps) {
  HWND window = nullptr;
  HGLRC context = nullptr;
  HDC dc = OpenDrawing(&window, &context);
  GLuint base = 1000;
  for (const Sample& s : kSamples) {
    HFONT font = CreateFontA(s.height, 0, 0, 0, s.weight, s.italic, FALSE, FALSE, ANSI_CHARSET, OUT_TT_PRECIS,
                             CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, FF_DONTCARE | DEFAULT_PITCH, s.face);
    HGDIOBJ previous = SelectObject(dc, font);
    BOOL made = wglUseFontBitmapsA(dc, 32, 96, base);
    Log("%s: font %d, lists %d, the string ends at %s", s.name, font != nullptr, made,
        Draw(base, 4, s.baseline, s.text).c_str());
    // Regions as compare_regions.sh reads them: name, left, top, right,
    // bottom (rows from the top), tolerance in per cent.
    Note("region %s 0 %d %d %d 3", s.name, kHeight - (s.baseline + s.above), kWidth, kHeight - (s.baseline - s.below));
    SelectObject(dc, previous);
    DeleteObject(font);
    base += 96;
  }
  NotePixels();

  // Where the systems differ (see above and the layer's notes): not compared.
  HFONT arial = CreateFontA(-24, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
  SelectObject(dc, arial);
  wglUseFontBitmapsA(dc, 32, 96, base);
  Note("with a space the string ends at %s", Draw(base, 4, 100, "a b").c_str());
  SelectObject(dc, GetStockObject(SYSTEM_FONT));
  Note("the stock system font's lists: %d", wglUseFontBitmapsA(dc, 32, 96, base));
  // The whole code page in one go, and what fails.
  SelectObject(dc, arial);
  SetLastError(0);
  Log("lists for 0 to 255: %d", wglUseFontBitmapsA(dc, 0, 256, 5000));
  Log("no lists asked for: %d", wglUseFontBitmapsA(dc, 65, 0, 5000));
  wglMakeCurrent(nullptr, nullptr);
  Note("with no context current: %d", wglUseFontBitmapsA(dc, 32, 96, base));
  Log("DeleteObject of the font: %d", DeleteObject(arial));
  wglDeleteContext(context);
  ReleaseDC(window, dc);
  DestroyWindow(window);
}
