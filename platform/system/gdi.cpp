// GDI bitmaps: memory device contexts, 24-bit DIB sections, selection and
// SetDIBits (whose conversion is in dib_convert.cpp).
//
// Implemented features:
//  [X] CreateCompatibleDC: a memory DC holding the stock 1 x 1 bitmap, as on
//      Windows, so that the first SelectObject hands that back.
//  [X] CreateDIBSection: 24-bit BI_RGB sections, bottom-up or top-down, rows
//      rounded up to 4 bytes, pixels zero-filled as Windows gives them (the
//      memory is kept from one section to the next: see memory_blocks.cpp).
//      The zero fill is GDI work like any other, done by the time the
//      program may touch the memory, i.e. after GdiFlush, which Windows asks
//      for before any direct access: the first SetDIBits into the section
//      zeroes only the bytes its conversion does not write (none, for a
//      whole picture), and GdiFlush the sections no SetDIBits has reached.
//  [X] SelectObject of bitmaps into memory DCs; a bitmap lives in one DC at a
//      time, and DeleteObject refuses a bitmap that is still selected.
//  [X] SetDIBits with DIB_RGB_COLORS into a DIB section; GdiFlush, DeleteDC.
//      It fails when its pixels or header come from a view that maps a file
//      which another program changed or cut while the view lasted
//      (files.cpp): they may be partly of two versions of the file. Where
//      only the file's change time moved (renamed over, a link made or
//      removed, chmod, an access time set), the view is taken again and the
//      pixels converted once more.
// Missing features:
//  [ ] Pens, palettes and DIB_PAL_COLORS; fonts are fonts.cpp's, brushes
//      brushes.cpp's.
//  [ ] Sections over file mappings, and section bit counts other than 24.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "brushes.h"
#include "dib_convert.h"
#include "file_views.h"
#include "gdi_objects.h"
#include "memory_blocks.h"
#include "seam_hooks.h"
#include "system_state.h"
#include "winapi.h"

using namespace varngl_platform;

namespace {

struct BitmapRecord {
  int width;
  int height;        // rows, > 0
  bool topDown;
  size_t stride;     // bytes per row, a multiple of 4
  uint8_t* pixels;   // from TakeBlock; null for the stock bitmap
  size_t bytes;      // length of the pixel memory
  HDC selectedInto;  // the memory DC holding it, if any
  bool stock;
  bool blank;        // its memory still holds what TakeBlock left there: it owes its zeros
};

struct GdiState {
  std::map<uintptr_t, BitmapRecord> bitmaps;
  std::map<uintptr_t, HGDIOBJ> memoryDcs;  // DC -> selected bitmap
  uintptr_t stockBitmap = 0;
};

GdiState& Gdi() {
  static GdiState state;
  return state;
}

// Windows' largest DIB section: its pixel memory must fit a signed 32-bit size.
constexpr uint64_t kMaxSectionBytes = 0x7FFFFFFF;

BitmapRecord* FindBitmap(HGDIOBJ object) {
  auto it = Gdi().bitmaps.find(reinterpret_cast<uintptr_t>(object));
  return it == Gdi().bitmaps.end() ? nullptr : &it->second;
}

HGDIOBJ StockBitmap() {
  GdiState& g = Gdi();
  if (g.stockBitmap == 0) {
    g.stockBitmap = varngl_platform::NewHandle();
    g.bitmaps[g.stockBitmap] = BitmapRecord{1, 1, false, 4, nullptr, 0, nullptr, true, false};
  }
  return reinterpret_cast<HGDIOBJ>(g.stockBitmap);
}

uintptr_t Key(const void* handle) { return reinterpret_cast<uintptr_t>(handle); }

// The bytes of an uncompressed source that a conversion of `scanLines` rows
// reads; 0 for RLE streams, whose length says nothing of what is read.
size_t UncompressedSourceBytes(const BITMAPINFOHEADER& h, UINT scanLines) {
  if ((h.biCompression != BI_RGB && h.biCompression != BI_BITFIELDS) || h.biWidth <= 0) return 0;
  uint64_t stride = (static_cast<uint64_t>(h.biBitCount) * static_cast<uint64_t>(h.biWidth) + 31) / 32 * 4;
  uint64_t bytes = stride * scanLines;
  return bytes > SIZE_MAX ? SIZE_MAX : static_cast<size_t>(bytes);
}

}  // namespace

