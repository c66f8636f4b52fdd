// What each stock icon shows at a few telling points, as colours a person
// would name, for the tests that look at the drawn pictures and at the
// icons X has for the program's windows.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace icon_looks {

enum class Colour { Clear, White, Black, Grey, Red, Blue, Yellow, Green, Other };

inline const char* Name(Colour c) {
  static const char* const names[] = {"clear", "white", "black", "grey", "red", "blue", "yellow", "green", "other"};
  return names[static_cast<int>(c)];
}

// An 0xAARRGGBB pixel, named.
inline Colour Classify(uint32_t argb) {
  int a = argb >> 24, r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
  int high = std::max(r, std::max(g, b)), low = std::min(r, std::min(g, b));
  if (a < 128) return Colour::Clear;
  if (low > 200) return Colour::White;
  if (high < 40) return Colour::Black;
  if (high - low < 40) return Colour::Grey;
  if (r > 150 && g > 150 && b < 100) return Colour::Yellow;
  if (r > 150 && g < 100 && b < 100) return Colour::Red;
  if (b > 150 && r < 100) return Colour::Blue;
  if (g > 120 && r < 100 && b < 100) return Colour::Green;
  return Colour::Other;
}

struct Point {
  int x, y;
  Colour colour;
};

struct Look {
  uint16_t id;        // IDI_*
  const char* what;
  std::vector<Point> points;
};

// Every stock icon is 32 x 32 with clear corners.
inline const std::vector<Look>& StockLooks() {
  using C = Colour;
  static const std::vector<Look> looks = {
      {32512, "application: a window, blue title bar, white inside, grey frame",
       {{16, 7, C::Blue}, {16, 18, C::White}, {2, 16, C::Grey}, {16, 30, C::Clear}}},
      {32513, "error: a red disc crossed in white",
       {{16, 16, C::White}, {10, 10, C::White}, {21, 10, C::White}, {16, 4, C::Red}, {4, 16, C::Red}}},
      {32514, "question: a white question mark on a blue disc",
       {{14, 7, C::White}, {16, 16, C::White}, {16, 20, C::Blue}, {16, 23, C::White}, {4, 16, C::Blue}}},
      {32515, "warning: a black exclamation mark on a yellow triangle",
       {{16, 15, C::Black}, {16, 22, C::Yellow}, {16, 25, C::Black}, {6, 26, C::Yellow}, {2, 10, C::Clear},
        {16, 31, C::Clear}}},
      {32516, "information: a white i on a blue disc",
       {{16, 8, C::White}, {16, 11, C::Blue}, {16, 19, C::White}, {6, 16, C::Blue}}},
      {32517, "logo: the window with red, green, blue and yellow panes",
       {{16, 7, C::Blue}, {8, 14, C::Red}, {22, 14, C::Green}, {8, 22, C::Blue}, {22, 22, C::Yellow},
        {2, 16, C::Grey}}},
      {32518, "shield: quartered blue and yellow, pointed at the bottom",
       {{9, 8, C::Blue}, {22, 8, C::Yellow}, {9, 19, C::Yellow}, {22, 19, C::Blue}, {1, 8, C::Clear},
        {16, 31, C::Clear}, {5, 28, C::Clear}}},
  };
  return looks;
}

// Where a 32 x 32 picture (top row first) differs from the look: "" when it
// matches.
inline std::string Mismatches(const Look& look, int width, int height, const std::vector<uint32_t>& pixels) {
  if (width != 32 || height != 32 || pixels.size() != 32u * 32u) {
    return std::to_string(width) + "x" + std::to_string(height) + " with " + std::to_string(pixels.size()) +
           " pixels";
  }
  std::vector<Point> points = look.points;
  for (int corner : {0, 31}) {
    points.push_back({corner, 0, Colour::Clear});
    points.push_back({corner, 31, Colour::Clear});
  }
  std::string found;
  for (const Point& p : points) {
    Colour seen = Classify(pixels[static_cast<size_t>(p.y) * 32 + p.x]);
    if (seen != p.colour) {
      found += " (" + std::to_string(p.x) + "," + std::to_string(p.y) + ") " + Name(seen) + " not " +
               Name(p.colour);
    }
  }
  return found;
}

}  // namespace icon_looks
