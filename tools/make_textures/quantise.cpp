/*
 * Picks a palette by median cut, then dithers the picture onto it. Every pixel enters the colour
 * list, repeats included, so frequent colours weigh more in the splits and the averages. Boxes are
 * ranges of that one list; a split sorts only its own range, which leaves the other boxes valid.
 * Once splitting stops, each box gives one palette entry.
 */
#include "quantise.h"

#include <algorithm>
#include <array>

namespace textures {
namespace {

using Rgb = std::array<int, 3>;

struct Box {
  size_t begin, end;  // range in the sorted colour list
  int channel = 0;    // widest channel
  int range = 0;      // its extent; 0 when the box cannot be split
};

Box Measure(const std::vector<Rgb>& colours, size_t begin, size_t end) {
  Box box{begin, end};
  for (int c = 0; c < 3; ++c) {
    int low = 255, high = 0;
    for (size_t i = begin; i < end; ++i) {
      low = std::min(low, colours[i][c]);
      high = std::max(high, colours[i][c]);
    }
    // Only a wider extent replaces the current one, so a single-colour range keeps 0 and a tie
    // keeps the earlier channel.
    if (high - low > box.range) {
      box.range = high - low;
      box.channel = c;
    }
  }
  return box;
}

}  // namespace

bmpwrite::Picture Quantise(const bmpwrite::Picture& picture, int count) {
  std::vector<Rgb> colours;
  for (size_t i = 0; i + 2 < picture.rgb.size(); i += 3)
    colours.push_back({picture.rgb[i], picture.rgb[i + 1], picture.rgb[i + 2]});

  std::vector<Box> boxes = {Measure(colours, 0, colours.size())};
  while (static_cast<int>(boxes.size()) < count) {
    // Split the box with the widest extent at the median of that channel.
    auto widest = std::max_element(boxes.begin(), boxes.end(),
                                   [](const Box& a, const Box& b) { return a.range < b.range; });
    // Each box now holds a single colour, so the palette stays smaller than count.
    if (widest->range == 0) break;
    // A copy, because storing the first half overwrites *widest while box.end is still needed for
    // the second.
    const Box box = *widest;
    const int c = box.channel;
    // Ties fall back to the whole colour, so the order does not depend on how std::sort treats
    // equal keys.
    std::sort(colours.begin() + box.begin, colours.begin() + box.end,
              [c](const Rgb& a, const Rgb& b) { return a[c] != b[c] ? a[c] < b[c] : a < b; });
    // Neither half may be empty, as the averages divide by the size. A range above 0 means at
    // least two colours, and the loop below stops at begin + 1.
    size_t middle = box.begin + (box.end - box.begin) / 2;
    // Keep equal values on one side so both halves shrink.
    while (middle > box.begin + 1 && colours[middle - 1][c] == colours[middle][c]) --middle;
    *widest = Measure(colours, box.begin, middle);
    boxes.push_back(Measure(colours, middle, box.end));
  }

  std::vector<Rgb> palette;
  for (const Box& box : boxes) {
    std::array<long, 3> sum{};
    for (size_t i = box.begin; i < box.end; ++i)
      for (int c = 0; c < 3; ++c) sum[c] += colours[i][c];
    const long n = static_cast<long>(box.end - box.begin);
    // Adding n / 2 rounds to nearest: a sum of 7 over 2 pixels gives 4, not 3.
    palette.push_back({static_cast<int>((sum[0] + n / 2) / n), static_cast<int>((sum[1] + n / 2) / n),
                       static_cast<int>((sum[2] + n / 2) / n)});
  }

  // Floyd-Steinberg: each pixel's rounding error goes on to its neighbours,
  // so smooth gradients do not band.
  bmpwrite::Picture out = picture;
  const int w = picture.width, h = picture.height;
  std::vector<std::array<float, 3>> error(static_cast<size_t>(w) * h, {0, 0, 0});
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const size_t i = static_cast<size_t>(y) * w + x;
      std::array<float, 3> want;
      // Clamping also limits the error passed on: 250 plus 20 counts as 255, and the excess is
      // dropped.
      for (int c = 0; c < 3; ++c) want[c] = std::clamp(picture.rgb[3 * i + c] + error[i][c], 0.0f, 255.0f);
      float best = -1;
      const Rgb* chosen = &palette[0];
      for (const Rgb& p : palette) {
        float d = 0;
        for (int c = 0; c < 3; ++c) d += (p[c] - want[c]) * (p[c] - want[c]);
        // A negative best means no entry was tried yet; on equal distance the earlier entry stays.
        if (best < 0 || d < best) best = d, chosen = &p;
      }
      // All four neighbours come later in the scan, so their error is complete when they are
      // reached. The weights add up to 1; shares falling outside the picture are lost.
      const std::pair<int, int> spread[4] = {{1, 0}, {-1, 1}, {0, 1}, {1, 1}};
      const float weight[4] = {7 / 16.0f, 3 / 16.0f, 5 / 16.0f, 1 / 16.0f};
      for (int c = 0; c < 3; ++c) {
        out.rgb[3 * i + c] = static_cast<uint8_t>((*chosen)[c]);
        const float rest = want[c] - (*chosen)[c];
        for (int k = 0; k < 4; ++k) {
          const int nx = x + spread[k].first, ny = y + spread[k].second;
          if (nx >= 0 && nx < w && ny < h) error[static_cast<size_t>(ny) * w + nx][c] += rest * weight[k];
        }
      }
    }
  }
  return out;
}

}  // namespace textures
