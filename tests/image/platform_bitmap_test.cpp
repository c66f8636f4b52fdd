// The kernel and GDI operations under the reader, as a Windows caller relies
// on them: handles, views, zero-filled blocks, bounded formatting, DIB
// sections, selection and SetDIBits row placement.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "image_test_support.h"
#include "special_files.h"
#include "winapi_extras.h"

namespace {

BITMAPINFO SectionHeader(int width, int height, int bits = 24, DWORD compression = BI_RGB) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = static_cast<WORD>(bits);
  info.bmiHeader.biCompression = compression;
  return info;
}

TEST(PlatformFiles, HandlesViewsAndErrors) {
  seam::Reset();
  std::vector<uint8_t> bytes = {'a', 'b', 'c', 0, 255};
  std::string path = imagetest::WriteScratch("five.bin", bytes);
  std::string empty = imagetest::WriteScratch("empty.bin", {});

  EXPECT_EQ(CreateFileA((path + ".missing").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr),
            INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));

  HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  DWORD high = 7;
  EXPECT_EQ(GetFileSize(file, &high), 5u);
  EXPECT_EQ(high, 0u);
  HANDLE mapping = CreateFileMappingA(file, nullptr, PAGE_READONLY, 0, 0, nullptr);
  ASSERT_NE(mapping, nullptr);
  // The mapping keeps the file: the view stays readable after the file closes.
  EXPECT_TRUE(CloseHandle(file));
  EXPECT_FALSE(CloseHandle(file));
  const void* view = MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(memcmp(view, bytes.data(), bytes.size()), 0);
  EXPECT_FALSE(UnmapViewOfFile(static_cast<const uint8_t*>(view) + 1));
  EXPECT_TRUE(UnmapViewOfFile(view));
  EXPECT_FALSE(UnmapViewOfFile(view));
  EXPECT_TRUE(CloseHandle(mapping));

  HANDLE emptyFile = CreateFileA(empty.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(emptyFile, INVALID_HANDLE_VALUE);
  EXPECT_EQ(CreateFileMappingA(emptyFile, nullptr, PAGE_READONLY, 0, 0, nullptr), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_INVALID));
  EXPECT_TRUE(CloseHandle(emptyFile));
}

TEST(PlatformFiles, AttributesWithoutOpening) {
  seam::Reset();
  std::string dir = imagetest::ScratchDir() + "/attributes";
  ASSERT_EQ(mkdir(dir.c_str(), 0755), 0);
  std::string plain = imagetest::WriteScratch("attributes/plain.bmp", {1, 2, 3});
  std::string locked = imagetest::WriteScratch("attributes/locked.bmp", {1, 2, 3});
  ASSERT_EQ(chmod(locked.c_str(), 0444), 0);
  struct Case {
    std::string name;
    std::string path;
    DWORD attributes;
    DWORD error;  // when INVALID_FILE_ATTRIBUTES
  };
  std::vector<Case> cases = {
      {"regular file", plain, static_cast<DWORD>(FILE_ATTRIBUTE_ARCHIVE), 0},
      {"nobody may write it", locked, static_cast<DWORD>(FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_READONLY), 0},
      {"missing", dir + "/missing.bmp", INVALID_FILE_ATTRIBUTES, ERROR_FILE_NOT_FOUND},
      {"below a file", plain + "/x.bmp", INVALID_FILE_ATTRIBUTES, ERROR_PATH_NOT_FOUND},
      {"name too long", std::string(5000, 'x'), INVALID_FILE_ATTRIBUTES, ERROR_FILENAME_EXCED_RANGE},
  };
  for (specialfiles::Kind kind : specialfiles::kKinds) {
    std::string path = dir + "/" + specialfiles::Name(kind) + ".bmp";
    ASSERT_TRUE(specialfiles::Make(kind, path));
    cases.push_back({specialfiles::Name(kind), path,
                     static_cast<DWORD>(kind == specialfiles::Kind::Folder ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_DEVICE),
                     0});
  }
  alarm(60);  // nothing here may wait on a FIFO
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetLastError(ERROR_SUCCESS);
    EXPECT_EQ(GetFileAttributesA(c.path.c_str()), c.attributes);
    if (c.attributes == INVALID_FILE_ATTRIBUTES) {
      EXPECT_EQ(GetLastError(), c.error);
    }
  }
  EXPECT_EQ(GetFileAttributesA(nullptr), INVALID_FILE_ATTRIBUTES);
  alarm(0);
}

