// Reduces a picture to a few colours for the palette encodings.
#pragma once

#include "bmp_writer.h"

namespace textures {

// The picture with at most `colours` distinct colours: a median-cut palette,
// then error-diffusion dithering onto it. Deterministic.
bmpwrite::Picture Quantise(const bmpwrite::Picture& picture, int colours);

}  // namespace textures
