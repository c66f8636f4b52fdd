// The six cube pictures, loaded into the current GL context.
#pragma once

#include "bitmap_reader.h"

// True when at least one of the six files was loaded.
bool LoadTextureSet();
// The picture in `fileName`, or null (silently when the file does not exist).
RgbImage* LoadTextureImage(const char* fileName);
