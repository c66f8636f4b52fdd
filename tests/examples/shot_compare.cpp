// Compares two screenshots of one example, region by region: the Linux
// build's (our layer) and the Windows build's under Wine.
//   shot_compare LINUX.png WINE.png [--cells CxR] [--text Y0-Y1:RRGGBB]...
// Prints one line per region, "ok   ..." or "FAIL ...", with its figures;
// exits 1 when a region fails, 2 on bad arguments or unreadable pictures.
//
// The scene (every row outside the text bands, in C x R cells) is drawn by
// the same GL calls into the same Mesa on both sides (Wine's opengl32 hands
// them to the system's libGL), so it must match to the pixel: a pixel
// differs when a channel does by more than kChannelSlack, and a cell may
// have kSceneShare of them (the odd pixel of a line's end where the two
// windows' visuals round apart: a handful a cell in our runs; a picture a
// pixel out of place differs in hundreds).
//
// Each text band (the rows of one line of text, and the colour the text is
// drawn in) is compared as text. The glyphs come from the same font files
// on both sides (the Windows faces a program names are Liberation's metric
// twins in our layer, and the Wine prefix is given the same twins, as
// Windows has the faces themselves) through the same FreeType, and our layer
// places them by GDI's rules, so they must come out the same. What differs
// is the spacing: Wine's wglUseFontBitmaps gives the space no advance, where
// Windows and our layer give it the space's width. So in each band the ink
// (the pixels of the text's colour) must begin in the same row and column
// and end in the same row (the line stands where it should), the amount of
// ink must agree within kInkRatio, and with every column that holds no ink
// taken out, which leaves the glyphs side by side whatever the spacing, the
// two bitmaps may differ in kGlyphPixels pixels at most (a rounding at an
// edge; one character for another differs in a dozen or more).
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

const int kChannelSlack = 2;        // of 255
const double kSceneShare = 0.001;   // of a cell's pixels
const int kInkSlack = 24;           // of 255, for each channel of the text's colour
const double kInkRatio = 1.02;      // larger ink count over smaller
const long kGlyphPixels = 3;        // of the two bitmaps, side by side

struct Picture {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
  const unsigned char* At(int x, int y) const { return &rgb[(static_cast<size_t>(y) * width + x) * 3]; }
};

bool Load(const char* path, Picture* picture) {
  int channels = 0;
  unsigned char* data = stbi_load(path, &picture->width, &picture->height, &channels, 3);
  if (data == nullptr) return false;
  picture->rgb.assign(data, data + static_cast<size_t>(picture->width) * picture->height * 3);
  stbi_image_free(data);
  return true;
}

struct Band {
  int top, bottom;       // rows, inclusive
  unsigned char ink[3];  // the text's colour
};

int failures = 0;
void Report(bool ok, const std::string& text) {
  std::printf("%s %s\n", ok ? "ok  " : "FAIL", text.c_str());
  if (!ok) ++failures;
}

std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Format(const char* format, ...) {
  char text[512];
  va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(text, sizeof text, format, arguments);
  va_end(arguments);
  return text;
}

void CompareScene(const Picture& a, const Picture& b, const std::vector<Band>& bands, int columns, int rows) {
  std::vector<bool> textRow(a.height, false);
  for (const Band& band : bands) {
    for (int y = std::max(band.top, 0); y <= std::min(band.bottom, a.height - 1); ++y) textRow[y] = true;
  }
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < columns; ++column) {
      int x0 = a.width * column / columns, x1 = a.width * (column + 1) / columns;
      int y0 = a.height * row / rows, y1 = a.height * (row + 1) / rows;
      long pixels = 0, differing = 0;
      int largest = 0;
      for (int y = y0; y < y1; ++y) {
        if (textRow[y]) continue;
        for (int x = x0; x < x1; ++x) {
          int most = 0;
          for (int c = 0; c < 3; ++c) most = std::max(most, std::abs(a.At(x, y)[c] - b.At(x, y)[c]));
          largest = std::max(largest, most);
          ++pixels;
          if (most > kChannelSlack) ++differing;
        }
      }
      if (pixels == 0) continue;
      double share = static_cast<double>(differing) / pixels;
      Report(share <= kSceneShare,
             Format("scene %d,%d (x %d-%d, y %d-%d): %ld of %ld pixels differ (%.2f%%, at most %.1f%%), "
                    "largest channel difference %d",
                    column, row, x0, x1 - 1, y0, y1 - 1, differing, pixels, 100 * share, 100 * kSceneShare, largest));
    }
  }
}

