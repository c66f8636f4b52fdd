// The small string and rectangle calls programs of this kind make:
// lstrlenA, SetRect, and _snprintf and _vsnprintf from Microsoft's C
// library, whose ending (no null when the text fills the buffer, -1 when
// it is cut) is not C99's snprintf's.
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "probe.h"

using namespace probe;

namespace {

// The buffer's bytes, unwritten ones shown as '#'.
std::string Shown(const char* buffer, size_t size) {
  std::string shown;
  for (size_t i = 0; i < size; ++i) {
    if (buffer[i] == '\0') shown += "\\0";
    else shown += buffer[i];
  }
  return shown;
}

int Format(char* buffer, size_t count, const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  int result = _vsnprintf(buffer, count, format, arguments);
  va_end(arguments);
  return result;
}

}  // namespace

PROBE(string_calls) {
  Log("lstrlenA: %d %d %d", lstrlenA("Torus"), lstrlenA(""), lstrlenA(nullptr));

  RECT rect = {9, 9, 9, 9};
  BOOL set = SetRect(&rect, 1, -2, 640, 480);
  Log("SetRect %d: %d %d %d %d", set, static_cast<int>(rect.left),
      static_cast<int>(rect.top), static_cast<int>(rect.right), static_cast<int>(rect.bottom));
  Log("SetRect of no rectangle: %d", SetRect(nullptr, 0, 0, 1, 1));

  // count against the text's length: room to spare, just the text, one short,
  // none.
  const size_t counts[] = {16, 6, 5, 0};
  for (size_t count : counts) {
    char buffer[16];
    std::memset(buffer, '#', sizeof buffer);
    int result = Format(buffer, count, "%s=%d", "abc", 42);
    Log("_vsnprintf count %d: %d \"%s\"", static_cast<int>(count), result, Shown(buffer, 8).c_str());
    std::memset(buffer, '#', sizeof buffer);
    result = _snprintf(buffer, count, "%.3f", 1.5);
    Log("_snprintf count %d: %d \"%s\"", static_cast<int>(count), result, Shown(buffer, 8).c_str());
  }
}
