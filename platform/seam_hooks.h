// Where a platform operation meets the test seam. In test builds
// (VARNGL_SEAM defined) a test can make any call fail, read a trace of the
// calls, answer message boxes, set the clock and feed a running message loop
// (platform/seam/seam.h). In the shipped build every hook below is an empty
// inline function: it compiles to nothing and leaves no symbol behind.
//
// A call site uses one SeamCall:
//   SeamCall call("ShowWindow", [&] { return std::to_string(command); });
//   if (call.Fails()) return FALSE;           // a test asked for a failure
//   ...
//   call.Done(window, record == nullptr);     // handle acted on or made; failed
// A call whose failures set the last error fails in one line:
//   if (call.FailsWith(ERROR_NOT_ENOUGH_MEMORY)) return nullptr;
// The detail (the key arguments, for the trace) is made only when a test is
// looking.
#pragma once

#include <cstdint>
#include <string>

#include "winapi_extras.h"

namespace varngl_platform {

#if defined(VARNGL_SEAM)

// Implemented by the seam library (platform/seam/seam.cpp).
bool SeamEngaged();
bool SeamInjected(const char* operation, const std::string& detail);
void SeamRecord(const char* operation, const std::string& detail, uintptr_t handle, bool failed);
bool SeamTakeBoxAnswer(int* answer);
void SeamRecordBox(const void* owner, const char* text, const char* caption, unsigned flags, int answer,
                   bool shown);
bool SeamTicks(uint32_t* ticks);
// PeekMessageA runs the test's hook on entry and notes when it finds the
// queue empty.
void SeamRunPeekHook();
void SeamNoteIdle();
// A named point between two steps of an operation ("MapViewOfFile:read"):
// runs the code a test set there with seam::RunAtCall. Neither counted nor
// traced, so no failure can be injected at it.
void SeamStep(const char* step);

class SeamCall {
 public:
  explicit SeamCall(const char* operation) : operation_(operation) {}
  template <typename MakeDetail>
  SeamCall(const char* operation, MakeDetail makeDetail) : operation_(operation) {
    if (SeamEngaged()) detail_ = makeDetail();
  }
  // True when this call is to fail: the caller returns its failure value at
  // once, and the call is traced as failed.
  bool Fails() { return SeamInjected(operation_, detail_); }
  // Fails, having set the last error as the real failure would.
  bool FailsWith(DWORD error) {
    if (!Fails()) return false;
    SetLastError(error);
    return true;
  }
  void Done(uintptr_t handle, bool failed) { SeamRecord(operation_, detail_, handle, failed); }
  void Done(const void* handle, bool failed) { Done(reinterpret_cast<uintptr_t>(handle), failed); }
  // With a detail known only at the end (a size read, a message taken).
  template <typename MakeDetail>
  void Done(uintptr_t handle, bool failed, MakeDetail makeDetail) {
    if (SeamEngaged()) detail_ = makeDetail();
    Done(handle, failed);
  }
  template <typename MakeDetail>
  void Done(const void* handle, bool failed, MakeDetail makeDetail) {
    Done(reinterpret_cast<uintptr_t>(handle), failed, makeDetail);
  }

 private:
  const char* operation_;
  std::string detail_;
};

#else

#define VARNGL_SEAM_INLINE [[gnu::always_inline]] inline

class SeamCall {
 public:
  VARNGL_SEAM_INLINE explicit SeamCall(const char*) {}
  template <typename MakeDetail>
  VARNGL_SEAM_INLINE SeamCall(const char*, MakeDetail) {}
  VARNGL_SEAM_INLINE static constexpr bool Fails() { return false; }
  VARNGL_SEAM_INLINE static constexpr bool FailsWith(DWORD) { return false; }
  VARNGL_SEAM_INLINE void Done(uintptr_t, bool) {}
  VARNGL_SEAM_INLINE void Done(const void*, bool) {}
  template <typename MakeDetail>
  VARNGL_SEAM_INLINE void Done(uintptr_t, bool, MakeDetail) {}
  template <typename MakeDetail>
  VARNGL_SEAM_INLINE void Done(const void*, bool, MakeDetail) {}
};

VARNGL_SEAM_INLINE bool SeamTakeBoxAnswer(int*) { return false; }
VARNGL_SEAM_INLINE void SeamRecordBox(const void*, const char*, const char*, unsigned, int, bool) {}
VARNGL_SEAM_INLINE bool SeamTicks(uint32_t*) { return false; }
VARNGL_SEAM_INLINE void SeamRunPeekHook() {}
VARNGL_SEAM_INLINE void SeamNoteIdle() {}
VARNGL_SEAM_INLINE void SeamStep(const char*) {}

#undef VARNGL_SEAM_INLINE

#endif

}  // namespace varngl_platform
