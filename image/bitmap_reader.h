// Reads BMP files into red-green-blue pixel arrays.
#pragma once

#include <cstdint>

#include "winapi.h"

struct RgbImage {
  int32_t width;
  int32_t height;
  unsigned char* pixels;  // rows of R,G,B triples, no gap, bottom row first; malloc'd
};

// The picture in `fileName`, owned by the caller (free pixels, then the
// record), or null after a message has been shown.
RgbImage* ReadBitmapFile(const char* fileName);

// Number of colour-table entries a core (12-byte) or info (40-byte) header
// announces.
WORD CountPaletteEntries(const void* header);
