// The tests' X session helpers: child processes, windows found by title,
// keys and the mouse through xdotool, window state through xwininfo and
// xprop, screenshots through ImageMagick's import. For end-to-end tests that
// act as a user would and for the platform layer's tests alike. Every wait
// has a deadline; nothing here asserts.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

namespace xs {

// ---- processes
struct Process {
  pid_t pid = -1;
  bool exited = false;
  int status = -1;  // exit code, or 128 + signal number
  std::string log;  // file that receives its standard output and error
};

// A new empty directory under /tmp.
std::string MakeWorkDir();
// Starts `program` in `workDir`; pid is -1 when it could not be started.
// `environment` changes the program's environment: "NAME=value" sets a
// variable, a bare "NAME" removes it.
Process Start(const std::string& program, const std::string& workDir,
              const std::vector<std::string>& environment = {});
// Waits up to `seconds` for the process to end; true (with status) if it did.
bool WaitForExit(Process& process, double seconds);
// True while the process runs.
bool Running(Process& process);
// Kills the process if it still runs and reaps it; safe to call twice.
void Kill(Process& process);
// The process's output so far.
std::string ReadLog(const Process& process);

// ---- windows
using WindowId = unsigned long;

// Visible windows whose name matches the extended regular expression.
std::vector<WindowId> FindWindows(const std::string& nameRegex);
// The first such window within `seconds`, or 0. Gives up early when
// `process` is given and has ended.
WindowId WaitForWindow(const std::string& nameRegex, double seconds, Process* process = nullptr);
// A window whose title is exactly `title`, as xwininfo reports it (SDL message
// boxes set only the UTF-8 title, which xdotool's search does not see); 0 if none.
WindowId FindTitled(const std::string& title);
WindowId WaitForTitled(const std::string& title, double seconds, Process* process = nullptr);
// True once no window is titled `title` any more, within `seconds`.
bool WaitForTitledGone(const std::string& title, double seconds);
// The window's title, "" when it is gone.
std::string WindowName(WindowId window);
// Waits until the window's title matches the regular expression; the last title seen.
std::string WaitForName(WindowId window, const std::string& nameRegex, double seconds);

struct Geometry {
  int x = 0, y = 0;           // absolute position of the window's own area
  int width = 0, height = 0;  // its size (the client area: decorations are the manager's)
};
bool GetGeometry(WindowId window, Geometry* geometry);
// The frame the window manager has put around the window, as it reports it
// in _NET_FRAME_EXTENTS; false when it reports none.
struct Extents {
  int left = 0, right = 0, top = 0, bottom = 0;
};
bool FrameExtents(WindowId window, Extents* extents);
// Where the window's outer frame begins: its client area's corner less the
// frame's left and top (the client's corner when there is no frame).
bool OuterCorner(WindowId window, int* x, int* y);
// The X screen's size, as RandR has it now.
bool ScreenSize(int* width, int* height);
// True once the screen is `width` x `height`, within `seconds`.
bool WaitForScreenSize(int width, int height, double seconds);
// An output that shows part of the screen, as xrandr lists it.
struct Output {
  std::string name;
  Geometry area;  // its place on the screen and its mode's size
  bool primary = false;
};
// The outputs that are on, in xrandr's order.
std::vector<Output> Outputs();
// The whole of RandR's picture of the screen, as xrandr prints it: size,
// outputs with their modes (the current one marked) and monitors.
std::string RandrLayout();
// True when the window manager reports the window as fullscreen.
bool NetWmFullscreen(WindowId window);

// Waits for the message box titled `title` and presses `key` in it ("Return"
// takes the first button, Yes or OK; "Escape" takes No); true once it is gone.
bool AnswerBox(const std::string& title, const std::string& key, double seconds, Process* process = nullptr);

// ---- input
// xdotool key names, e.g. "Escape", "Return", "Up", "F1", "alt+F4".
// Sent to the window (a synthetic event; needs no focus). False also when the
// window went away between press and release, as it does for Escape and F1.
bool KeyTo(WindowId window, const std::string& keys);
// Pressed on the keyboard (held briefly), to whichever window has the focus.
bool Type(const std::string& keys);
// Gives the window the focus and raises it.
bool Activate(WindowId window);
// Asks the window manager to minimise (iconify) the window.
bool Minimise(WindowId window);
// As a user does it: activates the window, then types `keys` on the keyboard.
bool Press(WindowId window, const std::string& keys);

// ---- screen
struct Picture {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;  // top row first
  const uint8_t* At(int x, int y) const { return &rgb[(static_cast<size_t>(y) * width + x) * 3]; }
};
// Bounds of the pixels inside `area` that are not black (any channel above
// `threshold`), in screen coordinates; false when all are black.
struct Bounds {
  int left = 0, top = 0, right = 0, bottom = 0;  // inclusive
};
bool LitBounds(const Picture& picture, const Geometry& area, Bounds* bounds, int threshold = 16);
// Number of pixels inside `area` that differ between two pictures of the screen.
long CountDifferent(const Picture& a, const Picture& b, const Geometry& area);
// The most pixels of `area` that changed between consecutive screenshots,
// `looks` of them 0.3 s apart (-1 when a screenshot fails). The spinning
// cube looks the same after a third of a turn about its diagonal, which one
// pair of looks can meet by chance; three pairs in a row hardly.
long MostChanged(const Geometry& area, int looks);
// The whole screen as PPM: through `import -window root`, or the shell
// command in VARNGL_SCREENSHOT (set by tests/wayland_run.sh: XWayland's root
// window holds no picture). A refusal is written to standard error with the
// command's message, and kept as LastFailure().
bool Screenshot(Picture* picture);
// Reads a binary PPM (P6, maxval up to 65535); false on anything malformed.
bool ParsePpm(const std::string& bytes, Picture* picture);

// The last screenshots Screenshot() took (up to three), oldest first: what a
// failed test saw last.
const std::vector<Picture>& RecentScreenshots();

// ---- helpers
// Standard output of a shell command (a query: an empty answer is "none").
std::string Shell(const std::string& command);
// True when a shell command succeeds; its output is dropped. When it fails,
// LastFailure() gives its command, exit status and message, for the failing
// assertion to show (KeyTo, Type, Press, Activate and Minimise succeed as
// their last command does).
bool Succeeds(const std::string& command);
std::string LastFailure();
void SleepSeconds(double seconds);
// An X window id as xdotool and xwininfo take it: "0x1200007".
std::string HexId(WindowId window);

}  // namespace xs
