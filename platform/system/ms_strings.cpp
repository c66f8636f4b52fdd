// The string calls Windows programs take from kernel32 and from Microsoft's
// C library: lstrlenA, and _snprintf and _vsnprintf with Microsoft's ending:
// at most count characters, the null only when it fits, -1 when the text
// was cut (C99's vsnprintf always ends the text and returns the length it
// would have had).
//
// Implemented features:
//  [X] lstrlenA of null is 0, as Windows gives it.
//  [X] _vsnprintf and _snprintf: the C library's conversions (Microsoft's
//      own, such as %I64d, are not read).
#include <cstdio>
#include <cstring>
#include <vector>

#include "winapi.h"

int WINAPI lstrlenA(LPCSTR text) { return text == nullptr ? 0 : static_cast<int>(std::strlen(text)); }

int _vsnprintf(char* buffer, size_t count, const char* format, va_list arguments) {
  va_list again;
  va_copy(again, arguments);
  const int length = std::vsnprintf(nullptr, 0, format, again);
  va_end(again);
  if (length < 0) return -1;
  // The whole text, then as much of it as the buffer takes.
  std::vector<char> text(static_cast<size_t>(length) + 1);
  std::vsnprintf(text.data(), text.size(), format, arguments);
  const size_t whole = static_cast<size_t>(length);
  if (whole < count) {
    std::memcpy(buffer, text.data(), whole + 1);
    return length;
  }
  if (count > 0) std::memcpy(buffer, text.data(), count);
  return whole == count ? length : -1;
}

int _snprintf(char* buffer, size_t count, const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  const int result = _vsnprintf(buffer, count, format, arguments);
  va_end(arguments);
  return result;
}