TEST(PlatformFiles, OnlyRegularFilesOpenAndNoneWaits) {
  seam::Reset();
  std::string dir = imagetest::ScratchDir() + "/special";
  ASSERT_EQ(mkdir(dir.c_str(), 0755), 0);
  alarm(60);
  for (specialfiles::Kind kind : specialfiles::kKinds) {
    SCOPED_TRACE(specialfiles::Name(kind));
    std::string path = dir + "/" + specialfiles::Name(kind) + ".bmp";
    ASSERT_TRUE(specialfiles::Make(kind, path));
    for (DWORD access : {static_cast<DWORD>(GENERIC_READ), static_cast<DWORD>(GENERIC_WRITE)}) {
      DWORD disposition = access == GENERIC_READ ? OPEN_EXISTING : CREATE_ALWAYS;
      EXPECT_EQ(CreateFileA(path.c_str(), access, FILE_SHARE_READ, nullptr, disposition, 0, nullptr),
                INVALID_HANDLE_VALUE);
      EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    }
  }
  alarm(0);
}

// Windows lets nobody write a file that is open to read without
// FILE_SHARE_WRITE; the layer cannot stop another program, so it keeps the
// size the file had when opened and makes a view under 4 MiB a copy of
// the file.
TEST(PlatformFiles, AViewKeepsTheBytesOfItsMaking) {
  seam::Reset();
  std::vector<uint8_t> bytes(100000);
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 7);
  std::string path = imagetest::WriteScratch("changing.bin", bytes);
  HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  HANDLE mapping = CreateFileMappingA(file, nullptr, PAGE_READONLY, 0, 0, nullptr);
  ASSERT_NE(mapping, nullptr);
  const void* view = MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0);
  ASSERT_NE(view, nullptr);

  // Another program rewrites the start and cuts the file short.
  imagetest::WriteScratch("changing.bin", std::vector<uint8_t>(10, 0xEE));
  EXPECT_EQ(memcmp(view, bytes.data(), bytes.size()), 0);
  EXPECT_EQ(GetFileSize(file, nullptr), bytes.size());
  // A view made now would need bytes the file no longer has.
  EXPECT_EQ(MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_HANDLE_EOF));
  // One within what is left is read as the file is now.
  const void* start = MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 10);
  ASSERT_NE(start, nullptr);
  EXPECT_EQ(static_cast<const uint8_t*>(start)[9], 0xEE);

  EXPECT_TRUE(UnmapViewOfFile(start));
  EXPECT_TRUE(UnmapViewOfFile(view));
  EXPECT_TRUE(CloseHandle(mapping));
  EXPECT_TRUE(CloseHandle(file));
}

