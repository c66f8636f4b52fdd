// The handle counter and small helpers shared by both layers.
#include "system_state.h"

#include <cstdio>

namespace varngl_platform {

uintptr_t NewHandle() {
  static uintptr_t nextHandle = 0x10000;
  nextHandle += 4;  // Windows handles are multiples of four too
  return nextHandle;
}

std::string HexDetail(uintptr_t value) {
  char text[24];
  std::snprintf(text, sizeof text, "0x%llx", static_cast<unsigned long long>(value));
  return text;
}

std::string NameDetail(const char* name) {
  if (name == nullptr) return std::string();
  uintptr_t value = reinterpret_cast<uintptr_t>(name);
  if (value < 0x10000) return "#" + std::to_string(value);
  return name;
}

}  // namespace varngl_platform
