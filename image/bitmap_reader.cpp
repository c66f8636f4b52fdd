// ReadBitmapFile: maps the file, normalises its header and colour table into
// a work header, lets SetDIBits render the pixels into a 24-bit DIB section
// and copies them out as red-green-blue rows, bottom row first.
#include "bitmap_reader.h"

#include <cstdlib>
#include <cstring>

#include "bitmap_layout.h"
#include "rgb_rows.h"

namespace {

const char kCaption[] = "Error";
// The precision keeps a long name within wsprintfA's 1024 bytes.
const char kOpenFailed[] = "Failed to open DIB file %.900s.\n";
const char kOutOfMemory[] = "Out of memory.";
const char kUnknownFormat[] = "Unknown DIB file format.";
const char kConversionError[] = "Image file conversion error.";
const char kCorrupt[] = "Corrupt or truncated DIB file.";
const char kTooLarge[] = "Image too large.";

// Everything one call acquires; Release gives back whatever exists.
struct ReadCall {
  HANDLE file = INVALID_HANDLE_VALUE;
  HANDLE mapping = nullptr;
  const uint8_t* view = nullptr;
  size_t length = 0;
  BITMAPINFO* work = nullptr;
  HDC memoryDc = nullptr;
  BITMAPINFO* target = nullptr;
  HBITMAP bitmap = nullptr;
  uint8_t* output = nullptr;
  RgbImage* image = nullptr;
};

void ShowError(const char* text) { MessageBoxA(GetFocus(), text, kCaption, MB_OK); }

bool MapFile(const char* fileName, ReadCall* call) {
  call->file = CreateFileA(fileName, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (call->file == INVALID_HANDLE_VALUE) return false;
  DWORD high = 0;
  DWORD low = GetFileSize(call->file, &high);
  if (low == INVALID_FILE_SIZE && GetLastError() != ERROR_SUCCESS) return false;
  uint64_t length = static_cast<uint64_t>(high) << 32 | low;
  if (length > SIZE_MAX) return false;  // cannot be viewed whole in this address space
  call->length = static_cast<size_t>(length);
  call->mapping = CreateFileMappingA(call->file, nullptr, PAGE_READONLY, 0, 0, nullptr);
  if (call->mapping == nullptr) return false;
  call->view = static_cast<const uint8_t*>(MapViewOfFile(call->mapping, FILE_MAP_READ, 0, 0, 0));
  return call->view != nullptr;
}

// Steps from the mapped file to the finished record; the message of the
// first failure, or null.
const char* DecodeFile(ReadCall* call) {
  BitmapLayout layout;
  LayoutFault fault = ReadBitmapLayout(call->view, call->length, &layout);
  if (fault == LayoutFault::Corrupt) return kCorrupt;
  if (fault == LayoutFault::TooLarge) return kTooLarge;
  call->work = static_cast<BITMAPINFO*>(LocalAlloc(LMEM_FIXED, WorkHeaderBytes(layout)));
  if (call->work == nullptr) return kOutOfMemory;
  if (fault == LayoutFault::UnknownFormat) return kUnknownFormat;
  FillWorkHeader(call->view, layout, call->work);

  call->memoryDc = CreateCompatibleDC(nullptr);
  if (call->memoryDc == nullptr) return kOutOfMemory;
  call->target = static_cast<BITMAPINFO*>(LocalAlloc(LPTR, sizeof(BITMAPINFO)));
  if (call->target == nullptr) return kOutOfMemory;
  // Top-down files get a bottom-up target, so every picture comes out bottom
  // row first with a positive height.
  int32_t width = layout.width;
  int32_t rows = layout.height < 0 ? -layout.height : layout.height;
  size_t bytes = static_cast<size_t>(rows) * static_cast<size_t>(width) * 3;
  BITMAPINFOHEADER& t = call->target->bmiHeader;
  t.biSize = sizeof(BITMAPINFOHEADER);
  t.biWidth = width;
  t.biHeight = rows;
  t.biPlanes = 1;
  t.biBitCount = 24;
  t.biCompression = BI_RGB;
  t.biSizeImage = static_cast<DWORD>(bytes);
  void* section = nullptr;
  call->bitmap = CreateDIBSection(call->memoryDc, call->target, DIB_RGB_COLORS, &section, nullptr, 0);
  if (call->bitmap == nullptr || section == nullptr) return kOutOfMemory;
  if (SelectObject(call->memoryDc, call->bitmap) == nullptr) return kOutOfMemory;

  if (SetDIBits(call->memoryDc, call->bitmap, 0, static_cast<UINT>(rows), call->view + layout.pixelOffset, call->work,
                DIB_RGB_COLORS) == 0) {
    return kConversionError;
  }
  GdiFlush();  // the conversion has finished before the section is read

  call->output = static_cast<uint8_t*>(malloc(bytes));
  if (call->output == nullptr) return kOutOfMemory;
  CopySectionToRgb(static_cast<const uint8_t*>(section), width, rows, call->output);
  call->image = static_cast<RgbImage*>(malloc(sizeof(RgbImage)));
  if (call->image == nullptr) return kOutOfMemory;
  call->image->width = width;
  call->image->height = rows;
  call->image->pixels = call->output;
  return nullptr;
}

// The DC goes before the bitmap selected into it; the file last.
void Release(ReadCall* call) {
  if (call->memoryDc != nullptr) DeleteDC(call->memoryDc);
  if (call->bitmap != nullptr) DeleteObject(call->bitmap);
  if (call->target != nullptr) LocalFree(call->target);
  if (call->work != nullptr) LocalFree(call->work);
  if (call->view != nullptr) UnmapViewOfFile(call->view);
  if (call->mapping != nullptr) CloseHandle(call->mapping);
  if (call->file != INVALID_HANDLE_VALUE) CloseHandle(call->file);
  if (call->image == nullptr) free(call->output);
}

}  // namespace

RgbImage* ReadBitmapFile(const char* fileName) {
  ReadCall call;
  if (!MapFile(fileName, &call)) {
    Release(&call);
    char text[1024];
    wsprintfA(text, kOpenFailed, fileName != nullptr ? fileName : "");
    ShowError(text);
    return nullptr;
  }
  const char* failure = DecodeFile(&call);
  if (failure != nullptr) ShowError(failure);
  Release(&call);
  return call.image;
}
