// Fonts: GDI's records of them (CreateFontA, stock objects, SelectObject and
// DeleteObject into memory and window DCs), and wglUseFontBitmapsA drawing
// their glyphs with FreeType, fontconfig and the Liberation faces into
// Mesa's frame on Xvfb, read back. Where the glyphs land is checked against
// the glyphs' own geometry here, and against Wine's in the text_bitmaps probe.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform_test_support.h"
#include "seam.h"

using namespace platform_test;

namespace {

HFONT Font(int height, const char* face, int weight = FW_NORMAL, bool italic = false) {
  return CreateFontA(height, 0, 0, 0, weight, italic, FALSE, FALSE, ANSI_CHARSET, OUT_TT_PRECIS, CLIP_DEFAULT_PRECIS,
                     ANTIALIASED_QUALITY, DEFAULT_PITCH | FF_DONTCARE, face);
}

TEST(FontRecords, SelectionHandsBackThePreviousFontAndDeletionWaitsForIt) {
  seam::Reset();
  HDC dc = CreateCompatibleDC(nullptr);
  ASSERT_NE(dc, nullptr);
  HFONT arial = Font(-20, "Arial");
  HFONT times = Font(-20, "Times New Roman");
  ASSERT_NE(arial, nullptr);
  ASSERT_NE(times, nullptr);
  HGDIOBJ system = GetStockObject(SYSTEM_FONT);
  ASSERT_NE(system, nullptr);
  EXPECT_EQ(SelectObject(dc, arial), system) << "a DC holds the system font until one is selected";
  EXPECT_EQ(SelectObject(dc, times), arial);
  // Deleted while selected: still held, gone once let go, as on Windows.
  EXPECT_TRUE(DeleteObject(times));
  EXPECT_EQ(SelectObject(dc, arial), times);
  EXPECT_EQ(SelectObject(dc, times), nullptr);
  EXPECT_FALSE(DeleteObject(times));
  // A font goes with its DC, and the DC with it.
  EXPECT_TRUE(DeleteObject(arial));
  EXPECT_TRUE(DeleteDC(dc));
  EXPECT_FALSE(DeleteObject(arial));
  SetLastError(0);
  EXPECT_EQ(SelectObject(dc, system), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST(FontRecords, StockObjectsStayAndOthersAreRefused) {
  for (int object : {OEM_FIXED_FONT, ANSI_FIXED_FONT, ANSI_VAR_FONT, SYSTEM_FONT, DEVICE_DEFAULT_FONT,
                     SYSTEM_FIXED_FONT, DEFAULT_GUI_FONT, WHITE_BRUSH, BLACK_BRUSH, NULL_BRUSH}) {
    HGDIOBJ stock = GetStockObject(object);
    ASSERT_NE(stock, nullptr) << object;
    EXPECT_EQ(GetStockObject(object), stock) << object;
    EXPECT_TRUE(DeleteObject(stock)) << object;  // does nothing
    EXPECT_EQ(GetStockObject(object), stock) << object;
  }
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ gui = GetStockObject(DEFAULT_GUI_FONT);
  SelectObject(dc, gui);
  EXPECT_EQ(SelectObject(dc, GetStockObject(SYSTEM_FONT)), gui);
  EXPECT_EQ(SelectObject(dc, GetStockObject(BLACK_BRUSH)), nullptr) << "brushes are not selected";
  DeleteDC(dc);
  for (int bad : {-1, 9, 15, 18, 1000}) {
    SetLastError(0);
    EXPECT_EQ(GetStockObject(bad), nullptr) << bad;
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER)) << bad;
  }
  SetLastError(0);
  EXPECT_EQ(CreateFontIndirectA(nullptr), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  seam::Reset();
  seam::FailCall("CreateFontA");
  SetLastError(0);
  EXPECT_EQ(Font(-20, "Arial"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_ENOUGH_MEMORY));
}

// ------------------------------------------------------------ the glyphs
const int kWidth = 256;
const int kHeight = 96;
const int kBaseline = 40;  // rows from the bottom
const int kLeft = 20;

// What a string drew: its lit pixels' box (rows from the bottom, -1 when
// nothing is lit), how many, and where it left the raster position.
struct Drawn {
  int lit = 0;
  int left = -1, right = -1, bottom = -1, top = -1;
  int endX = 0;
  std::vector<bool> pixels;  // kWidth x kHeight, bottom row first
  bool At(int x, int y) const { return pixels[static_cast<size_t>(y) * kWidth + x]; }
};

class FontBitmaps : public ::testing::Test {
 protected:
  void SetUp() override {
    seam::Reset();
    ASSERT_TRUE(RegisterTestClass());
    window = CreateTestWindow("FontBitmaps", kWidth, kHeight);
    ASSERT_NE(window, nullptr);
    dc = GetDC(window);
    PIXELFORMATDESCRIPTOR request = PixelFormatRequest(16, 0);
    ASSERT_TRUE(SetPixelFormat(dc, ChoosePixelFormat(dc, &request), &request));
    context = wglCreateContext(dc);
    ASSERT_TRUE(wglMakeCurrent(dc, context));
    glViewport(0, 0, kWidth, kHeight);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, kWidth, 0, kHeight, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
  }
  void TearDown() override {
    wglMakeCurrent(nullptr, nullptr);
    wglDeleteContext(context);
    TearDownWindows(window);
  }

  // Draws the string in the font with lists of characters 0 to 255, on a
  // cleared frame, and reads the frame back.
  Drawn Draw(HFONT font, const char* text) {
    HGDIOBJ previous = SelectObject(dc, font);
    EXPECT_TRUE(wglUseFontBitmapsA(dc, 0, 256, 1000)) << GetLastError();
    SelectObject(dc, previous);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glColor3f(1, 1, 1);
    glRasterPos2i(kLeft, kBaseline);
    glListBase(1000);
    glCallLists(static_cast<GLsizei>(std::strlen(text)), GL_UNSIGNED_BYTE, text);
    Drawn drawn;
    GLfloat position[4] = {};
    glGetFloatv(GL_CURRENT_RASTER_POSITION, position);
    drawn.endX = static_cast<int>(position[0]);
    std::vector<GLubyte> rgb(kWidth * kHeight * 3);
    glFinish();
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    drawn.pixels.resize(kWidth * kHeight);
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        bool on = rgb[(static_cast<size_t>(y) * kWidth + x) * 3 + 1] > 127;
        drawn.pixels[static_cast<size_t>(y) * kWidth + x] = on;
        if (!on) continue;
        ++drawn.lit;
        if (drawn.left < 0 || x < drawn.left) drawn.left = x;
        if (x > drawn.right) drawn.right = x;
        if (drawn.bottom < 0 || y < drawn.bottom) drawn.bottom = y;
        if (y > drawn.top) drawn.top = y;
      }
    }
    return drawn;
  }

