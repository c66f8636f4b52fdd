// The test seam's state. Built only into the test builds of the platform
// layer. Nothing here changes an operation's behaviour unless a test has asked
// for it, and nothing is counted or recorded until a test engages the seam
// (Reset or any setting), so a long-running user keeps no trace.
#include "seam.h"

#include <deque>
#include <map>
#include <set>

#include "seam_hooks.h"

namespace {

struct SeamState {
  bool engaged = false;
  bool tracing = true;
  std::deque<int> boxAnswers;
  std::vector<seam::BoxRecord> boxes;
  std::map<std::string, int> callCounts;                 // calls since the rule was set
  std::map<std::string, std::set<int>> failOn;           // call numbers that fail
  std::set<std::string> failAlways;
  std::vector<seam::Call> trace;
  size_t traceDropped = 0;
  bool ticksSet = false;
  uint32_t ticks = 0;
  std::function<void(int)> peekHook;
  int idleCount = 0;
  std::map<std::string, std::function<void()>> callHooks;  // operation -> test code at its start
};

SeamState& State() {
  static SeamState state;
  return state;
}

}  // namespace

namespace seam {

static SeamState& Engaged() {
  SeamState& s = State();
  s.engaged = true;
  return s;
}

void Reset() {
  State() = SeamState();
  State().engaged = true;
}

void QueueBoxAnswer(int answer) { Engaged().boxAnswers.push_back(answer); }
size_t PendingBoxAnswers() { return State().boxAnswers.size(); }
const std::vector<BoxRecord>& Boxes() { return State().boxes; }

void FailCall(const std::string& operation, int nth) {
  SeamState& s = Engaged();
  if (nth < 1) nth = 1;
  s.failOn[operation].insert(s.callCounts[operation] + nth);
}

void FailAlways(const std::string& operation) { Engaged().failAlways.insert(operation); }

const std::vector<Call>& Trace() { return State().trace; }
void ClearTrace() {
  State().trace.clear();
  State().traceDropped = 0;
}
size_t TraceDropped() { return State().traceDropped; }
void SetTracing(bool on) { Engaged().tracing = on; }

std::vector<std::string> TraceNames() {
  std::vector<std::string> names;
  for (const Call& c : State().trace) names.push_back(c.name);
  return names;
}

void SetTicks(uint32_t ticks) {
  Engaged().ticksSet = true;
  State().ticks = ticks;
}
void UseRealTicks() { State().ticksSet = false; }

void SetPeekHook(std::function<void(int)> hook) { Engaged().peekHook = std::move(hook); }

void RunAtCall(const std::string& operation, std::function<void()> hook) {
  SeamState& s = Engaged();
  if (hook) {
    s.callHooks[operation] = std::move(hook);
  } else {
    s.callHooks.erase(operation);
  }
}

}  // namespace seam

namespace varngl_platform {

bool SeamEngaged() { return State().engaged; }

void SeamStep(const char* step) {
  SeamState& s = State();
  if (!s.engaged) return;
  auto hook = s.callHooks.find(step);
  if (hook != s.callHooks.end()) {
    // Copy first: the hook may replace itself or reset the seam.
    std::function<void()> run = hook->second;
    run();
  }
}

bool SeamInjected(const char* operation, const std::string& detail) {
  SeamState& s = State();
  if (!s.engaged) return false;
  SeamStep(operation);
  int n = ++s.callCounts[operation];
  bool fail = s.failAlways.count(operation) > 0;
  auto rule = s.failOn.find(operation);
  if (rule != s.failOn.end() && rule->second.erase(n) > 0) fail = true;
  if (fail) SeamRecord(operation, detail, 0, true);
  return fail;
}

// A running main loop adds entries for ever; keeping the oldest ones (the
// set-up) and the newest ones (the teardown) bounds the memory.
const size_t traceLimit = size_t{1} << 18;
const size_t traceHead = traceLimit / 4;

void SeamRecord(const char* operation, const std::string& detail, uintptr_t handle, bool failed) {
  SeamState& s = State();
  if (!s.engaged || !s.tracing) return;
  if (s.trace.size() >= traceLimit) {
    size_t drop = traceLimit / 4;
    s.trace.erase(s.trace.begin() + static_cast<std::ptrdiff_t>(traceHead),
                  s.trace.begin() + static_cast<std::ptrdiff_t>(traceHead + drop));
    s.traceDropped += drop;
  }
  s.trace.push_back(seam::Call{operation, detail, handle, failed});
}

bool SeamTakeBoxAnswer(int* answer) {
  SeamState& s = State();
  if (s.boxAnswers.empty()) return false;
  *answer = s.boxAnswers.front();
  s.boxAnswers.pop_front();
  return true;
}

void SeamRecordBox(const void* owner, const char* text, const char* caption, unsigned flags, int answer,
                   bool shown) {
  if (!State().engaged) return;
  State().boxes.push_back(seam::BoxRecord{static_cast<HWND>(const_cast<void*>(owner)), text ? text : "", caption ? caption : "",
                                          flags, answer, shown});
}

void SeamRunPeekHook() {
  SeamState& s = State();
  if (s.peekHook) {
    // Copy first: the hook may replace itself or reset the seam.
    std::function<void(int)> hook = s.peekHook;
    hook(s.idleCount);
  }
}

void SeamNoteIdle() { ++State().idleCount; }

bool SeamTicks(uint32_t* ticks) {
  if (!State().ticksSet) return false;
  *ticks = State().ticks;
  return true;
}

}  // namespace varngl_platform
