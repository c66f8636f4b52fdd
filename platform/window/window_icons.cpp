// Icons as pictures: the stock ones' (stock_icons.cpp) and the program's own
// (CreateIcon, DestroyIcon), and the one X shows for a window
// (_NET_WM_ICON, through SDL): its own from WM_SETICON, else its class's.
// X takes one picture where Windows shows a big icon in the task switcher
// and a small one in the caption, so the big one is shown, the small one
// when there is no big one.
//
// Differences from Windows: CreateIcon takes one plane of 1, 24 or 32 bits
// a pixel, at most 256 pixels a side; mask pixels that would invert the
// screen beneath are transparent.
#include <map>
#include <memory>

#include "desktop.h"
#include "seam_hooks.h"
#include "stock_icons.h"

using namespace varngl_platform;

namespace {

constexpr int kLargestIcon = 256;

struct IconState {
  std::map<const StockIcon*, IconPicture> stock;  // drawn on first use
  std::map<const void*, std::unique_ptr<IconPicture>> own;  // CreateIcon's; the handle is the address
};

IconState& Icons() {
  static IconState state;
  return state;
}

const IconPicture* PictureOf(HICON icon) {
  IconState& icons = Icons();
  if (const StockIcon* stock = StockIconOfHandle(icon)) {
    IconPicture& drawn = icons.stock[stock];
    if (drawn.pixels.empty()) drawn = DrawStockIcon(*stock);
    return &drawn;
  }
  auto found = icons.own.find(icon);
  return found != icons.own.end() ? found->second.get() : nullptr;
}

// The picture the window shows: its own big icon, its own small one, its
// class's big one, its class's small one, the first that is an icon still.
const IconPicture* PictureToShow(const WindowRecord& record) {
  const ClassRecord* windowClass = ClassOf(record);
  HICON candidates[] = {record.bigIcon, record.smallIcon, windowClass != nullptr ? windowClass->icon : nullptr,
                        windowClass != nullptr ? windowClass->smallIcon : nullptr};
  for (HICON icon : candidates) {
    const IconPicture* picture = icon != nullptr ? PictureOf(icon) : nullptr;
    if (picture != nullptr) return picture;
  }
  return nullptr;
}

// SDL cannot take an icon away: without one the property goes.
void RemoveIcon(SDL_Window* sdl) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(sdl, &info) || info.subsystem != SDL_SYSWM_X11) return;
  Display* display = info.info.x11.display;
  XDeleteProperty(display, info.info.x11.window, XInternAtom(display, "_NET_WM_ICON", False));
  XFlush(display);
}

// Bit `index` of a row of a 1-bit bitmap, the leftmost pixel the top bit.
bool BitAt(const BYTE* row, int index) { return ((row[index / 8] >> (7 - index % 8)) & 1) != 0; }

// A device-dependent bitmap's row: whole 16-bit words.
size_t RowBytes(int width, int bits) { return (static_cast<size_t>(width) * bits + 15) / 16 * 2; }

// The picture of CreateIcon's two bitmaps, top row first. A 32-bit colour
// bitmap with any alpha in it is taken with its alpha, as Windows draws
// such icons; otherwise the mask says which pixels are transparent.
IconPicture PictureFromBits(int width, int height, int bits, const BYTE* andBits, const BYTE* xorBits) {
  IconPicture picture;
  picture.width = width;
  picture.height = height;
  picture.pixels.resize(static_cast<size_t>(width) * height);
  const size_t maskRow = RowBytes(width, 1);
  const size_t colourRow = RowBytes(width, bits);
  bool alpha = false;
  for (int y = 0; y < height; ++y) {
    const BYTE* colour = xorBits + y * colourRow;
    for (int x = 0; x < width; ++x) {
      uint32_t argb;
      if (bits == 1) {
        argb = BitAt(colour, x) ? 0xFFFFFFFF : 0xFF000000;
      } else {
        const BYTE* p = colour + x * (bits / 8);  // blue, green, red (, alpha)
        uint32_t a = bits == 32 ? p[3] : 0xFF;
        alpha = alpha || (bits == 32 && a != 0);
        argb = a << 24 | uint32_t{p[2]} << 16 | uint32_t{p[1]} << 8 | p[0];
      }
      picture.pixels[static_cast<size_t>(y) * width + x] = argb;
    }
  }
  if (alpha) return picture;
  for (int y = 0; y < height; ++y) {
    const BYTE* mask = andBits + y * maskRow;
    for (int x = 0; x < width; ++x) {
      uint32_t& pixel = picture.pixels[static_cast<size_t>(y) * width + x];
      pixel = BitAt(mask, x) ? 0 : (pixel | 0xFF000000);
    }
  }
  return picture;
}

}  // namespace

namespace varngl_platform {

void ShowWindowIcon(WindowRecord* record) {
  if (record->native.sdl != nullptr) ShowIconOn(record->native.sdl, *record);  // else when it is made
}

void ShowIconOn(SDL_Window* sdl, const WindowRecord& record) {
  const IconPicture* picture = PictureToShow(record);
  if (picture == nullptr) {
    RemoveIcon(sdl);
    return;
  }
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<uint32_t*>(picture->pixels.data()), picture->width, picture->height, 32, picture->width * 4,
      SDL_PIXELFORMAT_ARGB8888);
  if (surface == nullptr) {
    ReportSdlError("SDL_CreateRGBSurfaceWithFormatFrom");
    return;
  }
  SDL_SetWindowIcon(sdl, surface);
  SDL_FreeSurface(surface);
}

}  // namespace varngl_platform

HICON WINAPI CreateIcon(HINSTANCE, int width, int height, BYTE planes, BYTE bitsPerPixel, const BYTE* andBits,
                        const BYTE* xorBits) {
  SeamCall call("CreateIcon", [&] {
    return std::to_string(width) + "x" + std::to_string(height) + "x" + std::to_string(bitsPerPixel);
  });
  if (call.FailsWith(ERROR_NOT_ENOUGH_MEMORY)) return nullptr;
  HICON icon = nullptr;
  if (width <= 0 || height <= 0 || width > kLargestIcon || height > kLargestIcon || planes != 1 ||
      (bitsPerPixel != 1 && bitsPerPixel != 24 && bitsPerPixel != 32) || andBits == nullptr ||
      xorBits == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
  } else {
    auto picture =
        std::make_unique<IconPicture>(PictureFromBits(width, height, bitsPerPixel, andBits, xorBits));
    icon = reinterpret_cast<HICON>(picture.get());
    Icons().own[icon] = std::move(picture);
  }
  call.Done(icon, icon == nullptr);
  return icon;
}

// A stock icon is shared and stays; the program's own goes (a window showing
// it keeps the picture X has).
BOOL WINAPI DestroyIcon(HICON icon) {
  SeamCall call("DestroyIcon");
  if (call.FailsWith(ERROR_INVALID_CURSOR_HANDLE)) return FALSE;
  bool ok = StockIconOfHandle(icon) != nullptr || Icons().own.erase(icon) != 0;
  if (!ok) SetLastError(ERROR_INVALID_CURSOR_HANDLE);
  call.Done(icon, !ok);
  return ok ? TRUE : FALSE;
}
