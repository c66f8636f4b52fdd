// The message storm: 10^6 random window messages (10^5 under the
// sanitizers) posted to the running program between frames, each drained by
// its own loop through TranslateMessage and DispatchMessageA. After every pass the scene's
// invariants hold, the fields no message may reach are untouched, and the
// key and button entries are exactly what the messages said.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "app_state.h"
#include "program_driver.h"
#include "seam.h"

namespace {

#ifndef VARNGL_ASAN
const long kMessages = 1000000;
#else
// A tenth under the sanitizers: every kind of message and parameter still
// comes thousands of times, and one stray index is enough for them.
const long kMessages = 100000;
#endif
const int kBatch = 1000;  // messages posted per idle pass

// Message ids the window procedure handles. WM_CLOSE is left out: it ends
// the loop (tested on its own), and the storm would spend its time restarting.
const UINT kHandled[] = {WM_ACTIVATE, WM_SYSCOMMAND, WM_KEYDOWN,     WM_KEYUP,      WM_SIZE,
                         WM_LBUTTONDOWN, WM_LBUTTONUP, WM_RBUTTONDOWN, WM_RBUTTONUP};
// Others that carry plain values (no pointers, which only the system sends),
// all passed on to DefWindowProcA.
const UINT kPassedOn[] = {WM_NULL,       WM_MOVE,        WM_SETFOCUS,     WM_KILLFOCUS,   WM_PAINT,
                          WM_ERASEBKGND, WM_SHOWWINDOW,  WM_ACTIVATEAPP,  WM_SETCURSOR,   WM_CHAR,
                          WM_SYSKEYDOWN, WM_SYSKEYUP,    WM_SYSCHAR,      WM_MOUSEMOVE,   WM_LBUTTONDBLCLK,
                          WM_RBUTTONDBLCLK, WM_MBUTTONDOWN, WM_MBUTTONUP, WM_MOUSEWHEEL};

struct Generator {
  std::mt19937_64 random;

  uint64_t Any() { return random(); }
  uint64_t Below(uint64_t n) { return random() % n; }

  // Key codes: the table's range, just past it, 16-bit and anything at all.
  WPARAM KeyCode() {
    switch (Below(4)) {
      case 0: case 1: return Below(256);
      case 2: return 256 + Below(65536 - 256);
      default: return Any();
    }
  }

  WPARAM ParameterFor(UINT message) {
    if (message == WM_KEYDOWN || message == WM_KEYUP || message == WM_CHAR || message == WM_SYSKEYDOWN ||
        message == WM_SYSKEYUP)
      return KeyCode();
    if (message == WM_SYSCOMMAND && Below(2) == 0) return Below(2) ? SC_SCREENSAVE : SC_MONITORPOWER;
    return Below(2) ? Any() : Below(0x10000);
  }

  UINT MessageId() {
    switch (Below(8)) {
      case 0: case 1: case 2: case 3: return kHandled[Below(std::size(kHandled))];
      case 4: case 5: return kPassedOn[Below(std::size(kPassedOn))];
      case 6: return static_cast<UINT>(WM_USER + Below(0x10000 - WM_USER));  // private and registered ids
      default: return static_cast<UINT>(WM_USER + Below(0xFFFFFFFFu - WM_USER));
    }
  }
};

// The fields of AppState that no window message may change.
struct Untouchable {
  HINSTANCE instance;
  HWND windowHandle;
  HDC deviceContext;
  HGLRC renderContext;
  bool fullscreen;
  PIXELFORMATDESCRIPTOR pixelFormatRequest;
  unsigned int textures[6];
  float lightAmbient[4];
  float lightDiffuse[4];
  float lightX, lightZ, lightW;

