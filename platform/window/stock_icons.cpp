// The stock icons, each drawn into 32 x 32 pixels from a few shapes: discs,
// strokes, rectangles, a triangle, a shield and a small bitmap glyph. A
// pixel belongs to a shape when its centre is inside; no antialiasing, so
// the edges stay crisp at the size X's window managers show.
#include "stock_icons.h"

#include <cmath>
#include <cstring>

namespace varngl_platform {

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kBlack = 0xFF000000;
constexpr uint32_t kRed = 0xFFD03030;
constexpr uint32_t kBlue = 0xFF2A62C8;
constexpr uint32_t kYellow = 0xFFF8C820;
constexpr uint32_t kGreen = 0xFF40A030;
constexpr uint32_t kDark = 0xFF404040;

// Colours every pixel whose centre `inside` takes.
template <typename Inside>
void Fill(IconPicture* p, uint32_t colour, Inside inside) {
  for (int y = 0; y < p->height; ++y) {
    for (int x = 0; x < p->width; ++x) {
      if (inside(x + 0.5, y + 0.5)) p->pixels[static_cast<size_t>(y) * p->width + x] = colour;
    }
  }
}

void Disc(IconPicture* p, uint32_t colour, double cx, double cy, double radius) {
  Fill(p, colour, [&](double x, double y) { return std::hypot(x - cx, y - cy) <= radius; });
}

// Pixels [left, right) x [top, bottom).
void Box(IconPicture* p, uint32_t colour, int left, int top, int right, int bottom) {
  Fill(p, colour, [&](double x, double y) { return x > left && x < right && y > top && y < bottom; });
}

// A straight stroke from (ax, ay) to (bx, by), `width` across.
void Stroke(IconPicture* p, uint32_t colour, double ax, double ay, double bx, double by, double width) {
  Fill(p, colour, [&](double x, double y) {
    double dx = bx - ax, dy = by - ay;
    double t = ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy);
    t = t < 0 ? 0 : t > 1 ? 1 : t;
    return std::hypot(x - (ax + t * dx), y - (ay + t * dy)) <= width / 2;
  });
}

// A glyph drawn as rows of '#' and '.', each cell scale x scale pixels.
template <size_t Rows>
void Glyph(IconPicture* p, uint32_t colour, const char* const (&rows)[Rows], int left, int top, int scale) {
  Fill(p, colour, [&](double x, double y) {
    if (x < left || y < top) return false;
    size_t column = static_cast<size_t>((x - left) / scale);
    size_t row = static_cast<size_t>((y - top) / scale);
    return row < Rows && column < std::strlen(rows[row]) && rows[row][column] == '#';
  });
}

void Error(IconPicture* p) {
  Disc(p, kRed, 16, 16, 15);
  Stroke(p, kWhite, 10, 10, 22, 22, 3.6);
  Stroke(p, kWhite, 22, 10, 10, 22, 3.6);
}

void Question(IconPicture* p) {
  static const char* const mark[] = {".####.", "##..##", "....##", "...##.", "..##..",
                                     "..##..", "......", "..##..", "..##.."};
  Disc(p, kBlue, 16, 16, 15);
  Glyph(p, kWhite, mark, 10, 7, 2);
}

void Warning(IconPicture* p) {
  // Apex at the top middle, base along the bottom: inside when on the inner
  // side of all three edges.
  Fill(p, kYellow, [](double x, double y) {
    const double apexY = 1.5, baseY = 30, half = 15;
    if (y > baseY || y < apexY) return false;
    return std::fabs(x - 16) <= half * (y - apexY) / (baseY - apexY);
  });
  Box(p, kBlack, 14, 10, 18, 21);
  Box(p, kBlack, 14, 24, 18, 28);
}

void Information(IconPicture* p) {
  Disc(p, kBlue, 16, 16, 15);
  Disc(p, kWhite, 16, 8.5, 2.5);
  Box(p, kWhite, 14, 13, 18, 25);
  Box(p, kWhite, 12, 13, 14, 15);  // the serif
  Box(p, kWhite, 12, 23, 20, 25);  // the foot
}

// Straight sides down to the middle, then curving in to a point at the
// bottom; `margin` pixels inside that outline.
bool InShield(double x, double y, double margin) {
  const double half = 12 - margin, top = 3 + margin, waist = 15, bottom = 30 - margin;
  if (y < top || y > bottom) return false;
  if (y < waist) return std::fabs(x - 16) <= half;
  double down = (y - waist) / (bottom - waist);
  return std::fabs(x - 16) <= half * (1 - down * down);
}

void Shield(IconPicture* p) {
  Fill(p, kDark, [](double x, double y) { return InShield(x, y, 0); });
  // Quartered, blue and yellow.
  Fill(p, kBlue, [](double x, double y) { return InShield(x, y, 1.5) && (x < 16) == (y < 15); });
  Fill(p, kYellow, [](double x, double y) { return InShield(x, y, 1.5) && (x < 16) != (y < 15); });
}

// A window: outline, blue title bar with a close box, white client area.
void Window(IconPicture* p) {
  Box(p, kDark, 2, 4, 30, 28);
  Box(p, kBlue, 3, 5, 29, 10);
  Box(p, kWhite, 25, 6, 28, 9);
  Box(p, kWhite, 3, 10, 29, 27);
}

// The window with four coloured panes in it.
void WindowsLogo(IconPicture* p) {
  Window(p);
  Box(p, kRed, 5, 12, 15, 18);
  Box(p, kGreen, 17, 12, 27, 18);
  Box(p, kBlue, 5, 20, 15, 26);
  Box(p, kYellow, 17, 20, 27, 26);
}

const StockIcon kStockIcons[] = {
    {32512, Window},       // IDI_APPLICATION
    {32513, Error},        // IDI_HAND, IDI_ERROR
    {32514, Question},     // IDI_QUESTION
    {32515, Warning},      // IDI_EXCLAMATION, IDI_WARNING
    {32516, Information},  // IDI_ASTERISK, IDI_INFORMATION
    {32517, WindowsLogo},  // IDI_WINLOGO
    {32518, Shield},       // IDI_SHIELD
};

}  // namespace

const StockIcon* FindStockIcon(uintptr_t id) {
  for (const StockIcon& icon : kStockIcons) {
    if (icon.id == id) return &icon;
  }
  return nullptr;
}

const StockIcon* StockIconOfHandle(const void* handle) {
  for (const StockIcon& icon : kStockIcons) {
    if (&icon == handle) return &icon;
  }
  return nullptr;
}

IconPicture DrawStockIcon(const StockIcon& icon) {
  IconPicture picture;
  picture.width = picture.height = kStockIconSize;
  picture.pixels.assign(static_cast<size_t>(kStockIconSize) * kStockIconSize, 0);
  icon.draw(&picture);
  return picture;
}

}  // namespace varngl_platform
