// GDI's fonts and stock objects as the rest of GDI and the layers above see
// them. Private to platform/.
#pragma once

#include <cstdint>

#include "winapi_extras.h"

namespace varngl_platform {

// ---- fonts.cpp
// A font or stock object that GDI's SelectObject and DeleteObject hand to
// fonts.cpp rather than to the bitmaps.
bool IsFontOrStockObject(HGDIOBJ object);
// Selects a font into a DC (a memory DC or a window's); the font it held
// before, or null (the error set) when either handle is not one.
HGDIOBJ SelectFont(HDC deviceContext, HGDIOBJ font);
// Deletes a font, once no DC holds it any more; stock objects stay.
BOOL DeleteFontOrStockObject(HGDIOBJ object);
// A DC going away lets go of its font.
void ForgetDcFont(HDC deviceContext);
// The logical font selected into a DC, the stock system font until one is;
// false when the handle is no DC.
bool SelectedFont(HDC deviceContext, LOGFONTA* font);
// The colour (0x00BBGGRR) of a stock brush; false for anything else and the
// null brush.
bool StockBrushColour(HBRUSH brush, uint32_t* colour);

// The window layer tells GDI of the DCs it gives its windows, so that fonts
// can be selected into them.
void NoteWindowDc(HDC deviceContext);
void ForgetWindowDc(HDC deviceContext);

// ---- gdi.cpp
bool IsMemoryDc(HDC deviceContext);

}  // namespace varngl_platform
