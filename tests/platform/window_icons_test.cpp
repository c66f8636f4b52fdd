// The icon X has for a program's window (_NET_WM_ICON, read as a window
// manager reads it): its class's from the start, the class's when
// SetClassLongPtrA changes it, the window's own from WM_SETICON over the
// class's, and a program's own pixels from CreateIcon, against the real
// SDL2 on Xvfb.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <string>
#include <vector>

#include "icon_looks.h"
#include "platform_test_support.h"
#include "seam.h"

using namespace platform_test;

namespace {

const char* const kClass = "IconTest";

struct XIcon {
  bool present = false;
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;  // 0xAARRGGBB, top row first
};

class IconTest : public ::testing::Test {
 protected:
  void SetUp() override {
    seam::Reset();
    display_ = XOpenDisplay(nullptr);
    ASSERT_NE(display_, nullptr);
  }
  void TearDown() override {
    for (HWND window : windows_) {
      if (IsWindow(window)) DestroyWindow(window);
    }
    UnregisterClassA(kClass, GetModuleHandleA(nullptr));
    TearDownWindows(nullptr);
    if (display_ != nullptr) XCloseDisplay(display_);
  }

  // A window of a class of its own with these icons, created hidden.
  HWND MakeWindow(const char* title, HICON icon, HICON smallIcon) {
    UnregisterClassA(kClass, GetModuleHandleA(nullptr));
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = RecordingProc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.hIcon = icon;
    windowClass.hIconSm = smallIcon;
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.lpszClassName = kClass;
    if (RegisterClassExA(&windowClass) == 0) return nullptr;
    HWND window = CreateWindowExA(0, kClass, title, WS_OVERLAPPEDWINDOW, 0, 0, 200, 150, nullptr, nullptr,
                                  GetModuleHandleA(nullptr), nullptr);
    if (window != nullptr) windows_.push_back(window);
    return window;
  }

  // Shows the window; its X window, or 0.
  xs::WindowId ShowWindowNamed(HWND window, const char* title) {
    ShowAndFocus(window);
    return xs::WaitForTitled(title, 5);
  }

  // The window's _NET_WM_ICON: its first picture.
  XIcon ReadIcon(xs::WindowId window) {
    XIcon icon;
    Atom property = XInternAtom(display_, "_NET_WM_ICON", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display_, window, property, 0, 1L << 20, False, XA_CARDINAL, &type, &format, &count,
                           &after, &data) == Success &&
        data != nullptr && format == 32 && count >= 2) {
      const long* values = reinterpret_cast<const long*>(data);  // 32-bit items come as longs
      icon.present = true;
      icon.width = static_cast<int>(values[0]);
      icon.height = static_cast<int>(values[1]);
      size_t size = static_cast<size_t>(icon.width) * icon.height;
      for (size_t i = 0; i < size && 2 + i < count; ++i) icon.pixels.push_back(static_cast<uint32_t>(values[2 + i]));
    }
    if (data != nullptr) XFree(data);
    return icon;
  }

  // What the window's icon differs in from the stock look: "" once it
  // matches (X may take a moment to have it).
  std::string WaitForLook(xs::WindowId window, uint16_t id) {
    const icon_looks::Look* look = nullptr;
    for (const icon_looks::Look& l : icon_looks::StockLooks()) {
      if (l.id == id) look = &l;
    }
    if (look == nullptr) return "no look for " + std::to_string(id);
    std::string differences;
    PumpUntil(
        [&] {
          XIcon icon = ReadIcon(window);
          differences = icon.present ? icon_looks::Mismatches(*look, icon.width, icon.height, icon.pixels)
                                     : std::string("no icon");
          return differences.empty();
        },
        2000);
    return differences.empty() ? "" : std::string(look->what) + ":" + differences;
  }

  Display* display_ = nullptr;
  std::vector<HWND> windows_;
};

HICON Stock(uint16_t id) { return LoadIconA(nullptr, MAKEINTRESOURCEA(id)); }

LRESULT SetIcon(HWND window, WPARAM which, HICON icon) {
  return SendMessageA(window, WM_SETICON, which, reinterpret_cast<LPARAM>(icon));
}
HICON GetIcon(HWND window, WPARAM which) {
  return reinterpret_cast<HICON>(SendMessageA(window, WM_GETICON, which, 0));
}

