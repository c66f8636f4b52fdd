// The stock icons' pictures (IDI_*), drawn by our own code: what LoadIconA's
// handles show as a window's icon. Plain data, no window system, so that
// tests can look at them. Private to platform/.
#pragma once

#include <cstdint>
#include <vector>

namespace varngl_platform {

// An icon's picture: width x height pixels, top row first, each 0xAARRGGBB
// with alpha 0 transparent (the order X's _NET_WM_ICON takes).
struct IconPicture {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;
};

constexpr int kStockIconSize = 32;

struct StockIcon {
  uint16_t id;  // the IDI_* number
  void (*draw)(IconPicture* picture);
};

// The stock icon of an IDI_* number, or null.
const StockIcon* FindStockIcon(uintptr_t id);
// The stock icon whose entry `handle` is the address of (LoadIconA's
// handles are), or null.
const StockIcon* StockIconOfHandle(const void* handle);
// Its picture, kStockIconSize square.
IconPicture DrawStockIcon(const StockIcon& icon);

}  // namespace varngl_platform
