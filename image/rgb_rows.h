// The last step of reading a bitmap: 24-bit DIB rows (blue, green, red,
// rounded up to 4 bytes) into tightly packed red-green-blue rows.
#pragma once

#include <cstdint>

// Copies `rows` rows of `width` pixels, in the section's row order.
void CopySectionToRgb(const uint8_t* section, int width, int rows, uint8_t* rgb);
