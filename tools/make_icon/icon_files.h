// The icon's file formats: PNG for the desktop's icon theme, ICO for the
// Windows resource. Plain C++, no library: the PNG's pixels go into deflate's
// stored blocks, which the package and the zip compress anyway.
#pragma once

#include <cstdint>
#include <vector>

#include "icon_art.h"

namespace icon {

// An 8-bit RGBA PNG file.
std::vector<uint8_t> EncodePng(const Image& image);

// An ICO file holding each image (sizes 1 to 256) as a 32-bit DIB with its
// transparency mask, in the order given.
std::vector<uint8_t> EncodeIco(const std::vector<Image>& images);

}  // namespace icon
