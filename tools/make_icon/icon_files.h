// The icon's file formats: PNG for the desktop's icon theme, ICO for the
// Windows resource. Plain C++, no library (deflate.cpp compresses).
#pragma once

#include <cstdint>
#include <vector>

#include "icon_art.h"

namespace icon {

// An 8-bit RGBA PNG file.
std::vector<uint8_t> EncodePng(const Image& image);

// An ICO file holding each image in the order given: up to 255 pixels as a
// 32-bit DIB with its transparency mask, 256 as a PNG file (as Windows
// Vista and later take the large size, which a DIB would hold uncompressed).
std::vector<uint8_t> EncodeIco(const std::vector<Image>& images);

}  // namespace icon
