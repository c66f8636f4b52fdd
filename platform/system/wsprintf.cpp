// wsprintfA over the C library's vsnprintf.
//
// Implemented features:
//  [X] At most 1024 bytes including the terminator, as on Windows; the
//      result counts the characters stored.
// Missing features:
//  [ ] Formats go to the C library, which understands more conversions than
//      Windows does (floating point among them).
#include <cstdarg>
#include <cstdio>
#include <string>

#include "seam_hooks.h"
#include "winapi.h"

using namespace varngl_platform;

namespace {

// wsprintfA never writes more than this, terminator included.
constexpr size_t kWsprintfLimit = 1024;

}  // namespace

int wsprintfA(LPSTR buffer, LPCSTR format, ...) {
  SeamCall call("wsprintfA", [&] { return std::string(format != nullptr ? format : ""); });
  if (call.Fails()) {
    if (buffer != nullptr) buffer[0] = '\0';
    return 0;
  }
  if (buffer == nullptr || format == nullptr) {
    call.Done(nullptr, true, [] { return std::string(); });
    return 0;
  }
  va_list args;
  va_start(args, format);
  int wanted = vsnprintf(buffer, kWsprintfLimit, format, args);
  va_end(args);
  if (wanted < 0) {
    buffer[0] = '\0';
    wanted = 0;
  }
  // Like Windows, the result counts only the characters actually stored.
  int stored = wanted < static_cast<int>(kWsprintfLimit) ? wanted : static_cast<int>(kWsprintfLimit) - 1;
  call.Done(nullptr, false, [&] { return std::string(buffer); });
  return stored;
}
