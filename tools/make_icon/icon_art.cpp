#include "icon_art.h"

#include <algorithm>
#include <cmath>

namespace icon {
namespace {

struct Vec {
  float x, y;
};
Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y}; }
float Cross(Vec a, Vec b) { return a.x * b.y - a.y * b.x; }
float Length(Vec a) { return std::sqrt(a.x * a.x + a.y * a.y); }

struct Colour {
  float r, g, b;  // 0..255
};
Colour Mix(Colour a, Colour b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// One visible face: the parallelogram centre + s * u + t * v for s, t in
// [0, 1]. Every face starts at the cube's near corner (the icon's centre), so
// its sides s = 0 and t = 0 are the edges it shares with the other faces.
struct Face {
  Vec u, v;
  Colour (*paint)(float s, float t);  // the face's picture, lit
};

const Colour kEdge = {30, 34, 48};

Colour Sky(float s, float t) {
  const Colour sky = Mix(Colour{150, 200, 248}, Colour{70, 132, 222}, 0.5f * (s + t));
  // One cloud towards the far corner.
  const float ds = (s - 0.62f) / 0.30f, dt = (t - 0.58f) / 0.22f;
  const float cloud = std::clamp(1.6f - 1.6f * (ds * ds + dt * dt), 0.0f, 1.0f);
  return Mix(sky, Colour{252, 252, 255}, cloud);
}
// The light is above and to the left: the grass face is lit, the dirt face
// turned away, and both darken towards the bottom.
Colour Grass(float, float t) { return Mix(Colour{110, 196, 72}, Colour{62, 142, 44}, t); }
Colour Dirt(float, float t) { return Mix(Colour{150, 104, 64}, Colour{104, 70, 42}, t); }

struct Sample {
  bool inside = false;
  Colour colour = {0, 0, 0};
};

// The colour at point p of the unit square, if the cube covers it; edgeWidth
// is the outline's width in the same unit.
Sample Shade(const Face faces[3], Vec p, float edgeWidth) {
  const Vec centre = {0.5f, 0.5f};
  for (int f = 0; f < 3; ++f) {
    const Face& face = faces[f];
    const float area = Cross(face.u, face.v);
    const Vec d = p - centre;
    const float s = Cross(d, face.v) / area, t = Cross(face.u, d) / area;
    if (s < 0 || s > 1 || t < 0 || t > 1) continue;
    // Distances to the sides along v (s = 0, 1) and along u (t = 0, 1).
    const float acrossU = std::fabs(area) / Length(face.v), acrossV = std::fabs(area) / Length(face.u);
    // Shared edges are half as wide on each face, so that they match the outline.
    const bool onEdge = s * acrossU < edgeWidth / 2 || t * acrossV < edgeWidth / 2 ||
                        (1 - s) * acrossU < edgeWidth || (1 - t) * acrossV < edgeWidth;
    return {true, onEdge ? kEdge : face.paint(s, t)};
  }
  return {};
}

}  // namespace

Image DrawIcon(int size) {
  // Isometric view: the near corner at the centre, the three far corners on
  // a circle of `radius` around it, 120 degrees apart.
  const float radius = 0.47f;
  const float c = std::cos(3.14159265f / 6) * radius;
  const Vec down = {0, radius}, upLeft = {-c, -radius / 2}, upRight = {c, -radius / 2};
  const Face faces[3] = {
      {upLeft, upRight, Sky},  // top
      {upLeft, down, Grass},   // left
      {upRight, down, Dirt},   // right
  };
  // An outline of at least one pixel, thicker on the large sizes.
  const float edgeWidth = std::max(1.0f, size / 24.0f) / size;

  // Each pixel averages an n x n grid of samples.
  const int n = 6;
  Image image;
  image.size = size;
  image.rgba.resize(static_cast<size_t>(size) * size * 4);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      float r = 0, g = 0, b = 0;
      int covered = 0;
      for (int j = 0; j < n; ++j) {
        for (int i = 0; i < n; ++i) {
          const Vec p = {(x + (i + 0.5f) / n) / size, (y + (j + 0.5f) / n) / size};
          const Sample sample = Shade(faces, p, edgeWidth);
          if (!sample.inside) continue;
          r += sample.colour.r;
          g += sample.colour.g;
          b += sample.colour.b;
          ++covered;
        }
      }
      uint8_t* out = &image.rgba[(static_cast<size_t>(y) * size + x) * 4];
      if (covered > 0) {
        out[0] = static_cast<uint8_t>(std::lround(r / covered));
        out[1] = static_cast<uint8_t>(std::lround(g / covered));
        out[2] = static_cast<uint8_t>(std::lround(b / covered));
      }
      out[3] = static_cast<uint8_t>(std::lround(255.0f * covered / (n * n)));
    }
  }
  return image;
}

}  // namespace icon