  HWND window = nullptr;
  HDC dc = nullptr;
  HGLRC context = nullptr;
};

TEST_F(FontBitmaps, GlyphsStandOnTheBaselineAtTheRasterPosition) {
  // Liberation Sans' capitals are 1409 of its 2048 units high: 27.5 pixels
  // at an em of 40; H's stems start 0.08 em in.
  HFONT font = Font(-40, "Arial");
  Drawn h = Draw(font, "H");
  EXPECT_EQ(h.bottom, kBaseline) << "the capital sits on the baseline";
  EXPECT_NEAR(h.top - kBaseline + 1, 28, 1) << "and is the capitals' height";
  EXPECT_NEAR(h.left - kLeft, 3, 1) << "its left bearing";
  EXPECT_GT(h.endX - kLeft, h.right - kLeft) << "the advance passes the glyph";
  Drawn g = Draw(font, "g");
  EXPECT_LT(g.bottom, kBaseline - 5) << "a descender goes below";
  Drawn x = Draw(font, "x");
  EXPECT_EQ(x.bottom, kBaseline);
  // Advances add up, and a space has one.
  const int advance = h.endX - kLeft;
  EXPECT_EQ(Draw(font, "HHH").endX - kLeft, 3 * advance);
  const int space = Draw(font, " ").endX - kLeft;
  EXPECT_NEAR(space, 11, 1) << "569 units";
  EXPECT_EQ(Draw(font, " ").lit, 0);
  EXPECT_EQ(Draw(font, "H H").endX - kLeft, 2 * advance + space);
  DeleteObject(font);
}

TEST_F(FontBitmaps, HeightWeightItalicAndFaceChooseTheGlyphs) {
  HFONT em40 = Font(-40, "Arial");
  HFONT cell40 = Font(40, "Arial");  // the cell, 2288 units: an em of 36
  HFONT bold = Font(-40, "Arial", FW_BOLD);
  HFONT italic = Font(-40, "Arial", FW_NORMAL, true);
  HFONT courier = Font(-40, "Courier New");
  HFONT unknown = Font(-40, "No Such Face Anywhere");
  const Drawn regular = Draw(em40, "HIH");
  EXPECT_GT(regular.top - Draw(cell40, "HIH").top, 1);
  EXPECT_GT(Draw(bold, "HIH").lit, regular.lit * 5 / 4) << "bold's stems are wider";
  // Italic's I leans: its top row lies right of its bottom row.
  const Drawn slanted = Draw(italic, "I");
  int bottomLeft = -1, topLeft = -1;
  for (int x = 0; x < kWidth; ++x) {
    if (bottomLeft < 0 && slanted.At(x, slanted.bottom)) bottomLeft = x;
    if (topLeft < 0 && slanted.At(x, slanted.top)) topLeft = x;
  }
  EXPECT_GT(topLeft - bottomLeft, 4);
  // Courier New is monospaced, Arial is not.
  EXPECT_EQ(Draw(courier, "iiii").endX, Draw(courier, "WWWW").endX);
  EXPECT_LT(Draw(em40, "iiii").endX, Draw(em40, "WWWW").endX);
  EXPECT_GT(Draw(unknown, "HIH").lit, 0) << "fontconfig's match for any other name";
  for (HFONT font : {em40, cell40, bold, italic, courier, unknown}) DeleteObject(font);
}

