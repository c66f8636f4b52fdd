// Real key presses and mouse clicks (xdotool through the X test extension)
// arriving as Windows-shaped messages, and the state calls that follow them
// (GetKeyState, GetAsyncKeyState, the cursor's place, the capture, the
// class's cursor). No window manager: Alt+F4 reaches the program as keys and
// DefWindowProcA closes the window.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "platform_test_support.h"
#include "seam.h"

using namespace platform_test;

namespace {

const DWORD extendedBit = 1u << 24;
const DWORD altBit = 1u << 29;
const DWORD previousBit = 1u << 30;
const DWORD releaseBit = 1u << 31;

DWORD Bits(const Received& r) { return static_cast<DWORD>(r.lParam); }

class InputTest : public ::testing::Test {
 protected:
  void Open(UINT classStyle) {
    seam::Reset();
    ASSERT_TRUE(RegisterTestClass(classStyle));
    window = CreateTestWindow("InputTest", 320, 240, 0, 0);
    ASSERT_NE(window, nullptr);
    ShowAndFocus(window);
    Log().clear();
  }
  void TearDown() override { TearDownWindows(window); }

  // Presses `keys` (xdotool names) and waits until `count` messages of kind
  // `message` have arrived.
  bool Press(const std::string& keys, UINT message, size_t count = 1) {
    if (!xs::Succeeds("xdotool key --delay 30 " + keys)) return false;
    return PumpUntil([&] { return Logged(message).size() >= count; });
  }
  HWND window = nullptr;
};

TEST_F(InputTest, KeysArriveWithTheirVirtualKeysAndScancodes) {
  Open(CS_OWNDC);
  struct Case {
    const char* key;
    WPARAM virtualKey;
    DWORD scanCode;
    bool extended;
  } cases[] = {
      {"Escape", VK_ESCAPE, 0x01, false}, {"F1", VK_F1, 0x3B, false},    {"Up", VK_UP, 0x48, true},
      {"Down", VK_DOWN, 0x50, true},      {"Left", VK_LEFT, 0x4B, true}, {"Right", VK_RIGHT, 0x4D, true},
      {"a", 'A', 0x1E, false},            {"7", '7', 0x08, false},       {"space", VK_SPACE, 0x39, false},
      {"Return", VK_RETURN, 0x1C, false}, {"F12", VK_F12, 0x58, false},  {"KP_Add", VK_ADD, 0x4E, false},
      {"Shift_L", VK_SHIFT, 0x2A, false}, {"Control_L", VK_CONTROL, 0x1D, false},
      {"Home", VK_HOME, 0x47, true},      {"Delete", VK_DELETE, 0x53, true},
  };
  for (const Case& c : cases) {
    Log().clear();
    ASSERT_TRUE(Press(c.key, WM_KEYUP)) << c.key;
    std::vector<Received> downs = Logged(WM_KEYDOWN);
    std::vector<Received> ups = Logged(WM_KEYUP);
    ASSERT_EQ(downs.size(), 1u) << c.key;
    ASSERT_EQ(ups.size(), 1u) << c.key;
    EXPECT_EQ(downs[0].window, window);
    EXPECT_EQ(downs[0].wParam, c.virtualKey) << c.key;
    EXPECT_EQ(ups[0].wParam, c.virtualKey) << c.key;
    DWORD expected = 1u | (c.scanCode << 16) | (c.extended ? extendedBit : 0);
    EXPECT_EQ(Bits(downs[0]), expected) << c.key;
    EXPECT_EQ(Bits(ups[0]), expected | previousBit | releaseBit) << c.key;
  }
}

// The keypad as Windows reports it: with Num Lock off (Xvfb starts so) the
// keys its labels show, with its own, not extended, scancodes; with Num Lock
// on its digits.
TEST_F(InputTest, TheKeypadFollowsNumLock) {
  Open(CS_OWNDC);
  struct Case {
    const char* key;  // the keysym xdotool presses: the keypad key, whatever its level
    WPARAM numLockOff;
    WPARAM numLockOn;
    DWORD scanCode;
  } cases[] = {
      {"KP_Up", VK_UP, VK_NUMPAD8, 0x48},        {"KP_Down", VK_DOWN, VK_NUMPAD2, 0x50},
      {"KP_Left", VK_LEFT, VK_NUMPAD4, 0x4B},    {"KP_Right", VK_RIGHT, VK_NUMPAD6, 0x4D},
      {"KP_Home", VK_HOME, VK_NUMPAD7, 0x47},    {"KP_Prior", VK_PRIOR, VK_NUMPAD9, 0x49},
      {"KP_End", VK_END, VK_NUMPAD1, 0x4F},      {"KP_Next", VK_NEXT, VK_NUMPAD3, 0x51},
      {"KP_Begin", VK_CLEAR, VK_NUMPAD5, 0x4C},  {"KP_Insert", VK_INSERT, VK_NUMPAD0, 0x52},
      {"KP_Delete", VK_DELETE, VK_DECIMAL, 0x53},
  };
  for (bool numLock : {false, true}) {
    if (numLock) {
      ASSERT_TRUE(Press("Num_Lock", WM_KEYUP));
    }
    for (const Case& c : cases) {
      Log().clear();
      ASSERT_TRUE(Press(c.key, WM_KEYUP)) << c.key;
      std::vector<Received> downs = Logged(WM_KEYDOWN);
      ASSERT_EQ(downs.size(), 1u) << c.key;
      EXPECT_EQ(downs[0].wParam, numLock ? c.numLockOn : c.numLockOff) << c.key << (numLock ? " Num Lock" : "");
      EXPECT_EQ(Bits(downs[0]), 1u | (c.scanCode << 16)) << c.key;
    }
  }
  ASSERT_TRUE(Press("Num_Lock", WM_KEYUP));
}

TEST_F(InputTest, TranslateMessageAddsCharacters) {
  Open(CS_OWNDC);
  ASSERT_TRUE(Press("a shift+b Return", WM_CHAR, 3));
  std::vector<Received> chars = Logged(WM_CHAR);
  ASSERT_EQ(chars.size(), 3u);
  EXPECT_EQ(chars[0].wParam, static_cast<WPARAM>('a'));
  EXPECT_EQ(chars[1].wParam, static_cast<WPARAM>('B'));
  EXPECT_EQ(chars[2].wParam, static_cast<WPARAM>('\r'));
  // Each character comes right after its key-down.
  std::vector<UINT> seen = LoggedMessages();
  auto firstChar = std::find(seen.begin(), seen.end(), static_cast<UINT>(WM_CHAR));
  ASSERT_NE(firstChar, seen.begin());
  EXPECT_EQ(*(firstChar - 1), static_cast<UINT>(WM_KEYDOWN));
}

TEST_F(InputTest, AltCombinationsAndF10AreSystemKeys) {
  Open(CS_OWNDC);
  ASSERT_TRUE(Press("alt+x", WM_SYSCHAR));
  ASSERT_TRUE(PumpUntil([] { return !Logged(WM_SYSKEYUP).empty(); }));
  std::vector<Received> downs = Logged(WM_SYSKEYDOWN);
  ASSERT_EQ(downs.size(), 2u);
  EXPECT_EQ(downs[0].wParam, static_cast<WPARAM>(VK_MENU));
  EXPECT_EQ(downs[1].wParam, static_cast<WPARAM>('X'));
  EXPECT_NE(Bits(downs[1]) & altBit, 0u);
  EXPECT_EQ(Logged(WM_SYSCHAR).at(0).wParam, static_cast<WPARAM>('x'));
  EXPECT_EQ(Logged(WM_SYSKEYUP).at(0).wParam, static_cast<WPARAM>(VK_MENU));
  EXPECT_TRUE(Logged(WM_KEYDOWN).empty());

  Log().clear();
  ASSERT_TRUE(Press("F10", WM_SYSKEYUP));
  ASSERT_EQ(Logged(WM_SYSKEYDOWN).size(), 1u);
  EXPECT_EQ(Logged(WM_SYSKEYDOWN)[0].wParam, static_cast<WPARAM>(VK_F10));
  EXPECT_EQ(Bits(Logged(WM_SYSKEYDOWN)[0]) & altBit, 0u);
}

TEST_F(InputTest, HeldKeyRepeatsKeyDown) {
  Open(CS_OWNDC);
  ASSERT_TRUE(xs::Succeeds("xdotool keydown Up")) << xs::LastFailure();
  PumpFor(1300);  // past Xvfb's auto-repeat delay (about 660 ms)
  ASSERT_TRUE(xs::Succeeds("xdotool keyup Up")) << xs::LastFailure();
  ASSERT_TRUE(PumpUntil([] { return !Logged(WM_KEYUP).empty(); }));
  std::vector<Received> downs = Logged(WM_KEYDOWN);
  ASSERT_GE(downs.size(), 3u);
  EXPECT_EQ(Bits(downs[0]) & previousBit, 0u);  // the first press
  for (size_t i = 1; i < downs.size(); ++i) {
    EXPECT_EQ(downs[i].wParam, static_cast<WPARAM>(VK_UP));
    EXPECT_NE(Bits(downs[i]) & previousBit, 0u) << "repeat " << i;
  }
  EXPECT_EQ(Logged(WM_KEYUP).size(), 1u);
}

TEST_F(InputTest, AltF4EndsInClose) {
  Open(CS_OWNDC);
  ASSERT_TRUE(Press("alt+F4", WM_CLOSE));
  std::vector<Received> commands = Logged(WM_SYSCOMMAND);
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_EQ(commands[0].wParam, static_cast<WPARAM>(SC_CLOSE));
  EXPECT_FALSE(IsWindow(window));  // WM_CLOSE went on to DefWindowProcA
  window = nullptr;
}

TEST_F(InputTest, MouseButtonsAndMotionInClientCoordinates) {
  Open(CS_OWNDC);
  ASSERT_TRUE(xs::Succeeds("xdotool mousemove 40 50")) << xs::LastFailure();  // client origin: the window is at (0, 0) without a WM
  ASSERT_TRUE(PumpUntil([] { return !Logged(WM_MOUSEMOVE).empty(); }));
  Received move = Logged(WM_MOUSEMOVE).back();
  int x = static_cast<SHORT>(LOWORD(move.lParam));
  int y = static_cast<SHORT>(HIWORD(move.lParam));
  Log().clear();
  ASSERT_TRUE(xs::Succeeds("xdotool click 1 click 3")) << xs::LastFailure();
  ASSERT_TRUE(PumpUntil([] { return !Logged(WM_RBUTTONUP).empty(); }));
  std::vector<UINT> buttons;
  for (UINT m : LoggedMessages()) {
    if (m != WM_MOUSEMOVE) buttons.push_back(m);
  }
  // Each press asks the window for its cursor first, as on Windows.
  EXPECT_EQ(buttons, (std::vector<UINT>{WM_SETCURSOR, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_SETCURSOR, WM_RBUTTONDOWN,
                                        WM_RBUTTONUP}));
  Received ask = Logged(WM_SETCURSOR).at(0);
  EXPECT_EQ(ask.wParam, reinterpret_cast<WPARAM>(window));
  EXPECT_EQ(LOWORD(ask.lParam), HTCLIENT);
  EXPECT_EQ(HIWORD(ask.lParam), WM_LBUTTONDOWN);
  Received down = Logged(WM_LBUTTONDOWN).at(0);
  EXPECT_EQ(down.wParam & MK_LBUTTON, static_cast<WPARAM>(MK_LBUTTON));
  EXPECT_EQ(Logged(WM_LBUTTONUP).at(0).wParam & MK_LBUTTON, 0u);
  EXPECT_EQ(static_cast<SHORT>(LOWORD(down.lParam)), x);
  EXPECT_EQ(static_cast<SHORT>(HIWORD(down.lParam)), y);
}

// A quick second click is a double click only for a class that asks for it.
TEST_F(InputTest, DoubleClickOnlyWithClassDoubleClicks) {
  struct Case {
    UINT classStyle;
    std::vector<UINT> expected;
  } cases[] = {
      {CS_OWNDC, {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDOWN, WM_LBUTTONUP}},
      {CS_OWNDC | CS_DBLCLKS, {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP}},
  };
  for (const Case& c : cases) {
    Open(c.classStyle);
    ASSERT_TRUE(xs::Succeeds("xdotool mousemove 60 60 click --repeat 2 --delay 80 1")) << xs::LastFailure();
    ASSERT_TRUE(PumpUntil([] { return Logged(WM_LBUTTONUP).size() >= 2; }));
    std::vector<UINT> buttons;
    for (UINT m : LoggedMessages()) {
      if (m != WM_MOUSEMOVE && m != WM_SETCURSOR) buttons.push_back(m);
    }
    EXPECT_EQ(buttons, c.expected) << std::hex << c.classStyle;
    TearDownWindows(window);
    window = nullptr;
    PumpFor(600);  // so the next pair is not taken as a third and fourth click
  }
}

TEST_F(InputTest, TranslateMessageMakesTheUsLayoutsPunctuation) {
  Open(CS_OWNDC);
  ASSERT_TRUE(Press("shift+1 comma shift+slash bracketleft shift+apostrophe", WM_CHAR, 5));
  std::string typed;
  for (const Received& r : Logged(WM_CHAR)) typed += static_cast<char>(r.wParam);
  EXPECT_EQ(typed, "!,?[\"");
}

// Polls GetAsyncKeyState, which asks the window system itself, until the
// state holds; false after 3 s.
bool AsyncUntil(const std::function<bool()>& done) {
  for (int i = 0; i < 300; ++i) {
    if (done()) return true;
    xs::SleepSeconds(0.01);
  }
  return false;
}

bool Held(SHORT state) { return (state & 0x8000) != 0; }

TEST_F(InputTest, KeyStateAsHeardAndAsOfTheLastMessageTaken) {
  Open(CS_OWNDC);
  // By its keycode: xdotool presses Control_L along with Control_R by name.
  const std::string rightControl = xs::Shell("xmodmap -pke | awk '/= Control_R/ { print $2; exit }'");
  ASSERT_FALSE(rightControl.empty());
  ASSERT_TRUE(xs::Succeeds("xdotool keydown " + rightControl)) << xs::LastFailure();
  ASSERT_TRUE(AsyncUntil([] { return Held(GetAsyncKeyState(VK_CONTROL)); }));
  EXPECT_TRUE(Held(GetAsyncKeyState(VK_RCONTROL)));
  EXPECT_FALSE(Held(GetAsyncKeyState(VK_LCONTROL)));
  // The key-down is in the queue, not yet taken: GetKeyState has not seen it.
  EXPECT_FALSE(Held(GetKeyState(VK_CONTROL)));
  ASSERT_TRUE(PumpUntil([] { return !Logged(WM_KEYDOWN).empty(); }));
  EXPECT_TRUE(Held(GetKeyState(VK_CONTROL)));
  EXPECT_TRUE(Held(GetKeyState(VK_RCONTROL)));
  EXPECT_FALSE(Held(GetKeyState(VK_LCONTROL)));
  ASSERT_TRUE(xs::Succeeds("xdotool keyup " + rightControl)) << xs::LastFailure();
  ASSERT_TRUE(AsyncUntil([] { return !Held(GetAsyncKeyState(VK_CONTROL)); }));
  ASSERT_TRUE(PumpUntil([] { return !Logged(WM_KEYUP).empty(); }));
  EXPECT_FALSE(Held(GetKeyState(VK_CONTROL)));

  // The low bit: pressed since the last call for the key (once).
  ASSERT_TRUE(xs::Succeeds("xdotool key a")) << xs::LastFailure();
  ASSERT_TRUE(AsyncUntil([] { return (GetAsyncKeyState('A') & 1) != 0; }));
  EXPECT_EQ(GetAsyncKeyState('A') & 1, 0);

  // Each press of a key flips its toggle, Caps Lock's as its light does.
  Log().clear();
  ASSERT_TRUE(Press("Caps_Lock", WM_KEYUP));
  EXPECT_EQ(GetKeyState(VK_CAPITAL) & 1, 1);
  Log().clear();
  ASSERT_TRUE(Press("Caps_Lock", WM_KEYUP));
  EXPECT_EQ(GetKeyState(VK_CAPITAL) & 1, 0);
  EXPECT_EQ(GetKeyState(0x1234), 0) << "no such key";
}

TEST_F(InputTest, ButtonsCursorPlaceAndCapture) {
  Open(CS_OWNDC);
  ASSERT_TRUE(xs::Succeeds("xdotool mousemove 100 80 mousedown 1")) << xs::LastFailure();
  ASSERT_TRUE(AsyncUntil([] { return Held(GetAsyncKeyState(VK_LBUTTON)); }));
  ASSERT_TRUE(PumpUntil([] { return !Logged(WM_LBUTTONDOWN).empty(); }));
  EXPECT_TRUE(Held(GetKeyState(VK_LBUTTON)));
  POINT at{};
  ASSERT_TRUE(GetCursorPos(&at));
  EXPECT_EQ(at.x, 100);
  EXPECT_EQ(at.y, 80);

  // With the capture, the window hears the mouse outside it, in its own
  // coordinates; the button's release too.
  EXPECT_EQ(SetCapture(window), nullptr);
  EXPECT_EQ(GetCapture(), window);
  Log().clear();
  ASSERT_TRUE(xs::Succeeds("xdotool mousemove 500 400")) << xs::LastFailure();
  ASSERT_TRUE(PumpUntil([] {
    for (const Received& r : Logged(WM_MOUSEMOVE)) {
      if (static_cast<SHORT>(LOWORD(r.lParam)) > 320) return true;
    }
    return false;
  })) << "no move outside the window reached it";
  POINT origin{0, 0};
  ClientToScreen(window, &origin);
  Received outside = Logged(WM_MOUSEMOVE).back();
  EXPECT_EQ(static_cast<SHORT>(LOWORD(outside.lParam)), 500 - origin.x);
  EXPECT_EQ(static_cast<SHORT>(HIWORD(outside.lParam)), 400 - origin.y);
  EXPECT_EQ(outside.wParam & MK_LBUTTON, static_cast<WPARAM>(MK_LBUTTON));
  ASSERT_TRUE(xs::Succeeds("xdotool mouseup 1")) << xs::LastFailure();
  ASSERT_TRUE(PumpUntil([] { return !Logged(WM_LBUTTONUP).empty(); }));
  EXPECT_FALSE(Held(GetKeyState(VK_LBUTTON)));
  EXPECT_TRUE(Logged(WM_SETCURSOR).empty()) << "not asked while captured";

  Log().clear();
  ASSERT_TRUE(ReleaseCapture());
  ASSERT_EQ(Logged(WM_CAPTURECHANGED).size(), 1u);
  EXPECT_EQ(Logged(WM_CAPTURECHANGED)[0].lParam, 0);
  EXPECT_EQ(GetCapture(), nullptr);
  ASSERT_TRUE(xs::Succeeds("xdotool mousemove 510 410")) << xs::LastFailure();
  PumpFor(300);
  EXPECT_TRUE(Logged(WM_MOUSEMOVE).empty()) << "released: the mouse outside is not the window's";

  // SetCursorPos moves the real pointer.
  ASSERT_TRUE(SetCursorPos(40, 30));
  EXPECT_EQ(xs::Shell("xdotool getmouselocation --shell | head -2 | tr '\\n' ' '"), "X=40 Y=30 ");
}

TEST_F(InputTest, TheWheelAndTheClassCursor) {
  seam::Reset();
  WNDCLASSA wc{};
  wc.style = CS_OWNDC;
  wc.lpfnWndProc = RecordingProc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.hCursor = LoadCursorA(nullptr, IDC_CROSS);
  wc.lpszClassName = testClass;
  ASSERT_NE(RegisterClassA(&wc), 0);
  window = CreateTestWindow("InputTest", 320, 240, 0, 0);
  ShowAndFocus(window);
  Log().clear();
  ASSERT_TRUE(xs::Succeeds("xdotool mousemove 60 70 click 4")) << xs::LastFailure();
  ASSERT_TRUE(PumpUntil([] { return !Logged(WM_MOUSEWHEEL).empty(); }));
  Received wheel = Logged(WM_MOUSEWHEEL).at(0);
  EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(wheel.wParam), WHEEL_DELTA) << "a notch away from the user";
  EXPECT_EQ(static_cast<SHORT>(LOWORD(wheel.lParam)), 60) << "the screen's coordinates";
  EXPECT_EQ(static_cast<SHORT>(HIWORD(wheel.lParam)), 70);

  // The move asked for the cursor, and DefWindowProcA set the class's.
  ASSERT_FALSE(Logged(WM_SETCURSOR).empty());
  HCURSOR arrow = LoadCursorA(nullptr, IDC_ARROW);
  EXPECT_EQ(SetCursor(arrow), wc.hCursor);
  EXPECT_EQ(SetCursor(nullptr), arrow);
  EXPECT_EQ(SetCursor(reinterpret_cast<HCURSOR>(0x4321)), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_CURSOR_HANDLE));
  SetCursor(arrow);
}

}  // namespace
