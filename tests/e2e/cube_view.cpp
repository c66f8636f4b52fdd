#include "cube_view.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "peer.h"
#include "test_tree.h"

namespace view {
namespace {

const char* const kFiles[6] = {"clouds.bmp", "concrete.bmp", "dirt.bmp", "grass.bmp", "road.bmp", "water.bmp"};

// The front face of the unturned cube spans 2 units at 7 units' distance under
// a 45-degree field of view: 165.6 pixels on a 480-pixel-high view, centred.
constexpr double kFaceHalf = 82.8;
constexpr int kSampleHalf = 50;  // the square sampled, well inside the face

}  // namespace

std::string BuiltData() {
  return tree::BinaryDir() + "/Data";
}

PictureSet LoadShippedPictures() {
  PictureSet set;
  set.loaded = true;
  for (int slot = 0; slot < 6; ++slot) {
    xs::Picture p;
    const std::string command = "convert " + peer::Quote("BMP:" + BuiltData() + "/" + kFiles[slot]) + " -depth 8 ppm:-";
    const peer::Result decoded = peer::Run(command);
    if (!decoded.Ok() || !xs::ParsePpm(decoded.out, &p)) {
      set.loaded = false;
      set.error += (decoded.Ok() ? "`" + command + "` wrote no PPM picture" : peer::Describe(command, decoded)) + "\n";
      continue;
    }
    // The texels under the sampled square: the same share of the picture.
    const double share = kSampleHalf / kFaceHalf / 2;
    const int x0 = static_cast<int>(std::lround(p.width * (0.5 - share)));
    const int x1 = static_cast<int>(std::lround(p.width * (0.5 + share)));
    const int y0 = static_cast<int>(std::lround(p.height * (0.5 - share)));
    const int y1 = static_cast<int>(std::lround(p.height * (0.5 + share)));
    Colour sum = {0, 0, 0};
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x)
        for (int c = 0; c < 3; ++c) sum[c] += p.At(x, y)[c];
    const double n = static_cast<double>(x1 - x0) * (y1 - y0);
    set.mean[slot] = {sum[0] / n, sum[1] / n, sum[2] / n};
  }
  return set;
}

Colour FaceColour(const xs::Picture& screen, const xs::Geometry& client) {
  Colour sum = {0, 0, 0};
  const int cx = client.x + client.width / 2, cy = client.y + client.height / 2;
  for (int y = cy - kSampleHalf; y < cy + kSampleHalf; ++y)
    for (int x = cx - kSampleHalf; x < cx + kSampleHalf; ++x)
      for (int c = 0; c < 3; ++c) sum[c] += screen.At(x, y)[c];
  const double n = 4.0 * kSampleHalf * kSampleHalf;
  return {sum[0] / n, sum[1] / n, sum[2] / n};
}

Bands FaceBands(const xs::Picture& screen, const xs::Geometry& client) {
  const int cx = client.x + client.width / 2, cy = client.y + client.height / 2;
  constexpr int kBand = 20;  // rows in each band
  auto band = [&](int top) {
    double sum = 0;
    for (int y = top; y < top + kBand; ++y)
      for (int x = cx - kSampleHalf; x < cx + kSampleHalf; ++x) sum += screen.At(x, y)[0] + screen.At(x, y)[1] + screen.At(x, y)[2];
    return sum / (2.0 * kSampleHalf * kBand);
  };
  return {band(cy - kSampleHalf), band(cy + kSampleHalf - kBand)};
}

double LightShare(const Colour& face, const Colour& picture) {
  return (face[0] + face[1] + face[2]) / (picture[0] + picture[1] + picture[2]);
}

int NearestSlot(const PictureSet& set, const Colour& face, double share) {
  int best = -1;
  double bestDistance = 0;
  for (int slot = 0; slot < 6; ++slot) {
    double d = 0;
    for (int c = 0; c < 3; ++c) d += std::pow(face[c] - share * set.mean[slot][c], 2);
    if (best < 0 || d < bestDistance) best = slot, bestDistance = d;
  }
  return best;
}

Colour Chroma(const Colour& c) {
  const double sum = c[0] + c[1] + c[2];
  if (sum <= 0) return {0, 0, 0};
  return {c[0] / sum, c[1] / sum, c[2] / sum};
}

bool SavePng(const xs::Picture& screen, const xs::Geometry& area, const std::string& path, std::string* error) {
  std::string ppm = "P6\n" + std::to_string(area.width) + " " + std::to_string(area.height) + "\n255\n";
  for (int y = area.y; y < area.y + area.height; ++y)
    ppm.append(reinterpret_cast<const char*>(screen.At(area.x, y)), 3 * static_cast<size_t>(area.width));
  const std::string command = "convert ppm:- " + peer::Quote("PNG24:" + path);
  const peer::Result saved = peer::Run(command, ppm);
  if (!saved.Ok() && error != nullptr) *error = peer::Describe(command, saved);
  return saved.Ok();
}

bool IsLitGrey(const Colour& face) {
  return face[0] > 60 && std::abs(face[1] - face[0]) <= 4 && std::abs(face[2] - face[0]) <= 4;
}

}  // namespace view