TEST_F(IconTest, TheClassesIconIsTheWindowsFromTheStart) {
  struct Case {
    const char* title;
    uint16_t big, small;
    uint16_t shown;  // 0: no icon
  } cases[] = {
      {"Big only", 32515, 0, 32515},
      {"Small only", 0, 32514, 32514},
      {"Big over small", 32513, 32514, 32513},
      {"No icons", 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    HWND window = MakeWindow(c.title, c.big ? Stock(c.big) : nullptr, c.small ? Stock(c.small) : nullptr);
    ASSERT_NE(window, nullptr);
    xs::WindowId id = ShowWindowNamed(window, c.title);
    ASSERT_NE(id, 0u);
    if (c.shown != 0) {
      EXPECT_EQ(WaitForLook(id, c.shown), "");
    } else {
      PumpFor(200);
      EXPECT_FALSE(ReadIcon(id).present);
    }
    DestroyWindow(window);
  }
}

TEST_F(IconTest, TheAliasesLoadTheSameStockIcons) {
  EXPECT_EQ(LoadIconA(nullptr, IDI_ERROR), LoadIconA(nullptr, IDI_HAND));
  EXPECT_EQ(LoadIconA(nullptr, IDI_WARNING), LoadIconA(nullptr, IDI_EXCLAMATION));
  EXPECT_EQ(LoadIconA(nullptr, IDI_INFORMATION), LoadIconA(nullptr, IDI_ASTERISK));
  EXPECT_NE(LoadIconA(nullptr, IDI_SHIELD), nullptr);
  EXPECT_NE(LoadIconA(nullptr, IDI_ERROR), LoadIconA(nullptr, IDI_WARNING));
}

// Every stock icon, through the class of a window already on the screen.
TEST_F(IconTest, ChangingTheClassesIconChangesItsWindows) {
  HWND window = MakeWindow("Class icon", Stock(32512), nullptr);
  ASSERT_NE(window, nullptr);
  xs::WindowId id = ShowWindowNamed(window, "Class icon");
  ASSERT_NE(id, 0u);
  HICON previous = Stock(32512);
  for (const icon_looks::Look& look : icon_looks::StockLooks()) {
    HICON icon = Stock(look.id);
    EXPECT_EQ(SetClassLongPtrA(window, GCLP_HICON, reinterpret_cast<LONG_PTR>(icon)),
              reinterpret_cast<ULONG_PTR>(previous));
    EXPECT_EQ(WaitForLook(id, look.id), "");
    previous = icon;
  }
}

TEST_F(IconTest, WmSetIconGivesTheWindowItsOwnOverTheClasses) {
  HWND window = MakeWindow("Own icon", Stock(32515), nullptr);
  ASSERT_NE(window, nullptr);
  // Before the window is on the screen: kept, and shown when it is.
  EXPECT_EQ(GetIcon(window, ICON_BIG), nullptr) << "the class's is not the window's own";
  EXPECT_EQ(SetIcon(window, ICON_BIG, Stock(32513)), 0);
  EXPECT_EQ(GetIcon(window, ICON_BIG), Stock(32513));
  EXPECT_EQ(GetIcon(window, ICON_SMALL), nullptr);
  xs::WindowId id = ShowWindowNamed(window, "Own icon");
  ASSERT_NE(id, 0u);
  EXPECT_EQ(WaitForLook(id, 32513), "");

  // Each change answers the icon before it.
  EXPECT_EQ(SetIcon(window, ICON_BIG, Stock(32516)), reinterpret_cast<LRESULT>(Stock(32513)));
  EXPECT_EQ(WaitForLook(id, 32516), "");
  // The class's changes under the window's own show nothing new...
  SetClassLongPtrA(window, GCLP_HICON, reinterpret_cast<LONG_PTR>(Stock(32514)));
  PumpFor(200);
  EXPECT_EQ(WaitForLook(id, 32516), "");
  // ...and show once the window's own goes; its small one comes before the
  // class's.
  EXPECT_EQ(SetIcon(window, ICON_BIG, nullptr), reinterpret_cast<LRESULT>(Stock(32516)));
  EXPECT_EQ(WaitForLook(id, 32514), "");
  EXPECT_EQ(SetIcon(window, ICON_SMALL, Stock(32518)), 0);
  EXPECT_EQ(WaitForLook(id, 32518), "");
  EXPECT_EQ(GetIcon(window, ICON_SMALL2), Stock(32518));
  EXPECT_EQ(GetIcon(window, ICON_BIG), nullptr);
  // A kind of icon Windows does not have changes nothing.
  EXPECT_EQ(SetIcon(window, 7, Stock(32513)), 0);
  EXPECT_EQ(WaitForLook(id, 32518), "");
}

// CreateIcon's two bitmaps as Windows lays them out: rows top first, each
// padded to 16 bits; the mask one bit a pixel, 1 transparent.
struct OwnBitmaps {
  std::vector<BYTE> mask, colour;
  std::vector<uint32_t> expected;  // the picture X should show
};

OwnBitmaps Encode(int width, int height, int bits, bool withAlpha) {
  OwnBitmaps b;
  const size_t maskRow = (width + 15) / 16 * 2;
  const size_t colourRow = (static_cast<size_t>(width) * bits + 15) / 16 * 2;
  b.mask.assign(maskRow * height, 0);
  b.colour.assign(colourRow * height, 0);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const bool clear = !withAlpha && (x + 2 * y) % 5 == 0;
      uint32_t argb = 0xFF000000u | (x * 13 & 0xFF) << 16 | (y * 29 & 0xFF) << 8 | ((x ^ y) * 7 & 0xFF);
      if (withAlpha) argb = (argb & 0xFFFFFF) | static_cast<uint32_t>((x * 16 + y * 5) % 256) << 24;
      if (bits == 1) argb = (x / 3 + y) % 2 == 0 ? 0xFFFFFFFF : 0xFF000000;
      if (clear) {
        b.mask[y * maskRow + x / 8] |= 0x80 >> (x % 8);
        argb = 0;
      }
      b.expected.push_back(argb);
      BYTE* p = &b.colour[y * colourRow];
      if (bits == 1) {
        if (argb == 0xFFFFFFFF) p[x / 8] |= 0x80 >> (x % 8);
      } else {
        p += x * (bits / 8);
        p[0] = argb & 0xFF;
        p[1] = (argb >> 8) & 0xFF;
        p[2] = (argb >> 16) & 0xFF;
        if (bits == 32 && withAlpha) p[3] = argb >> 24;
      }
    }
  }
  return b;
}