// A view of 4 MiB or more maps the file instead of copying it. Pages that
// another program cuts off read as zeros, never raising SIGBUS, and SetDIBits
// refuses pixels from the damaged view.
TEST(PlatformFiles, AMappedViewOfACutFileReadsZerosAndIsRefused) {
  if (imagetest::UnderValgrind()) GTEST_SKIP() << "valgrind cannot resume a read the guard has mended";
  seam::Reset();
  const int width = 4096, height = 400;  // 24-bit rows of 12 KiB: 4.7 MiB
  std::vector<uint8_t> bytes(static_cast<size_t>(width) * 3 * height);
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i % 251 + 1);
  std::string path = imagetest::WriteScratch("large.bin", bytes);
  HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  HANDLE mapping = CreateFileMappingA(file, nullptr, PAGE_READONLY, 0, 0, nullptr);
  ASSERT_NE(mapping, nullptr);
  const auto* view = static_cast<const uint8_t*>(MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0));
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(imagetest::Mappings(path), 1u);  // the file itself, not a copy

  HDC dc = CreateCompatibleDC(nullptr);
  BITMAPINFO info = SectionHeader(width, height);
  HBITMAP section = CreateDIBSection(dc, &info, DIB_RGB_COLORS, nullptr, nullptr, 0);
  ASSERT_NE(section, nullptr);
  EXPECT_EQ(SetDIBits(dc, section, 0, height, view, &info, DIB_RGB_COLORS), height);

  ASSERT_EQ(truncate(path.c_str(), 100), 0);
  uint64_t sum = 0;
  for (size_t i = 0; i < bytes.size(); ++i) sum += view[i];
  uint64_t kept = 0;
  for (size_t i = 0; i < 100; ++i) kept += bytes[i];
  EXPECT_EQ(sum, kept);  // the bytes the file still has, zeros for the rest
  EXPECT_EQ(SetDIBits(dc, section, 0, height, view, &info, DIB_RGB_COLORS), 0);

  EXPECT_TRUE(DeleteObject(section));
  EXPECT_TRUE(DeleteDC(dc));
  EXPECT_TRUE(UnmapViewOfFile(view));
  EXPECT_TRUE(CloseHandle(mapping));
  EXPECT_TRUE(CloseHandle(file));
  EXPECT_EQ(imagetest::Mappings(path), 0u);
}

TEST(PlatformFiles, LocalAllocZeroFillAndLocalFree) {
  seam::Reset();
  const size_t size = 4096;
  void* dirty = LocalAlloc(LMEM_FIXED, size);
  ASSERT_NE(dirty, nullptr);
  memset(dirty, 0xAB, size);
  EXPECT_EQ(LocalFree(dirty), nullptr);
  // Likely the same block again, still dirty: the zero fill must clear it.
  auto* block = static_cast<uint8_t*>(LocalAlloc(LPTR, size));
  ASSERT_NE(block, nullptr);
  for (size_t i = 0; i < size; ++i) ASSERT_EQ(block[i], 0) << i;
  seam::FailCall("LocalFree");
  EXPECT_EQ(LocalFree(block), block);  // failure hands the block back
  EXPECT_EQ(LocalFree(block), nullptr);
}

TEST(PlatformFiles, WsprintfWritesAtMost1024Bytes) {
  seam::Reset();
  std::vector<char> buffer(2048, '#');
  std::string name(1500, 'n');
  // Cut at 1023 characters, and then the result is 1024, as Wine's is.
  EXPECT_EQ(wsprintfA(buffer.data(), "%s!", name.c_str()), 1024);
  EXPECT_EQ(buffer[1023], '\0');
  EXPECT_EQ(std::string(buffer.data()), name.substr(0, 1023));
  EXPECT_EQ(buffer[1024], '#');
  EXPECT_EQ(wsprintfA(buffer.data(), "Failed to open DIB file %s.\n", "a.bmp"), 31);
  EXPECT_STREQ(buffer.data(), "Failed to open DIB file a.bmp.\n");
}

TEST(PlatformGdi, SelectionHandsBackThePreviousBitmap) {
  seam::Reset();
  HDC first = CreateCompatibleDC(nullptr);
  HDC second = CreateCompatibleDC(nullptr);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  BITMAPINFO info = SectionHeader(2, 2);
  HBITMAP a = CreateDIBSection(first, &info, DIB_RGB_COLORS, nullptr, nullptr, 0);
  HBITMAP b = CreateDIBSection(first, &info, DIB_RGB_COLORS, nullptr, nullptr, 0);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);

  HGDIOBJ stock = SelectObject(first, a);
  ASSERT_NE(stock, nullptr);
  EXPECT_EQ(SelectObject(second, b), stock);  // one stock bitmap in every new DC
  EXPECT_EQ(SelectObject(second, a), nullptr);  // a is in the first DC
  EXPECT_EQ(SelectObject(first, b), nullptr);   // b is in the second
  EXPECT_EQ(SelectObject(first, stock), a);
  EXPECT_EQ(SelectObject(first, a), stock);

  EXPECT_FALSE(DeleteObject(a));  // still selected
  EXPECT_TRUE(DeleteDC(first));
  EXPECT_FALSE(DeleteDC(first));
  EXPECT_TRUE(DeleteObject(a));
  EXPECT_FALSE(DeleteObject(a));
  EXPECT_TRUE(DeleteDC(second));
  EXPECT_TRUE(DeleteObject(b));
}

