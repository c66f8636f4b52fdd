/*
 * Supplies the arithmetic that the painted pictures share: a wrapping canvas, noise whose edges
 * meet, repeatable random values and blending. Colours are floats on a 0..255 scale and may leave
 * it while painting; ToPicture rounds and clamps them to bytes at the end. Random carries its
 * state from call to call, so adding or reordering draws changes the shapes that follow.
 */
#include "paint.h"

#include <algorithm>
#include <cmath>

#define STB_PERLIN_IMPLEMENTATION
#include <stb/stb_perlin.h>

namespace textures {

Colour& Canvas::At(int x, int y) {
  // C++ keeps the sign in %, so kSize is added before the second one: -3 becomes 253, and 256
  // becomes 0.
  x = ((x % kSize) + kSize) % kSize;
  y = ((y % kSize) + kSize) % kSize;
  return pixels[static_cast<size_t>(y) * kSize + x];
}

float TiledNoise(float x, float y, int cells, int octaves, float gain, int seed) {
  float sum = 0, amplitude = 1, norm = 0;
  // stb wraps at powers of two up to 256, so cells must start as one: 64 with three octaves sums
  // 64, 128 and 256. norm counts just the octaves added.
  for (int i = 0; i < octaves && cells <= 256; ++i, cells *= 2) {
    // The noise repeats every `cells` units, so scaling the picture onto
    // exactly that many units makes its edges meet.
    const float k = static_cast<float>(cells) / kSize;
    sum += amplitude * stb_perlin_noise3_seed(x * k, y * k, 0.5f + 3.7f * i, cells, cells, 0, seed + i);
    norm += amplitude;
    amplitude *= gain;
  }
  return sum / norm * 1.6f;  // perlin rarely leaves +-0.6; stretch towards +-1
}

float Hash(int x, int y, uint32_t salt) {
  uint32_t h = static_cast<uint32_t>(x) * 0x8DA6B343u ^ static_cast<uint32_t>(y) * 0xD8163841u ^ salt * 0xCB1AB31Fu;
  h ^= h >> 16;
  h *= 0x7FEB352Du;
  h ^= h >> 15;
  h *= 0x846CA68Bu;
  h ^= h >> 16;
  // The top 24 bits fit a float exactly, so the largest result, 16777215 / 16777216, stays below
  // 1.
  return static_cast<float>(h >> 8) / 16777216.0f;
}

float Random::Next() {
  // splitmix64
  uint64_t z = (state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  return static_cast<float>(z >> 40) / 16777216.0f;
}

float Random::Range(float low, float high) { return low + (high - low) * Next(); }

float Smoothstep(float edge0, float edge1, float v) {
  const float t = std::clamp((v - edge0) / (edge1 - edge0), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

Colour Mix(Colour a, Colour b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Colour Scale(Colour c, float k) { return {c.r * k, c.g * k, c.b * k}; }

void Splat(Canvas& canvas, float cx, float cy, float radius, Colour colour, float opacity) {
  const int reach = static_cast<int>(std::ceil(radius + 1));
  for (int y = static_cast<int>(cy) - reach; y <= static_cast<int>(cy) + reach; ++y) {
    for (int x = static_cast<int>(cx) - reach; x <= static_cast<int>(cx) + reach; ++x) {
      const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
      // With radius 2, cover is full up to 1.5 pixels from the centre and gone at 2.5.
      const float cover = std::clamp(radius + 0.5f - d, 0.0f, 1.0f) * opacity;  // one pixel of soft edge
      if (cover > 0) canvas.At(x, y) = Mix(canvas.At(x, y), colour, cover);
    }
  }
}

bmpwrite::Picture ToPicture(const Canvas& canvas) {
  bmpwrite::Picture p;
  p.width = kSize;
  p.height = kSize;
  p.rgb.reserve(3 * canvas.pixels.size());
  // Clamped before the cast, which would turn 260 into 4.
  auto byte = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 255.0f))); };
  for (const Colour& c : canvas.pixels) p.rgb.insert(p.rgb.end(), {byte(c.r), byte(c.g), byte(c.b)});
  return p;
}

}  // namespace textures