TEST_F(FontBitmaps, CharactersAreCodePage1252s) {
  // 0x81 is a control character, which the face has no glyph for: it draws
  // the face's box for a missing one.
  HFONT font = Font(-40, "Arial");
  const Drawn missing = Draw(font, "\x81");
  ASSERT_GT(missing.lit, 0);
  EXPECT_FALSE(Draw(font, "\x80").pixels == missing.pixels) << "0x80 is the euro sign";
  EXPECT_FALSE(Draw(font, "\x9c").pixels == missing.pixels) << "0x9C is oe";
  EXPECT_FALSE(Draw(font, "\xe9").pixels == missing.pixels) << "0xE9 is e acute";
  EXPECT_TRUE(Draw(font, "\x80").pixels == Draw(font, "\x80").pixels) << "the same twice";
  // The stock system font draws too, as in a DC no font was selected into.
  EXPECT_GT(Draw(static_cast<HFONT>(GetStockObject(SYSTEM_FONT)), "Hello").lit, 0);
  DeleteObject(font);
}

TEST_F(FontBitmaps, ListsAreMadeWithTheProgramsPixelStoreLeftAsItWas) {
  HFONT font = Font(-16, "Arial");
  SelectObject(dc, font);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_UNPACK_LSB_FIRST, GL_TRUE);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 7);
  ASSERT_TRUE(wglUseFontBitmapsA(dc, 32, 96, 2000));
  GLint alignment = 0, lsbFirst = 0, rowLength = 0;
  glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
  glGetIntegerv(GL_UNPACK_LSB_FIRST, &lsbFirst);
  glGetIntegerv(GL_UNPACK_ROW_LENGTH, &rowLength);
  EXPECT_EQ(alignment, 1);
  EXPECT_EQ(lsbFirst, GL_TRUE);
  EXPECT_EQ(rowLength, 7);
  for (GLuint list = 2000; list < 2096; ++list) EXPECT_EQ(glIsList(list), GL_TRUE) << list;
  EXPECT_EQ(glIsList(2096), GL_FALSE);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  SelectObject(dc, GetStockObject(SYSTEM_FONT));
  DeleteObject(font);
}

TEST_F(FontBitmaps, FailuresSayWhy) {
  HFONT font = Font(-16, "Arial");
  SelectObject(dc, font);
  struct Case {
    const char* what;
    HDC dc;
    DWORD first, count, listBase;
    BOOL result;
    DWORD error;
  } cases[] = {
      {"no lists asked for", dc, 65, 0, 3000, TRUE, 0},
      {"not a DC", reinterpret_cast<HDC>(0x4444), 32, 96, 3000, FALSE, ERROR_INVALID_HANDLE},
      {"lists past 2^32", dc, 32, 96, 0xFFFFFFF0u, FALSE, ERROR_INVALID_PARAMETER},
      {"list 0, which GL has not", dc, 32, 1, 0, FALSE, ERROR_INVALID_PARAMETER},
  };
  for (const Case& c : cases) {
    SetLastError(0);
    EXPECT_EQ(wglUseFontBitmapsA(c.dc, c.first, c.count, c.listBase), c.result) << c.what;
    EXPECT_EQ(GetLastError(), c.error) << c.what;
  }
  // Inside a list the program is making: refused, and its list goes on.
  glNewList(4000, GL_COMPILE);
  SetLastError(0);
  EXPECT_FALSE(wglUseFontBitmapsA(dc, 32, 96, 3000));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_BUSY));
  GLint listBeingMade = 0;
  glGetIntegerv(GL_LIST_INDEX, &listBeingMade);
  EXPECT_EQ(listBeingMade, 4000);
  glEndList();
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  EXPECT_EQ(glIsList(3000), GL_FALSE);
  // A size past the largest drawn.
  HFONT huge = Font(-5000, "Arial");
  SelectObject(dc, huge);
  SetLastError(0);
  EXPECT_FALSE(wglUseFontBitmapsA(dc, 32, 96, 3000));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  SelectObject(dc, font);
  seam::FailCall("wglUseFontBitmapsA");
  SetLastError(0);
  EXPECT_FALSE(wglUseFontBitmapsA(dc, 32, 96, 3000));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_ENOUGH_MEMORY));
  // No context current.
  ASSERT_TRUE(wglMakeCurrent(nullptr, nullptr));
  SetLastError(0);
  EXPECT_FALSE(wglUseFontBitmapsA(dc, 32, 96, 3000));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  // The window's DC goes with the window, and its font is let go.
  SelectObject(dc, GetStockObject(SYSTEM_FONT));
  EXPECT_TRUE(DeleteObject(huge));
  SelectObject(dc, font);
  EXPECT_TRUE(DeleteObject(font));
  DestroyWindow(window);
  SetLastError(0);
  EXPECT_EQ(SelectObject(dc, GetStockObject(SYSTEM_FONT)), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_FALSE(DeleteObject(font)) << "gone with the DC that held it";
}

}  // namespace