  static Untouchable Of(const AppStateRecord& s) {
    Untouchable u;
    std::memset(&u, 0, sizeof(u));  // padding too, for memcmp
    u.instance = s.instance;
    u.windowHandle = s.windowHandle;
    u.deviceContext = s.deviceContext;
    u.renderContext = s.renderContext;
    u.fullscreen = s.fullscreen;
    u.pixelFormatRequest = s.pixelFormatRequest;
    std::memcpy(u.textures, s.textures, sizeof(u.textures));
    std::memcpy(u.lightAmbient, s.lightAmbient, sizeof(u.lightAmbient));
    std::memcpy(u.lightDiffuse, s.lightDiffuse, sizeof(u.lightDiffuse));
    u.lightX = s.lightPosition[0];
    u.lightZ = s.lightPosition[2];
    u.lightW = s.lightPosition[3];
    return u;
  }
  bool operator==(const Untouchable& o) const { return std::memcmp(this, &o, sizeof(*this)) == 0; }
};

// The keys whose entries the loop clears when it acts on them: those of the
// program's key table, whichever a scene adds, found by setting every entry
// for one idle pass. Escape would end the loop and F1 toggle the window; the
// storm releases both before every frame. (A probe that saw nothing would
// leave the table's keys to fail the storm.)
std::vector<bool> KeysConsumedByLoop() {
  std::vector<bool> consumed(256, false);
  consumed[VK_F1] = true;
  driver::ResetProgram();
  driver::RunProgram({IDNO, IDYES}, [&](int pass) {
    if (pass == 1) {
      for (int key = 0; key < 256; ++key) AppState.keyDown[key] = key != VK_ESCAPE && key != VK_F1;
    } else if (pass == 2) {
      for (int key = 0; key < 256; ++key)
        if (key != VK_ESCAPE && key != VK_F1 && !AppState.keyDown[key]) consumed[key] = true;
      driver::PostClose();
    }
  });
  return consumed;
}

TEST(MessageStorm, RandomMessagesKeepInvariantsAndTouchNothingElse) {
  const char* seedText = std::getenv("VARNGL_STORM_SEED");
  const uint64_t seed = seedText != nullptr ? std::strtoull(seedText, nullptr, 10) : 20240607;
  SCOPED_TRACE("seed " + std::to_string(seed) + " (VARNGL_STORM_SEED)");
  Generator gen{std::mt19937_64(seed)};

  driver::EnterBuildDirectory();
  const std::vector<bool> consumedByLoop = KeysConsumedByLoop();
  driver::ResetProgram();
  long posted = 0;
  int runs = 0;
  int failedPasses = 0;
  while (posted < kMessages && failedPasses == 0) {
    ++runs;
    Untouchable expected{};
    bool expectedKeys[256] = {};
    bool expectedButton = false;
    bool started = false;
    const int status = driver::RunProgram({IDNO, IDYES}, [&](int) {
      seam::ClearTrace();  // a million calls would otherwise stay in the trace
      if (failedPasses > 0) return;
      const AppStateRecord& s = AppState;
      if (!started) {
        expected = Untouchable::Of(s);
        std::memcpy(expectedKeys, s.keyDown, sizeof(expectedKeys));
        expectedButton = s.leftButtonDown;
        started = true;
      }
      std::vector<std::string> wrong;
      if (!(s.spinSpeed >= 0.0f)) wrong.push_back("spinSpeed " + std::to_string(s.spinSpeed));
      if (s.textureIndex < 0 || s.textureIndex > 5) wrong.push_back("textureIndex " + std::to_string(s.textureIndex));
      if (!(Untouchable::Of(s) == expected)) wrong.push_back("a field no message may reach changed");
      if (s.leftButtonDown != expectedButton) wrong.push_back("leftButtonDown");
      for (int key = 0; key < 256; ++key) {
        const bool want = !consumedByLoop[key] && expectedKeys[key];
        if (s.keyDown[key] != want) wrong.push_back("keyDown[" + std::to_string(key) + "]");
      }
      if (!wrong.empty()) {
        ADD_FAILURE() << "after " << posted << " messages: " << ::testing::PrintToString(wrong);
        ++failedPasses;
        driver::PostClose();
        return;
      }
      if (posted >= kMessages) {
        driver::PostClose();
        return;
      }

      for (int i = 0; i < kBatch; ++i) {
        const UINT message = gen.MessageId();
        const WPARAM wParam = gen.ParameterFor(message);
        const LPARAM lParam = static_cast<LPARAM>(gen.Any());
        PostMessageA(s.windowHandle, message, wParam, lParam);
        if ((message == WM_KEYDOWN || message == WM_KEYUP) && wParam < 256) expectedKeys[wParam] = message == WM_KEYDOWN;
        if (message == WM_LBUTTONDOWN || message == WM_LBUTTONUP) expectedButton = message == WM_LBUTTONDOWN;
        // Deactivated or minimised, the window forgets the held button.
        if (message == WM_ACTIVATE && (LOWORD(wParam) == WA_INACTIVE || HIWORD(wParam) != 0)) expectedButton = false;
      }
      posted += kBatch;
      // Released again before the frame: Escape would end the loop and F1
      // toggle the window, and the storm is about the messages.
      driver::PostKeyUp(VK_ESCAPE);
      driver::PostKeyUp(VK_F1);
      expectedKeys[VK_ESCAPE] = expectedKeys[VK_F1] = false;
    });
    EXPECT_EQ(status, 0);
    // Alt+F4 or SC_CLOSE drawn at random close the window; start again.
    ASSERT_LT(runs, 500) << "the program kept ending";
  }
  EXPECT_GE(posted, kMessages);
  RecordProperty("runs", runs);  // more than one when a random Alt+F4 or SC_CLOSE closed the window
  for (const seam::BoxRecord& box : seam::Boxes()) EXPECT_EQ(box.caption, "Start FullScreen?") << box.text;
}

}  // namespace
