#include "quantise.h"

#include <algorithm>
#include <array>
#include <map>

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
    if (widest->range == 0) break;
    const Box box = *widest;
    const int c = box.channel;
    std::sort(colours.begin() + box.begin, colours.begin() + box.end,
              [c](const Rgb& a, const Rgb& b) { return a[c] != b[c] ? a[c] < b[c] : a < b; });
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
    palette.push_back({static_cast<int>((sum[0] + n / 2) / n), static_cast<int>((sum[1] + n / 2) / n),
                       static_cast<int>((sum[2] + n / 2) / n)});
  }

  bmpwrite::Picture out = picture;
  std::map<Rgb, Rgb> nearest;
  for (size_t i = 0; i + 2 < out.rgb.size(); i += 3) {
    const Rgb colour = {out.rgb[i], out.rgb[i + 1], out.rgb[i + 2]};
    auto it = nearest.find(colour);
    if (it == nearest.end()) {
      long best = -1;
      Rgb chosen{};
      for (const Rgb& p : palette) {
        const long d = (p[0] - colour[0]) * (p[0] - colour[0]) + (p[1] - colour[1]) * (p[1] - colour[1]) +
                       (p[2] - colour[2]) * (p[2] - colour[2]);
        if (best < 0 || d < best) best = d, chosen = p;
      }
      it = nearest.emplace(colour, chosen).first;
    }
    for (int c = 0; c < 3; ++c) out.rgb[i + c] = static_cast<uint8_t>(it->second[c]);
  }
  return out;
}

}  // namespace textures