namespace varngl_platform {

bool IsMemoryDc(HDC deviceContext) { return Gdi().memoryDcs.count(Key(deviceContext)) != 0; }

}  // namespace varngl_platform

HDC WINAPI CreateCompatibleDC(HDC deviceContext) {
  // Every DC of this layer has the same 24-bit format, so the model DC
  // changes nothing.
  SeamCall call("CreateCompatibleDC", [&] { return HexDetail(Key(deviceContext)); });
  if (call.Fails()) return nullptr;
  uintptr_t handle = NewHandle();
  Gdi().memoryDcs[handle] = StockBitmap();
  call.Done(handle, false);
  return reinterpret_cast<HDC>(handle);
}

BOOL WINAPI DeleteDC(HDC deviceContext) {
  uintptr_t handle = Key(deviceContext);
  SeamCall call("DeleteDC", [&] { return HexDetail(handle); });
  if (call.Fails()) return FALSE;
  GdiState& g = Gdi();
  auto it = g.memoryDcs.find(handle);
  if (it == g.memoryDcs.end()) {
    call.Done(handle, true);
    return FALSE;
  }
  BitmapRecord* selected = FindBitmap(it->second);
  if (selected != nullptr && !selected->stock) selected->selectedInto = nullptr;
  g.memoryDcs.erase(it);
  ForgetDcFont(deviceContext);
  call.Done(handle, false);
  return TRUE;
}

HBITMAP WINAPI CreateDIBSection(HDC deviceContext, const BITMAPINFO* info, UINT usage, void** bits,
                                HANDLE section, DWORD offset) {
  (void)deviceContext;
  (void)offset;
  if (bits != nullptr) *bits = nullptr;
  BITMAPINFOHEADER h{};
  if (info != nullptr) memcpy(&h, info, sizeof h);
  SeamCall call("CreateDIBSection", [&] {
    return std::to_string(h.biWidth) + "x" + std::to_string(h.biHeight) + "x" + std::to_string(h.biBitCount);
  });
  if (call.Fails()) return nullptr;
  bool usable = info != nullptr && h.biSize >= sizeof h && h.biPlanes == 1 && h.biBitCount == 24 &&
                h.biCompression == BI_RGB && h.biWidth > 0 && h.biHeight != 0 && h.biHeight != INT32_MIN &&
                usage == DIB_RGB_COLORS && section == nullptr;
  uint64_t rows = h.biHeight < 0 ? -static_cast<int64_t>(h.biHeight) : h.biHeight;
  uint64_t stride = ((static_cast<uint64_t>(h.biWidth) * 3) + 3) & ~static_cast<uint64_t>(3);
  uint8_t* pixels = nullptr;
  if (usable && stride * rows <= kMaxSectionBytes) {
    pixels = static_cast<uint8_t*>(TakeBlock(static_cast<size_t>(stride * rows), false));
  }
  if (pixels == nullptr) {
    SetLastError(usable ? ERROR_NOT_ENOUGH_MEMORY : ERROR_INVALID_PARAMETER);
    call.Done(nullptr, true);
    return nullptr;
  }
  uintptr_t handle = NewHandle();
  Gdi().bitmaps[handle] =
      BitmapRecord{h.biWidth,         static_cast<int>(rows), h.biHeight < 0, static_cast<size_t>(stride),
                   pixels,            static_cast<size_t>(stride * rows), nullptr, false, true};
  if (bits != nullptr) *bits = pixels;
  call.Done(handle, false);
  return reinterpret_cast<HBITMAP>(handle);
}

HGDIOBJ WINAPI SelectObject(HDC deviceContext, HGDIOBJ object) {
  SeamCall call("SelectObject", [&] { return HexDetail(Key(deviceContext)); });
  if (call.Fails()) return nullptr;
  if (IsFontOrStockObject(object)) {
    HGDIOBJ previous = SelectFont(deviceContext, object);
    call.Done(Key(object), previous == nullptr);
    return previous;
  }
  GdiState& g = Gdi();
  auto dc = g.memoryDcs.find(Key(deviceContext));
  BitmapRecord* bitmap = FindBitmap(object);
  // A bitmap can be selected into one DC at a time; the stock one into any.
  if (dc == g.memoryDcs.end() || bitmap == nullptr ||
      (!bitmap->stock && bitmap->selectedInto != nullptr && bitmap->selectedInto != deviceContext)) {
    call.Done(Key(object), true);
    return nullptr;
  }
  HGDIOBJ previous = dc->second;
  BitmapRecord* old = FindBitmap(previous);
  if (old != nullptr && !old->stock) old->selectedInto = nullptr;
  if (!bitmap->stock) bitmap->selectedInto = deviceContext;
  dc->second = object;
  call.Done(Key(object), false);
  return previous;
}

