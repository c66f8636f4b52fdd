// MessageBoxA on SDL's message box, with the buttons and default keys of the
// Windows box types: Return takes the first button, Escape takes Cancel, No
// on a Yes/No box, or OK on an OK box. The box has Windows' colours on every
// screen depth.
//
// Differences from Windows: while the box is open the window procedure is
// not called; what happens to the program's windows meanwhile is queued and
// delivered by the next PeekMessageA. SDL's box knows no letter keys (no Y
// or N). A box without an owner is shown as a transient of the window that
// has the focus, so that the window manager gives that window the focus back
// when the box goes, as Windows does. A box that cannot be shown (no
// display) writes its caption and text to stderr and returns 0; after a stop
// signal boxes are not shown either (one already open is ended) and return
// their Escape answer. A box that is lost while it is up (another client
// kills it, as xkill does, or closes its window) returns 0 too, as one that
// could not be shown. VARNGL_ECHO_BOXES=1 writes a shown box's words to
// stderr as well.
#include <X11/Xlib.h>
#include <pthread.h>
#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "desktop.h"
#include "stop_signals.h"

using namespace varngl_platform;

namespace {

const Uint32 returnKey = SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
const Uint32 escapeKey = SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;

struct BoxButtons {
  UINT type;  // MB_OK, MB_YESNO, ...
  int count;
  SDL_MessageBoxButtonData buttons[3];
};

const BoxButtons boxTypes[] = {
    {MB_OK, 1, {{returnKey | escapeKey, IDOK, "OK"}}},
    {MB_OKCANCEL, 2, {{returnKey, IDOK, "OK"}, {escapeKey, IDCANCEL, "Cancel"}}},
    {0x2 /* MB_ABORTRETRYIGNORE */, 3, {{returnKey, IDABORT, "Abort"}, {0, IDRETRY, "Retry"}, {0, IDIGNORE, "Ignore"}}},
    {MB_YESNOCANCEL, 3, {{returnKey, IDYES, "Yes"}, {0, IDNO, "No"}, {escapeKey, IDCANCEL, "Cancel"}}},
    {MB_YESNO, 2, {{returnKey, IDYES, "Yes"}, {escapeKey, IDNO, "No"}}},
    {0x5 /* MB_RETRYCANCEL */, 2, {{returnKey, IDRETRY, "Retry"}, {escapeKey, IDCANCEL, "Cancel"}}},
};

const BoxButtons* ButtonsFor(UINT flags) {
  for (const BoxButtons& box : boxTypes) {
    if (box.type == (flags & MB_TYPEMASK)) return &box;
  }
  return nullptr;
}

Uint32 IconFor(UINT flags) {
  switch (flags & MB_ICONMASK) {
    case MB_ICONHAND:
      return SDL_MESSAGEBOX_ERROR;
    case MB_ICONEXCLAMATION:
      return SDL_MESSAGEBOX_WARNING;
    default:
      return SDL_MESSAGEBOX_INFORMATION;  // SDL has no question icon
  }
}

int EscapeAnswer(const BoxButtons& buttons) {
  for (int i = 0; i < buttons.count; ++i) {
    if ((buttons.buttons[i].flags & escapeKey) != 0) return buttons.buttons[i].buttonid;
  }
  return 0;
}

// Windows' box colours: the grey 3D face, black text.
const SDL_MessageBoxColor windowsColours[SDL_MESSAGEBOX_COLOR_MAX] = {
    {240, 240, 240},  // background
    {0, 0, 0},        // text
    {173, 173, 173},  // button border
    {225, 225, 225},  // button face
    {0, 120, 215},    // text of the button under the mouse
};

// SDL's X11 box takes each colour's 0xRRGGBB as the pixel value, whatever
// the screen's depth: on a 16-bit screen grey comes out teal. So the colours
// go in as the screen's own pixel values, spread over r, g and b.
SDL_MessageBoxColorScheme SchemeForScreen() {
  SDL_MessageBoxColorScheme scheme{};
  SDL_DisplayMode mode{};
  SDL_PixelFormat* format =
      SDL_GetDesktopDisplayMode(kPrimaryDisplay, &mode) == 0 ? SDL_AllocFormat(mode.format) : nullptr;
  for (int i = 0; i < SDL_MESSAGEBOX_COLOR_MAX; ++i) {
    SDL_MessageBoxColor colour = windowsColours[i];
    if (format != nullptr) {
      Uint32 pixel = SDL_MapRGB(format, colour.r, colour.g, colour.b);
      colour = {static_cast<Uint8>(pixel >> 16), static_cast<Uint8>(pixel >> 8), static_cast<Uint8>(pixel)};
    }
    scheme.colors[i] = colour;
  }
  SDL_FreeFormat(format);
  return scheme;
}

// SDL draws its box in a process of its own, forked from the program, on an
// X connection of its own. When the box is lost, that process meets an X
// error, and Xlib's default handling ends it with exit(): the program's exit
// handlers then run in the copy, over the program's own X connection, which
// breaks it; and SDL asks again through zenity, the fallback it has for a
// box without an owner. So while a box is up, an X error in any process but
// the program ends that process at once and marks the box lost, and a process
// forked after that (the fallback) ends before it starts.
struct BoxWatch {
  pid_t program = 0;                      // 0 while no box is up
  volatile sig_atomic_t* lost = nullptr;  // shared with the processes forked meanwhile
  XErrorHandler previousError = nullptr;
  XIOErrorHandler previousIo = nullptr;
};
BoxWatch watch;

[[noreturn]] void EndLostBox() {
  *watch.lost = 1;
  _exit(1);
}

int OnXError(Display* display, XErrorEvent* event) {
  if (getpid() != watch.program) EndLostBox();
  return watch.previousError != nullptr ? watch.previousError(display, event) : 0;
}

int OnXIoError(Display* display) {
  if (getpid() != watch.program) EndLostBox();
  return watch.previousIo != nullptr ? watch.previousIo(display) : 0;
}

// In every process forked from the program; SDL reads 128 and above as a
// box that could not be started.
void NoFallbackForALostBox() {
  if (watch.program != 0 && *watch.lost != 0) _exit(128);
}

bool StartBoxWatch() {
  if (watch.lost == nullptr) {
    void* page = mmap(nullptr, sizeof(sig_atomic_t), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (page == MAP_FAILED) return false;
    watch.lost = static_cast<volatile sig_atomic_t*>(page);
    pthread_atfork(nullptr, nullptr, NoFallbackForALostBox);
  }
  *watch.lost = 0;
  watch.program = getpid();
  watch.previousError = XSetErrorHandler(OnXError);
  watch.previousIo = XSetIOErrorHandler(OnXIoError);
  return true;
}

// True when the box was lost.
bool EndBoxWatch(bool started) {
  if (!started) return false;
  XSetErrorHandler(watch.previousError);
  XSetIOErrorHandler(watch.previousIo);
  watch.program = 0;
  return *watch.lost != 0;
}

// A box nobody can see: its words go to stderr.
int Unshown(const char* caption, const char* text, int answer) {
  std::fprintf(stderr, "%s: %s\n", caption, text);
  return answer;
}

// With VARNGL_ECHO_BOXES set (and not 0), a box that is shown puts its words
// on stderr too, in the same form, for a script that answers the boxes and
// must say what they said (SDL's box keeps its text out of reach).
bool EchoBoxes() {
  static const char* echo = std::getenv("VARNGL_ECHO_BOXES");
  return echo != nullptr && *echo != '\0' && std::strcmp(echo, "0") != 0;
}

// The real, modal box; 0 when it cannot be shown, as on Windows.
int ShowRealBox(HWND owner, const char* text, const char* caption, UINT flags) {
  const BoxButtons* buttons = ButtonsFor(flags);
  if (buttons == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  if (StopRequested()) return Unshown(caption, text, EscapeAnswer(*buttons));
  if (!EnsureVideo()) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return Unshown(caption, text, 0);
  }
  // What is already waiting goes ahead of what arrives while the box is up.
  PumpSdlEvents();
  // After a box that was nobody's transient, weston now and then left a
  // fullscreen window without the focus.
  WindowRecord* ownerRecord = FindWindowRecord(owner != nullptr ? owner : Platform().focus);
  if (ownerRecord != nullptr && !ownerRecord->visible) ownerRecord = nullptr;
  std::string utf8Text = Utf8FromAnsi(text);
  std::string utf8Caption = Utf8FromAnsi(caption);
  SDL_MessageBoxData box{};
  box.flags = IconFor(flags);
  box.window = ownerRecord != nullptr ? ownerRecord->native.sdl : nullptr;
  box.title = utf8Caption.c_str();
  box.message = utf8Text.c_str();
  box.numbuttons = buttons->count;
  box.buttons = buttons->buttons;
  SDL_MessageBoxColorScheme scheme = SchemeForScreen();
  box.colorScheme = &scheme;
  if (EchoBoxes()) std::fprintf(stderr, "%s: %s\n", caption, text);
  int chosen = 0;
  bool watched = StartBoxWatch();
  int shown = SDL_ShowMessageBox(&box, &chosen);
  if (EndBoxWatch(watched)) return 0;  // lost: as a box that could not be shown
  if (shown != 0) {
    // The desktop guard ends an open box after a stop signal.
    if (StopRequested()) return Unshown(caption, text, EscapeAnswer(*buttons));
    ReportSdlError("SDL_ShowMessageBox");
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return Unshown(caption, text, 0);
  }
  // SDL answers -1 when the box was closed without a button: like Escape.
  return chosen < 0 ? EscapeAnswer(*buttons) : chosen;
}

}  // namespace

int WINAPI MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
  return RunMessageBox(owner, text, caption, type, ShowRealBox);
}
