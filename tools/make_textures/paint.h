// Small painting helpers for the procedural pictures: a float canvas,
// tileable noise and a few blending functions.
#pragma once

#include <cstdint>
#include <vector>

#include "bmp_writer.h"

namespace textures {

constexpr int kSize = 256;  // every picture is kSize x kSize

struct Colour {
  float r, g, b;  // 0..255
};

// Rows of colours, y = 0 at the bottom (as the files store them).
struct Canvas {
  std::vector<Colour> pixels = std::vector<Colour>(kSize * kSize, Colour{0, 0, 0});
  Colour& At(int x, int y);  // wraps around both edges
};

// Fractal noise that tiles over the picture: `cells` noise cells across it at
// the first octave (a power of two), each further octave twice as fine.
// Roughly -1..1.
float TiledNoise(float x, float y, int cells, int octaves, float gain = 0.5f, int seed = 0);

// A fixed pseudo-random value in [0, 1) for (x, y, salt).
float Hash(int x, int y, uint32_t salt);

// A small deterministic generator for scattering shapes.
struct Random {
  uint64_t state;
  float Next();                       // [0, 1)
  float Range(float low, float high);
};

float Smoothstep(float edge0, float edge1, float v);
Colour Mix(Colour a, Colour b, float t);
Colour Scale(Colour c, float k);

// Blends a soft round spot of `radius` pixels into the canvas (wrapping).
void Splat(Canvas& canvas, float cx, float cy, float radius, Colour colour, float opacity);

bmpwrite::Picture ToPicture(const Canvas& canvas);

}  // namespace textures
