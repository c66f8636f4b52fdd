// VARNGL_SIMD caps the vector paths for every part that has them: each case
// in a fresh process, since the level is read once.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "simd_level.h"

namespace {

// The level a fresh process sees with VARNGL_SIMD set to `cap` (unset for null).
Simd LevelWith(const char* cap) {
  const pid_t child = fork();
  if (child == 0) {
    if (cap != nullptr) {
      setenv("VARNGL_SIMD", cap, 1);
    } else {
      unsetenv("VARNGL_SIMD");
    }
    _exit(static_cast<int>(SimdLevel()));
  }
  int status = -1;
  waitpid(child, &status, 0);
  return static_cast<Simd>(WIFEXITED(status) ? WEXITSTATUS(status) : -1);
}

TEST(SimdLevel, ACapLowersTheLevelAndNeverRaisesIt) {
  const Simd available = LevelWith(nullptr);
  const struct {
    const char* cap;
    Simd level;
  } cases[] = {
      {"portable", Simd::Portable},
      {"ssse3", std::min(available, Simd::Ssse3)},
      {"avx512", available},
      // Not a level: no cap.
      {"", available},
      {"PORTABLE", available},
      {"sse2", available},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("VARNGL_SIMD=") + c.cap);
    EXPECT_EQ(LevelWith(c.cap), c.level);
  }
}

TEST(SimdLevel, EachLevelIsNamedAsItsCapIsSpelt) {
  for (Simd level : {Simd::Portable, Simd::Ssse3, Simd::Avx512}) {
    const Simd seen = LevelWith(SimdName(level));
    EXPECT_EQ(seen, std::min(level, LevelWith(nullptr))) << SimdName(level);
  }
}

}  // namespace
