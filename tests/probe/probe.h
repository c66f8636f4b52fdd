// The Windows API probes: small programs, one source for both systems, that
// print what the calls they make returned and what their window procedures
// received. run.sh builds nothing; it runs each probe on Linux against our
// layer and on Windows (under Wine) against the system's, and compares the
// two logs. See README.md.
#pragma once

#include <cstdarg>
#include <string>
#include <vector>

#include "winapi_extras.h"

namespace probe {

// A probe: its name, the code it runs and the arguments it is started with
// (after the program's name), which let a probe see how they arrive.
struct Probe {
  const char* name;
  void (*run)();
  std::vector<std::string> arguments;
};

struct Registration {
  Registration(const char* name, void (*run)(), std::vector<std::string> arguments);
};

// PROBE(name) { ... } or PROBE(name, "argument", ...) { ... }
#define PROBE(name, ...)                                                            \
  static void probe_##name();                                                      \
  static const probe::Registration probe_registration_##name(#name, probe_##name, \
                                                             {__VA_ARGS__});       \
  static void probe_##name()

// One line of the log, compared between the systems.
void Log(const char* format, ...) __attribute__((format(printf, 1, 2)));
// One line of the log that is only shown ("~ " in front), not compared:
// what the systems are allowed to differ in, such as positions the window
// manager chose, or the whole run of messages of which only some compare.
void Note(const char* format, ...) __attribute__((format(printf, 1, 2)));

// What WinMain was given.
const char* CommandLine();
int ShowCommand();

// "WM_SIZE", or "0x0093" for a message the table does not name.
std::string MessageName(UINT message);
// Windows' name of a last-error value the probes meet, or its number.
std::string ErrorName(DWORD error);
// The call's result and the last error, which was cleared before the call:
// "0 (ERROR_INVALID_WINDOW_HANDLE)"; "1" when the error stayed clear.
std::string Result(long long value);

// ------------------------------------------------------------ the recorder
// Every message the recording procedure is called with, in order; `queued`
// when it came through DispatchMessageA of a message taken from the queue
// (by Pump), not sent.
struct Received {
  HWND window;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  bool queued;
};
std::vector<Received>& Messages();

// When set, the recording procedure asks it first; a true result is
// returned as is (the value in *result); otherwise DefWindowProcA answers.
typedef bool (*Answer)(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
void SetAnswer(Answer answer);
LRESULT CALLBACK RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The class "Probe" (RecordingProc, the given style), registered once.
extern const char* const kClass;
void RegisterProbeClass(UINT style = CS_OWNDC);
// An overlapped window of the probe class with the given outer size.
HWND MakeWindow(const char* title, int width = 320, int height = 240, DWORD style = WS_OVERLAPPEDWINDOW,
                LPVOID parameter = nullptr);

// Takes, translates and dispatches what the queue holds (for at least
// `milliseconds`, and until it runs empty), marking what it dispatches as
// queued; WM_QUIT ends it early and is logged. The number of messages taken.
int Pump(int milliseconds = 0);

// Logs the messages received since the last call (or Clear): those in
// `compared` as compared lines, in order, with where they came from, every
// one of them as a note. Then clears the record.
void LogMessages(const char* what, const std::vector<UINT>& compared);
void Clear();
// How many of the messages received since the last Clear were of the kind.
int Count(UINT message);

}  // namespace probe
