// Placeholder until the reader lands.
#include "bitmap_reader.h"

RgbImage* ReadBitmapFile(const char*) { return nullptr; }
WORD CountPaletteEntries(const void*) { return 0; }