TEST_F(IconTest, CreateIconShowsTheProgramsOwnPixels) {
  HWND window = MakeWindow("Own pixels", Stock(32512), nullptr);
  ASSERT_NE(window, nullptr);
  xs::WindowId id = ShowWindowNamed(window, "Own pixels");
  ASSERT_NE(id, 0u);
  struct Case {
    const char* what;
    int width, height, bits;
    bool alpha;
  } cases[] = {
      {"32 bits with alpha: the alpha", 16, 16, 32, true},
      {"32 bits without: the mask", 20, 12, 32, false},
      {"24 bits, rows padded", 17, 9, 24, false},
      {"1 bit: black, white and clear, rows padded", 20, 7, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OwnBitmaps bitmaps = Encode(c.width, c.height, c.bits, c.alpha);
    HICON icon = CreateIcon(GetModuleHandleA(nullptr), c.width, c.height, 1, static_cast<BYTE>(c.bits),
                            bitmaps.mask.data(), bitmaps.colour.data());
    ASSERT_NE(icon, nullptr);
    SetIcon(window, ICON_BIG, icon);
    XIcon shown;
    PumpUntil(
        [&] {
          shown = ReadIcon(id);
          return shown.width == c.width && shown.height == c.height;
        },
        2000);
    EXPECT_EQ(shown.width, c.width);
    EXPECT_EQ(shown.height, c.height);
    EXPECT_EQ(shown.pixels, bitmaps.expected);
    EXPECT_TRUE(DestroyIcon(icon));
  }
}

TEST_F(IconTest, CreateIconAndDestroyIconRefuseWhatTheyCannotTake) {
  BYTE bits[256 * 4 * 2] = {};
  struct Case {
    const char* what;
    int width, height, planes, bitsPerPixel;
    const BYTE* mask;
  } cases[] = {
      {"no width", 0, 16, 1, 32, bits},         {"negative height", 16, -1, 1, 32, bits},
      {"two planes", 16, 16, 2, 32, bits},      {"8 bits (a palette)", 16, 16, 1, 8, bits},
      {"no mask", 16, 16, 1, 32, nullptr},      {"over 256 a side", 257, 1, 1, 1, bits},
  };
  for (const Case& c : cases) {
    SetLastError(0);
    EXPECT_EQ(CreateIcon(nullptr, c.width, c.height, static_cast<BYTE>(c.planes),
                         static_cast<BYTE>(c.bitsPerPixel), c.mask, bits),
              nullptr)
        << c.what;
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER)) << c.what;
  }

  HICON icon = CreateIcon(nullptr, 2, 2, 1, 1, bits, bits);
  ASSERT_NE(icon, nullptr);
  EXPECT_TRUE(DestroyIcon(icon));
  SetLastError(0);
  EXPECT_FALSE(DestroyIcon(icon)) << "destroyed twice";
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_CURSOR_HANDLE));
  SetLastError(0);
  EXPECT_FALSE(DestroyIcon(nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_CURSOR_HANDLE));
  // A stock icon is shared: destroying it leaves it loaded.
  EXPECT_TRUE(DestroyIcon(Stock(32515)));
  EXPECT_EQ(Stock(32515), LoadIconA(nullptr, IDI_WARNING));
}

}  // namespace