// One band of one picture: where its ink lies, and the ink with the empty
// columns taken out (column by column, top row first).
struct Ink {
  int top = -1, bottom = -1, left = -1;
  long count = 0;
  std::vector<std::vector<bool>> columns;
};

Ink ReadInk(const Picture& picture, const Band& band) {
  Ink ink;
  for (int x = 0; x < picture.width; ++x) {
    std::vector<bool> column;
    bool any = false;
    for (int y = band.top; y <= band.bottom; ++y) {
      const unsigned char* p = picture.At(x, y);
      bool on = true;
      for (int c = 0; c < 3; ++c) on = on && std::abs(p[c] - band.ink[c]) <= kInkSlack;
      column.push_back(on);
      if (!on) continue;
      any = true;
      ++ink.count;
      if (ink.top < 0 || y < ink.top) ink.top = y;
      ink.bottom = std::max(ink.bottom, y);
      if (ink.left < 0) ink.left = x;
    }
    if (any) ink.columns.push_back(column);
  }
  return ink;
}

void CompareText(const Picture& a, const Picture& b, const Band& band) {
  Ink ours = ReadInk(a, band), theirs = ReadInk(b, band);
  std::string where = Format("text rows %d-%d", band.top, band.bottom);
  if (ours.count == 0 || theirs.count == 0) {
    Report(false, Format("%s: ink of #%02x%02x%02x in both (%ld and %ld pixels)", where.c_str(), band.ink[0],
                         band.ink[1], band.ink[2], ours.count, theirs.count));
    return;
  }
  Report(ours.top == theirs.top && ours.bottom == theirs.bottom && ours.left == theirs.left,
         Format("%s: the line stands in the same place (ink rows %d-%d and %d-%d, from column %d and %d)",
                where.c_str(), ours.top, ours.bottom, theirs.top, theirs.bottom, ours.left, theirs.left));
  double ratio = static_cast<double>(std::max(ours.count, theirs.count)) / std::min(ours.count, theirs.count);
  Report(ratio <= kInkRatio, Format("%s: as much ink (%ld and %ld pixels, ratio %.3f, at most %.2f)", where.c_str(),
                                    ours.count, theirs.count, ratio, kInkRatio));
  long differing = 0, inked = 0;
  size_t width = std::max(ours.columns.size(), theirs.columns.size());
  for (size_t x = 0; x < width; ++x) {
    for (int y = 0; y <= band.bottom - band.top; ++y) {
      bool p = x < ours.columns.size() && ours.columns[x][y];
      bool q = x < theirs.columns.size() && theirs.columns[x][y];
      if (p || q) ++inked;
      if (p != q) ++differing;
    }
  }
  Report(differing <= kGlyphPixels,
         Format("%s: the same glyphs (side by side, %zu and %zu columns wide: %ld of %ld ink pixels differ, at most %ld)",
                where.c_str(), ours.columns.size(), theirs.columns.size(), differing, inked, kGlyphPixels));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: shot_compare LINUX.png WINE.png [--cells CxR] [--text Y0-Y1:RRGGBB]...\n");
    return 2;
  }
  Picture a, b;
  if (!Load(argv[1], &a) || !Load(argv[2], &b)) {
    std::fprintf(stderr, "shot_compare: cannot read %s or %s\n", argv[1], argv[2]);
    return 2;
  }
  int columns = 4, rows = 3;
  std::vector<Band> bands;
  for (int i = 3; i + 1 < argc; i += 2) {
    unsigned colour = 0;
    Band band{};
    if (std::strcmp(argv[i], "--cells") == 0 && std::sscanf(argv[i + 1], "%dx%d", &columns, &rows) == 2 &&
        columns > 0 && rows > 0) {
      continue;
    }
    if (std::strcmp(argv[i], "--text") == 0 &&
        std::sscanf(argv[i + 1], "%d-%d:%6x", &band.top, &band.bottom, &colour) == 3 && band.top >= 0 &&
        band.top <= band.bottom && band.bottom < a.height) {
      band.ink[0] = colour >> 16;
      band.ink[1] = (colour >> 8) & 0xff;
      band.ink[2] = colour & 0xff;
      bands.push_back(band);
      continue;
    }
    std::fprintf(stderr, "shot_compare: bad option %s %s\n", argv[i], argv[i + 1]);
    return 2;
  }
  if (a.width != b.width || a.height != b.height) {
    Report(false, Format("the same size (%d x %d and %d x %d)", a.width, a.height, b.width, b.height));
    return 1;
  }
  CompareScene(a, b, bands, columns, rows);
  for (const Band& band : bands) CompareText(a, b, band);
  return failures == 0 ? 0 : 1;
}
