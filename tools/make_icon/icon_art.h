// The program's icon, drawn in code at any size: the cube seen from a
// corner, its three faces in the colours of the sky, grass and dirt pictures.
#pragma once

#include <cstdint>
#include <vector>

namespace icon {

// A square RGBA picture, top row first, 4 bytes a pixel, alpha not
// premultiplied (as PNG stores it).
struct Image {
  int size = 0;  // width and height in pixels
  std::vector<uint8_t> rgba;
};

Image DrawIcon(int size);

}  // namespace icon