// A new section's memory reads as zeros once GDI is done with it: after
// GdiFlush, which Windows asks for before the memory is touched, or after a
// SetDIBits into it. Sections reuse the memory of earlier ones (and in the
// test builds a reused block is first filled with 0xA5), so a zero missed
// shows.
TEST(PlatformGdi, SectionsAreZeroFilledWithRowsRoundedUpTo4Bytes) {
  seam::Reset();
  for (int width = 1; width <= 5; ++width) {
    for (int height : {3, -3}) {
      for (bool flushFirst : {true, false}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height) + (flushFirst ? " flushed" : ""));
        BITMAPINFO info = SectionHeader(width, height);
        void* bits = nullptr;
        HBITMAP section = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        ASSERT_NE(section, nullptr);
        ASSERT_NE(bits, nullptr);
        size_t stride = (3 * width + 3) & ~3;
        const auto* p = static_cast<const uint8_t*>(bits);
        if (flushFirst) {
          EXPECT_TRUE(GdiFlush());
          for (size_t i = 0; i < stride * 3; ++i) ASSERT_EQ(p[i], 0);
        }

        // Source rows bottom-up: row y filled with y + 1. In a bottom-up section
        // memory row 0 is the bottom row; in a top-down one it is the top row.
        BITMAPINFO source = SectionHeader(width, 3);
        std::vector<uint8_t> rows(stride * 3);
        for (int y = 0; y < 3; ++y) memset(rows.data() + y * stride, y + 1, 3 * width);
        EXPECT_EQ(SetDIBits(nullptr, section, 0, 3, rows.data(), &source, DIB_RGB_COLORS), 3);
        EXPECT_TRUE(GdiFlush());
        for (int m = 0; m < 3; ++m) {
          int y = height > 0 ? m : 2 - m;
          EXPECT_EQ(p[m * stride], y + 1);
          EXPECT_EQ(p[m * stride + 3 * width - 1], y + 1);
          for (size_t i = 3 * width; i < stride; ++i) EXPECT_EQ(p[m * stride + i], 0);  // filler
        }
        EXPECT_TRUE(DeleteObject(section));
      }
    }
  }
}

TEST(PlatformGdi, ASectionIsZeroFilledEvenWhereAnEarlierOneWas) {
  seam::Reset();
  // Small sections come from the heap, those of 2 MiB and more are mapped on
  // their own; the memory of either is used again by the next section.
  for (int side : {64, 1024}) {
    SCOPED_TRACE(side);
    BITMAPINFO info = SectionHeader(side, side);
    size_t bytes = static_cast<size_t>(side) * side * 3;
    for (int round = 0; round < 3; ++round) {
      void* bits = nullptr;
      HBITMAP section = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
      ASSERT_NE(section, nullptr);
      EXPECT_TRUE(GdiFlush());
      const auto* p = static_cast<const uint8_t*>(bits);
      for (size_t i = 0; i < bytes; ++i) ASSERT_EQ(p[i], 0) << "round " << round << " byte " << i;
      memset(bits, 0x5A, bytes);
      EXPECT_TRUE(DeleteObject(section));
    }
  }
}

