// How the platform operations report to the test seam. Every operation that
// the program may call begins with SeamFails(name) (an injected failure makes
// it return its failure value at once) and ends with one SeamTrace entry.
#pragma once

#include <cstdint>
#include <string>

namespace varngl_platform {

// True when a failure is injected for this call of `operation`; the call is
// then traced as failed.
bool SeamFails(const char* operation, const std::string& detail = std::string());
void SeamTrace(const char* operation, const std::string& detail, uintptr_t handle, bool failed);

// A scripted answer for the next message box, if one is queued.
bool SeamTakeBoxAnswer(int* answer);
void SeamRecordBox(void* owner, const char* text, const char* caption, unsigned flags, int answer, bool shown);

// The tick count set by a test, if any.
bool SeamTicks(uint32_t* ticks);

// PeekMessageA calls SeamRunPeekHook on entry and SeamNoteIdle when it finds
// the queue empty.
void SeamRunPeekHook();
void SeamNoteIdle();

}  // namespace varngl_platform
