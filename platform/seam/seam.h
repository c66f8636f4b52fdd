// Test seam of the platform layer: scripted message-box answers, injected
// failures, a trace of the operations called and a settable clock.
// Only tests include this header. With nothing scripted every operation is real.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "winapi_extras.h"

namespace seam {

// Forgets every answer, fault, trace entry, box record and clock setting.
void Reset();

// ---- message boxes
// The next MessageBoxA returns `answer` without showing anything. Answers are
// used in the order queued; once they run out, boxes are real again.
void QueueBoxAnswer(int answer);
// Number of queued answers not used yet.
size_t PendingBoxAnswers();

struct BoxRecord {
  HWND owner;
  std::string text;
  std::string caption;
  UINT flags;
  int answer;   // what MessageBoxA returned
  bool shown;   // false when a scripted answer was used
};
// Every box asked for since the last Reset, scripted or real, in order.
const std::vector<BoxRecord>& Boxes();

// ---- injected failures
// The nth call (1 = the next) of `operation` from now on fails: it does
// nothing and returns the operation's failure value. `operation` is the Windows
// name, e.g. "wglMakeCurrent". Several rules may be set at once.
void FailCall(const std::string& operation, int nth = 1);
// Every call of `operation` fails until Reset.
void FailAlways(const std::string& operation);

// ---- trace
struct Call {
  std::string name;     // e.g. "CreateWindowExA"
  std::string detail;   // key arguments, e.g. "OpenGL" or "640x480x16"
  uintptr_t handle;     // the handle made or acted on, 0 when none
  bool failed;          // the call reported failure (real or injected)
};
// Every platform operation the program may call appends one entry, once a
// test has engaged the seam (Reset, or any of the settings above); before
// that nothing is recorded, so the program itself keeps no trace.
const std::vector<Call>& Trace();
// Tracing can be switched off by a user of the seam that needs only its
// answers or hook (a benchmark, say), so that a long run keeps no record.
void SetTracing(bool on);
void ClearTrace();
// The trace keeps at most 2^18 entries: past that, entries from the middle
// (after the first 2^16) are dropped in blocks, so both the set-up and the
// latest calls stay. This counts the entries dropped.
size_t TraceDropped();
// Names of the traced calls, in order, for compact comparisons.
std::vector<std::string> TraceNames();

// ---- test code inside a call
// `hook` runs each time `operation` begins, before anything else it does
// (injected failures included), until Reset or until replaced by an empty
// hook. It may change what the call sees: a test truncates a file there to
// make another program's interference happen at a known point.
// `operation` may also name a step inside a call, where the layer has one:
//   "MapViewOfFile:read"  a view's bytes were read (or the file mapped), not
//                         yet checked against the file;
//   "SetDIBits:converted" the pixels were converted, their view not yet
//                         checked.
void RunAtCall(const std::string& operation, std::function<void()> hook);

// ---- time
// GetTickCount returns `ticks` (and nothing else) until Reset or UseRealTicks.
void SetTicks(uint32_t ticks);
void UseRealTicks();

// ---- driving a message loop
// `hook` runs at the start of every PeekMessageA (after pending input has been
// turned into messages), with the number of earlier PeekMessageA calls that
// found the queue empty. Messages it posts are seen by that same call, so a
// test can feed a running main loop message by message.
void SetPeekHook(std::function<void(int idleCount)> hook);

}  // namespace seam
