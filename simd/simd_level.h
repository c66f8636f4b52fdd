// Which vector instructions the program may use: those the processor has,
// capped by the environment variable VARNGL_SIMD ("portable", "ssse3" or
// "avx512"; unset or any other value caps nothing), read once. Every level
// gives the same pixels; the cap lets tests and benchmarks run the portable
// paths on any machine. The one reader of VARNGL_SIMD: the bitmap reader's
// swap and our layer's DIB conversion both ask here.
#pragma once

enum class Simd { Portable, Ssse3, Avx512 };

Simd SimdLevel();
// "portable", "ssse3" or "avx512".
const char* SimdName(Simd level);
