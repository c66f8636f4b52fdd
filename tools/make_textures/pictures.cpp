#include "pictures.h"

#include <algorithm>
#include <cmath>

#include "paint.h"

namespace textures {
namespace {

constexpr float kPi = 3.14159265f;

// Calls paint(x, y) for every pixel and stores its colour.
template <typename Paint>
Canvas Fill(Paint paint) {
  Canvas canvas;
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) canvas.At(x, y) = paint(static_cast<float>(x), static_cast<float>(y));
  return canvas;
}

}  // namespace

bmpwrite::Picture PaintClouds() {
  const Colour skyLow = {128, 182, 238}, skyHigh = {48, 110, 205};
  return ToPicture(Fill([&](float x, float y) {
    const Colour sky = Mix(skyLow, skyHigh, y / kSize);
    const float density = TiledNoise(x, y, 4, 6, 0.55f, 1);
    const float cover = Smoothstep(-0.05f, 0.55f, density);
    // Thicker cloud is a little darker underneath, thin edges stay bright.
    const float shade = 0.86f + 0.14f * Smoothstep(-0.4f, 0.6f, TiledNoise(x + 9, y + 17, 8, 4, 0.5f, 2));
    const Colour cloud = Scale(Colour{250, 251, 255}, shade);
    return Mix(sky, cloud, cover);
  }));
}

bmpwrite::Picture PaintConcrete() {
  return ToPicture(Fill([](float x, float y) {
    float v = 146 + 14 * TiledNoise(x, y, 4, 3, 0.5f, 3) + 7 * TiledNoise(x, y, 32, 2, 0.5f, 4);
    const int ix = static_cast<int>(x), iy = static_cast<int>(y);
    v += 22 * (Hash(ix, iy, 1) - 0.5f);                                   // fine grain
    if (Hash(ix / 2, iy / 2, 2) > 0.985f) v += 28;                        // pale aggregate
    if (Hash(ix, iy, 3) < 0.012f) v -= 55 * Hash(ix, iy, 4);              // pits
    return Colour{v, v, v};
  }));
}

bmpwrite::Picture PaintDirt() {
  Canvas canvas = Fill([](float x, float y) {
    const Colour dry = {138, 100, 66}, damp = {84, 58, 38};
    Colour c = Mix(damp, dry, Smoothstep(-0.5f, 0.6f, TiledNoise(x, y, 4, 5, 0.55f, 5)));
    // Crumbs and clods: fine noise that darkens more than it lightens.
    const float clods = TiledNoise(x, y, 64, 2, 0.5f, 12);
    const int ix = static_cast<int>(x), iy = static_cast<int>(y);
    return Scale(c, 0.9f + 0.22f * clods + 0.22f * (Hash(ix, iy, 5) - 0.5f));
  });
  Random random{55};
  for (int i = 0; i < 420; ++i) {
    // Pebbles: mostly grit, a few stones, each of two overlapping blobs.
    const float cx = random.Range(0, kSize), cy = random.Range(0, kSize);
    const float r = 0.6f + 2.6f * std::pow(random.Next(), 3.0f);
    const Colour stone = Mix(Colour{104, 84, 64}, Colour{156, 136, 112}, random.Next());
    const float ox = random.Range(-0.6f, 0.6f) * r, oy = random.Range(-0.6f, 0.6f) * r;
    Splat(canvas, cx + 0.7f, cy - 0.7f, r, Colour{46, 30, 20}, 0.45f);  // shadow below right
    Splat(canvas, cx, cy, r, stone, 1.0f);
    Splat(canvas, cx + ox, cy + oy, r * 0.75f, stone, 1.0f);
    Splat(canvas, cx - r * 0.3f, cy + r * 0.3f, r * 0.35f, Scale(stone, 1.2f), 0.6f);  // lit from above left
  }
  return ToPicture(canvas);
}

bmpwrite::Picture PaintGrass() {
  Canvas canvas = Fill([](float x, float y) {
    const float v = TiledNoise(x, y, 8, 3, 0.5f, 6);
    return Mix(Colour{28, 52, 18}, Colour{46, 78, 24}, Smoothstep(-0.6f, 0.6f, v));
  });
  Random random{77};
  for (int i = 0; i < 2600; ++i) {
    // A blade grows from its root, leaning and curving, thinning to its tip.
    const float rootX = random.Range(0, kSize), rootY = random.Range(0, kSize);
    const float length = random.Range(14, 34), lean = random.Range(-0.5f, 0.5f), bend = random.Range(-0.6f, 0.6f);
    const float width = random.Range(0.9f, 1.7f);
    const Colour root = Mix(Colour{34, 78, 22}, Colour{56, 104, 30}, random.Next());
    const Colour tip = Mix(Colour{104, 168, 56}, Colour{150, 196, 82}, random.Next());
    const int steps = static_cast<int>(length * 2);
    for (int s = 0; s <= steps; ++s) {
      const float t = static_cast<float>(s) / steps;
      const float angle = kPi / 2 + lean + bend * t;
      const float px = rootX + std::cos(angle) * length * t, py = rootY + std::sin(angle) * length * t;
      Splat(canvas, px, py, width * (1 - 0.8f * t) * 0.5f, Mix(root, tip, t), 0.9f);
    }
  }
  return ToPicture(canvas);
}

bmpwrite::Picture PaintRoad() {
  return ToPicture(Fill([](float x, float y) {
    const int ix = static_cast<int>(x), iy = static_cast<int>(y);
    float v = 54 + 6 * TiledNoise(x, y, 4, 4, 0.5f, 7) + 16 * (Hash(ix, iy, 7) - 0.5f);
    if (Hash(ix, iy, 8) > 0.96f) v += 30 * Hash(ix, iy, 9);  // stones in the tar
    const Colour asphalt = {v, v, v * 1.04f};
    // Two dashes down the middle, worn at the edges.
    const float across = std::fabs(x - 127.5f), along = std::fmod(y + 16, 128.0f);
    const float wear = 0.15f * TiledNoise(x, y, 32, 2, 0.5f, 8) + 0.2f * Hash(ix, iy, 10);
    const float paint = along < 96 && across < 5.5f ? 1.0f - wear : 0.0f;
    return Mix(asphalt, Colour{226, 222, 204}, std::clamp(paint, 0.0f, 1.0f));
  }));
}

bmpwrite::Picture PaintWater() {
  return ToPicture(Fill([](float x, float y) {
    const Colour deep = {12, 56, 120}, shallow = {36, 104, 168}, crest = {176, 218, 242};
    Colour c = Mix(deep, shallow, Smoothstep(-0.6f, 0.6f, TiledNoise(x, y, 4, 4, 0.5f, 9)));
    // Two sets of wave fronts, bent by noise so they wander like ripples; a
    // crest is where a front peaks, brightest where both do.
    float light = 0;
    const float warp = 1.6f * TiledNoise(x, y, 4, 3, 0.5f, 10);
    const float fronts[2][3] = {{3, 9, 0}, {-5, 7, 1.3f}};  // cycles across x, across y, offset
    for (const auto& f : fronts) {
      const float phase = 2 * kPi * (f[0] * x + f[1] * y) / kSize + f[2] + warp * 2.5f;
      light += std::pow(0.5f + 0.5f * std::sin(phase), 8.0f);
    }
    const float glints = Smoothstep(-0.2f, 0.5f, TiledNoise(x, y, 8, 3, 0.5f, 11));
    return Mix(c, crest, std::min(1.0f, 0.5f * light * (0.35f + 0.65f * glints)));
  }));
}

}  // namespace textures