// What a SetDIBits into a new section does not convert reads as zeros: the
// rows it was not asked for, the columns a narrower source lacks, the filler,
// and the pixels an RLE stream leaves out (a delta, the rest of a line, all
// after its end). The section's memory was an earlier one's, left dirty.
TEST(PlatformGdi, WhatAConversionLeavesOutOfANewSectionIsZero) {
  seam::Reset();
  const uint8_t c[3] = {10, 20, 30};  // blue, green, red of palette entry 1
  struct Case {
    const char* name;
    int sectionWidth, sectionHeight;
    int sourceWidth, sourceHeight;
    DWORD compression;
    UINT startScan, scanLines;
    std::vector<uint8_t> pixels;    // the source's pixel bytes
    std::vector<std::string> rows;  // expected, section rows from the bottom: '#' entry 1, '.' black
  };
  const Case cases[] = {
      {"rows 1 of 3, a narrower source", 5, 3, 2, 3, BI_RGB, 1, 1, {1, 1, 0, 0}, {".....", "##...", "....."}},
      {"all rows, a source one row short", 3, 3, 3, 2, BI_RGB, 0, 3, {1, 1, 1, 0, 1, 0, 1, 0}, {"###", "#.#", "..."}},
      {"top-down section", 4, -2, 4, 2, BI_RGB, 1, 1, {1, 0, 0, 1}, {"....", "#..#"}},
      // A run of 2, a delta of (2, 1), a run of 1, end of line, an absolute run
      // of 3, end of bitmap.
      {"RLE8 with skips",
       6,
       4,
       6,
       4,
       BI_RLE8,
       0,
       4,
       {2, 1, 0, 2, 2, 1, 1, 1, 0, 0, 0, 3, 1, 1, 1, 0, 0, 1},
       {"##....", "....#.", "###...", "......"}},
      {"RLE8 stream cut inside a run", 3, 2, 3, 2, BI_RLE8, 0, 2, {0, 3, 1}, {"#..", "..."}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    BITMAPINFO info = SectionHeader(k.sectionWidth, k.sectionHeight);
    int rows = k.sectionHeight < 0 ? -k.sectionHeight : k.sectionHeight;
    size_t stride = (3 * k.sectionWidth + 3) & ~3;
    void* bits = nullptr;
    HBITMAP dirty = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(dirty, nullptr);
    memset(bits, 0x5A, stride * rows);
    EXPECT_TRUE(DeleteObject(dirty));

    HBITMAP section = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(section, nullptr);
    std::vector<uint8_t> source(sizeof(BITMAPINFOHEADER) + 2 * sizeof(RGBQUAD));
    BITMAPINFOHEADER h = SectionHeader(k.sourceWidth, k.sourceHeight, 8, k.compression).bmiHeader;
    h.biClrUsed = 2;
    h.biSizeImage = static_cast<DWORD>(k.pixels.size());
    memcpy(source.data(), &h, sizeof h);
    memcpy(source.data() + sizeof h + 4, c, 3);  // entry 0 black, entry 1 c
    EXPECT_GT(SetDIBits(nullptr, section, k.startScan, k.scanLines, k.pixels.data(),
                        reinterpret_cast<const BITMAPINFO*>(source.data()), DIB_RGB_COLORS),
              0);
    EXPECT_TRUE(GdiFlush());
    const auto* p = static_cast<const uint8_t*>(bits);
    for (int y = 0; y < rows; ++y) {
      int memoryRow = k.sectionHeight > 0 ? y : rows - 1 - y;
      std::vector<uint8_t> expected(stride, 0);
      for (int x = 0; x < k.sectionWidth; ++x) {
        if (k.rows[y][x] == '#') memcpy(expected.data() + 3 * x, c, 3);
      }
      EXPECT_EQ(std::vector<uint8_t>(p + memoryRow * stride, p + (memoryRow + 1) * stride), expected) << "row " << y;
    }
    EXPECT_TRUE(DeleteObject(section));
  }
}

TEST(PlatformGdi, OnlyPlain24BitSectionsAreMade) {
  seam::Reset();
  struct Refused {
    const char* name;
    BITMAPINFO info;
    HANDLE section;
  };
  int dummy = 0;
  const Refused cases[] = {
      {"8 bits", SectionHeader(4, 4, 8), nullptr},
      {"RLE8", SectionHeader(4, 4, 8, BI_RLE8), nullptr},
      {"width 0", SectionHeader(0, 4), nullptr},
      {"height 0", SectionHeader(4, 0), nullptr},
      {"over a mapping", SectionHeader(4, 4), &dummy},
      {"larger than 2 GiB", SectionHeader(40000, 20000), nullptr},
  };
  for (const Refused& c : cases) {
    SCOPED_TRACE(c.name);
    void* bits = &dummy;
    EXPECT_EQ(CreateDIBSection(nullptr, &c.info, DIB_RGB_COLORS, &bits, c.section, 0), nullptr);
    EXPECT_EQ(bits, nullptr);
  }
}

}  // namespace
