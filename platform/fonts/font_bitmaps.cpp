// wglUseFontBitmapsA: a display list for each character, drawing its glyph
// in the DC's font with glBitmap, so that glListBase and glCallLists with a
// string draw the text at the raster position, as on Windows.
//
// Implemented features:
//  [X] Each list is one glBitmap: the glyph's black box, its origin at the
//      raster position on the baseline (xorig the box's left bearing
//      negated, yorig the box's depth below the baseline) and the advance as
//      xmove, as Windows' lists have them. A blank glyph (a space) still
//      moves the raster position by its advance.
//  [X] The pixel-store state is the program's again afterwards.
//  [X] FALSE, the last error set, for a handle that is no DC, no current
//      context, a list range past 2^32, a font no face can be found for, or
//      a GL error while the lists are made (ERROR_NOT_ENOUGH_MEMORY for GL's
//      own, ERROR_INVALID_PARAMETER for a range or list 0), or while the
//      program is making a list of its own (ERROR_BUSY: its list is left
//      as it was).
// Differences from Windows: characters past 255 draw what their low byte
// does. (Wine on Mesa makes a blank glyph's list empty, without its
// advance, so its text loses its spaces, and it succeeds with no current
// context; here neither.)
#include <GL/gl.h>

#include <cstdint>
#include <string>
#include <vector>

#include "font_faces.h"
#include "gdi_objects.h"
#include "seam_hooks.h"

using namespace varngl_platform;

namespace {

// The glyph's rows bottom first, as glBitmap takes them.
std::vector<uint8_t> BottomUp(const GlyphBitmap& glyph) {
  const size_t stride = glyph.RowBytes();
  std::vector<uint8_t> rows(glyph.rows.size());
  for (int y = 0; y < glyph.height; ++y) {
    const uint8_t* from = glyph.rows.data() + static_cast<size_t>(glyph.height - 1 - y) * stride;
    std::copy(from, from + stride, rows.begin() + static_cast<ptrdiff_t>(static_cast<size_t>(y) * stride));
  }
  return rows;
}

// Mesa takes a null bitmap compiled into a list for a copy that failed
// (GL_OUT_OF_MEMORY): a blank glyph gives an empty one.
const GLubyte kBlank[4] = {};

void MakeList(GLuint list, const GlyphBitmap& glyph) {
  std::vector<uint8_t> rows = BottomUp(glyph);
  glNewList(list, GL_COMPILE);
  glBitmap(glyph.width, glyph.height, static_cast<GLfloat>(-glyph.left),
           static_cast<GLfloat>(glyph.height - glyph.top), static_cast<GLfloat>(glyph.advance), 0.0f,
           rows.empty() ? kBlank : rows.data());
  glEndList();
}

BOOL UseFontBitmaps(HDC deviceContext, DWORD first, DWORD count, DWORD listBase) {
  LOGFONTA font{};
  if (!SelectedFont(deviceContext, &font) || wglGetCurrentContext() == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (count == 0) return TRUE;
  // Inside a list the program is making, every glNewList would fail and the
  // glyphs go into its list instead, the first glEndList ending it.
  GLint listBeingMade = 0;
  glGetIntegerv(GL_LIST_INDEX, &listBeingMade);
  if (listBeingMade != 0) {
    SetLastError(ERROR_BUSY);
    return FALSE;
  }
  if (static_cast<uint64_t>(listBase) + count > UINT32_MAX + uint64_t{1}) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::shared_ptr<FontFace> face = OpenFontFace(font);
  if (face == nullptr) return FALSE;
  // An error the program left pending is cleared first, so that one made
  // here is told apart.
  while (glGetError() != GL_NO_ERROR) {
  }
  // The glyphs' rows are padded to 4 bytes, their high bit first.
  glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
  glPixelStorei(GL_UNPACK_SWAP_BYTES, GL_FALSE);
  glPixelStorei(GL_UNPACK_LSB_FIRST, GL_FALSE);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
  glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  GlyphBitmap glyph;
  for (DWORD i = 0; i < count; ++i) {
    if (!RenderGlyph(*face, static_cast<uint8_t>(first + i), &glyph)) glyph = GlyphBitmap();
    MakeList(listBase + i, glyph);
  }
  glPopClientAttrib();
  const GLenum error = glGetError();
  if (error != GL_NO_ERROR) {
    SetLastError(error == GL_OUT_OF_MEMORY ? ERROR_NOT_ENOUGH_MEMORY : ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  return TRUE;
}

}  // namespace

BOOL WINAPI wglUseFontBitmapsA(HDC deviceContext, DWORD first, DWORD count, DWORD listBase) {
  SeamCall call("wglUseFontBitmapsA", [&] {
    return std::to_string(first) + " " + std::to_string(count) + " " + std::to_string(listBase);
  });
  if (call.FailsWith(ERROR_NOT_ENOUGH_MEMORY)) return FALSE;
  BOOL ok = UseFontBitmaps(deviceContext, first, count, listBase);
  call.Done(deviceContext, !ok);
  return ok;
}
