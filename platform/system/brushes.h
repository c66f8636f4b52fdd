// Brushes (brushes.cpp): what GDI's DeleteObject hands over, and the colour
// a window's fill takes. Private to platform/.
#pragma once

#include "winapi.h"

namespace varngl_platform {

// The colour of a solid brush, a stock brush, a system colour's brush or a
// class's "COLOR_* + 1"; false for anything else (the null brush too).
bool BrushColour(HBRUSH brush, COLORREF* colour);
// True for a brush that CreateSolidBrush made or GetSysColorBrush gave.
bool IsBrush(HGDIOBJ object);
// Deletes a brush CreateSolidBrush made; the system colours' stay.
BOOL DeleteBrush(HGDIOBJ object);

}  // namespace varngl_platform
