// Kernel services: module handle and file name, tick count, the performance
// counter, sleeping and the last-error value. GetModuleFileNameA reads
// /proc/self/exe, which names the program file with its links resolved
// (Windows likewise names the file the program was loaded from).
// GetTickCount counts from system start (CLOCK_BOOTTIME, which keeps
// counting through suspend like the Windows counter) and wraps at 2^32 ms;
// in the browser it is the page's clock (CLOCK_MONOTONIC there:
// performance.now(), from the page's start). The performance counter counts
// CLOCK_MONOTONIC in 100 ns units, the 10 MHz that current Windows reports;
// it never goes back and never wraps.
// Get/SetLastError are not traced: the layer itself sets the value on every
// failure. OutputDebugStringA writes to standard error, which is where a
// program's diagnostics go here (Windows shows them in a debugger, or
// nowhere).
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "seam_hooks.h"
#include "system_state.h"

namespace {

thread_local DWORD lastError = ERROR_SUCCESS;

// The program's only module; its address is as good a handle as any.
char programModule;

}  // namespace

namespace varngl_platform {

DWORD TicksSinceBoot() {
  timespec now{};
#ifdef __EMSCRIPTEN__
  clock_gettime(CLOCK_MONOTONIC, &now);
#else
  clock_gettime(CLOCK_BOOTTIME, &now);
#endif
  // Unsigned arithmetic wraps exactly like the 32-bit Windows counter.
  return static_cast<DWORD>(static_cast<uint64_t>(now.tv_sec) * 1000u +
                            static_cast<uint64_t>(now.tv_nsec) / 1000000u);
}

}  // namespace varngl_platform

HMODULE WINAPI GetModuleHandleA(LPCSTR moduleName) {
  using namespace varngl_platform;
  SeamCall call("GetModuleHandleA", [&] { return std::string(moduleName != nullptr ? moduleName : ""); });
  if (call.FailsWith(ERROR_MOD_NOT_FOUND)) return nullptr;
  HMODULE module = nullptr;
  if (moduleName == nullptr) {
    module = reinterpret_cast<HMODULE>(&programModule);
  } else {
    SetLastError(ERROR_MOD_NOT_FOUND);  // no other module is loaded by name
  }
  call.Done(module, module == nullptr);
  return module;
}

DWORD WINAPI GetModuleFileNameA(HMODULE module, LPSTR fileName, DWORD size) {
  using namespace varngl_platform;
  SeamCall call("GetModuleFileNameA");
  if (call.FailsWith(ERROR_MOD_NOT_FOUND)) return 0;
  if (module != nullptr && module != reinterpret_cast<HMODULE>(&programModule)) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    call.Done(module, true);
    return 0;
  }
  char path[4096];  // Linux's PATH_MAX
  const ssize_t length = readlink("/proc/self/exe", path, sizeof(path));
  if (length <= 0 || static_cast<size_t>(length) >= sizeof(path)) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    call.Done(nullptr, true);
    return 0;
  }
  // A buffer too small gets as much of the name as fits, terminated, and the
  // result is the buffer's size, as on Windows XP and later.
  const bool fits = static_cast<size_t>(length) < size;
  const DWORD copied = fits ? static_cast<DWORD>(length) : (size > 0 ? size - 1 : 0);
  if (size > 0) {
    std::memcpy(fileName, path, copied);
    fileName[copied] = '\0';
  }
  if (!fits) SetLastError(ERROR_INSUFFICIENT_BUFFER);
  call.Done(nullptr, !fits, [&] { return std::string(path, static_cast<size_t>(length)); });
  return fits ? copied : size;
}

namespace varngl_platform {

DWORD ProgramTicks() {
  uint32_t ticks = 0;
  if (!SeamTicks(&ticks)) ticks = TicksSinceBoot();
  return ticks;
}

}  // namespace varngl_platform

DWORD WINAPI GetTickCount(void) {
  using namespace varngl_platform;
  SeamCall call("GetTickCount");
  if (call.Fails()) return 0;
  DWORD ticks = ProgramTicks();
  call.Done(nullptr, false);
  return ticks;
}

namespace {

constexpr LONGLONG kCounterFrequency = 10000000;  // ticks a second: 100 ns each

}  // namespace

BOOL WINAPI QueryPerformanceCounter(LARGE_INTEGER* count) {
  using namespace varngl_platform;
  SeamCall call("QueryPerformanceCounter");
  if (call.FailsWith(ERROR_INVALID_PARAMETER)) return FALSE;
  if (count == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);  // Windows would fault writing to it
  } else {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    count->QuadPart = static_cast<LONGLONG>(now.tv_sec) * kCounterFrequency + now.tv_nsec / 100;
  }
  call.Done(nullptr, count == nullptr);
  return count != nullptr;
}

BOOL WINAPI QueryPerformanceFrequency(LARGE_INTEGER* frequency) {
  using namespace varngl_platform;
  SeamCall call("QueryPerformanceFrequency");
  if (call.FailsWith(ERROR_INVALID_PARAMETER)) return FALSE;
  if (frequency == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
  } else {
    frequency->QuadPart = kCounterFrequency;
  }
  call.Done(nullptr, frequency == nullptr);
  return frequency != nullptr;
}

void WINAPI Sleep(DWORD milliseconds) {
  using namespace varngl_platform;
  SeamCall call("Sleep");
  if (call.Fails()) return;
  timespec left{static_cast<time_t>(milliseconds / 1000), static_cast<long>(milliseconds % 1000) * 1000000L};
  while (nanosleep(&left, &left) != 0 && errno == EINTR) {
  }
  call.Done(nullptr, false, [&] { return std::to_string(milliseconds); });
}

DWORD WINAPI GetLastError(void) { return lastError; }

void WINAPI SetLastError(DWORD error) { lastError = error; }

void WINAPI OutputDebugStringA(LPCSTR text) {
  using namespace varngl_platform;
  SeamCall call("OutputDebugStringA", [&] { return std::string(text != nullptr ? text : ""); });
  if (call.Fails()) return;
  if (text != nullptr) {
    std::fputs(text, stderr);
    std::fflush(stderr);
  }
  call.Done(nullptr, false);
}
