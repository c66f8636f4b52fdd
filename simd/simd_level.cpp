/*
 * Detects the processor's best level once, lowers it by the environment's cap, and uses one name
 * table both to parse the cap and to name a level.
 */
#include "simd_level.h"

#include <cstdlib>
#include <cstring>

namespace {

const struct {
  const char* name;
  Simd level;
} kLevels[] = {{"portable", Simd::Portable}, {"ssse3", Simd::Ssse3}, {"avx512", Simd::Avx512}};

Simd Available() {
  Simd best = Simd::Portable;
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
  if (__builtin_cpu_supports("ssse3")) best = Simd::Ssse3;
  // Tested last, so it overrides ssse3 only when both features are present.
  if (__builtin_cpu_supports("avx512vbmi") && __builtin_cpu_supports("avx512bw")) best = Simd::Avx512;
#endif
  return best;
}

}  // namespace

Simd SimdLevel() {
  static const Simd level = [] {
    Simd best = Available();
    const char* cap = getenv("VARNGL_SIMD");
    for (const auto& l : kLevels) {
      // Relies on Simd's enumerators rising: "avx512" on an SSSE3-only processor fails the
      // comparison, so Ssse3 stays.
      if (cap != nullptr && strcmp(cap, l.name) == 0 && l.level < best) best = l.level;
    }
    return best;
  }();
  return level;
}

const char* SimdName(Simd level) {
  for (const auto& l : kLevels) {
    if (l.level == level) return l.name;
  }
  return "?";
}