BOOL WINAPI DeleteObject(HGDIOBJ object) {
  uintptr_t handle = Key(object);
  SeamCall call("DeleteObject", [&] { return HexDetail(handle); });
  if (call.Fails()) return FALSE;
  if (IsFontOrStockObject(object)) {
    BOOL deleted = DeleteFontOrStockObject(object);
    call.Done(handle, !deleted);
    return deleted;
  }
  if (IsBrush(object)) {
    call.Done(handle, false);
    return DeleteBrush(object);
  }
  BitmapRecord* bitmap = FindBitmap(object);
  if (bitmap == nullptr || bitmap->selectedInto != nullptr) {
    call.Done(handle, true);
    return FALSE;
  }
  // Deleting a stock object is allowed and does nothing.
  if (!bitmap->stock) {
    GiveBackBlock(bitmap->pixels, bitmap->bytes);
    Gdi().bitmaps.erase(handle);
  }
  call.Done(handle, false);
  return TRUE;
}

int WINAPI SetDIBits(HDC deviceContext, HBITMAP bitmap, UINT startScan, UINT scanLines, const void* bits,
                     const BITMAPINFO* info, UINT usage) {
  (void)deviceContext;  // only DIB_PAL_COLORS would need the DC's palette
  BITMAPINFOHEADER h{};
  if (info != nullptr) memcpy(&h, info, sizeof h);
  SeamCall call("SetDIBits", [&] {
    return std::to_string(h.biWidth) + "x" + std::to_string(h.biHeight) + "x" + std::to_string(h.biBitCount) +
           " compression " + std::to_string(h.biCompression);
  });
  if (call.Fails()) return 0;
  BitmapRecord* target = FindBitmap(bitmap);
  int converted = 0;
  if (target != nullptr && !target->stock && usage == DIB_RGB_COLORS) {
    DibTarget rows{target->pixels, static_cast<ptrdiff_t>(target->stride), target->width, target->height,
                   target->blank};
    if (target->topDown) {
      rows.bottomRow = target->pixels + (target->height - 1) * target->stride;
      rows.rowStep = -rows.rowStep;
    }
    auto convert = [&] {
      // Pixels from a mapped file come in as the conversion reads them; in
      // one go is quicker.
      PrefetchView(bits, UncompressedSourceBytes(h, scanLines));
      int done = ConvertDib(info, bits, startScan, scanLines, rows);
      // A conversion that wrote nothing zeroed nothing either.
      if (done == 0 && target->blank) memset(target->pixels, 0, target->bytes);
      target->blank = rows.blank = false;
      SeamStep("SetDIBits:converted");
      return done;
    };
    converted = convert();
    // Pixels from a mapped file that another program changed meanwhile may
    // mix two versions of it, or zeros put in by the guard for a cut. A file
    // whose change time alone moved keeps its bytes: its view is taken again
    // and the pixels converted once more, as a copy is read again.
    for (int take = 1; converted != 0; ++take) {
      ViewCheck pixels = CheckView(bits), header = CheckView(info);
      if (pixels == ViewCheck::Intact && header == ViewCheck::Intact) break;
      bool again = take == 1 && pixels != ViewCheck::Changed && header != ViewCheck::Changed &&
                   (pixels == ViewCheck::Intact || RetakeView(bits)) && (header == ViewCheck::Intact || RetakeView(info));
      converted = again ? convert() : 0;
    }
  }
  call.Done(Key(bitmap), converted == 0);
  return converted;
}

BOOL WINAPI GdiFlush(void) {
  SeamCall call("GdiFlush");
  if (call.Fails()) return FALSE;
  // Conversions finish before SetDIBits returns; what is left is the zero
  // fill of sections no SetDIBits has reached.
  for (auto& entry : Gdi().bitmaps) {
    BitmapRecord& bitmap = entry.second;
    if (!bitmap.blank) continue;
    memset(bitmap.pixels, 0, bitmap.bytes);
    bitmap.blank = false;
  }
  call.Done(nullptr, false);
  return TRUE;
}
