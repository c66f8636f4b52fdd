// The six cube pictures, painted procedurally (kSize x kSize, bottom row first).
#pragma once

#include "bmp_writer.h"

namespace textures {

bmpwrite::Picture PaintClouds();    // soft white clouds on a blue sky
bmpwrite::Picture PaintConcrete();  // grey speckled concrete
bmpwrite::Picture PaintDirt();      // brown earth with pebbles
bmpwrite::Picture PaintGrass();     // green grass blades
bmpwrite::Picture PaintRoad();      // dark asphalt with a dashed lane marking
bmpwrite::Picture PaintWater();     // blue water with ripples

}  // namespace textures
