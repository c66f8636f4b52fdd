// What bmpcheck tells of a file's bitmap header besides the reader's
// verdict: the header's kind, the bits per pixel and the compression.
#pragma once

#include <cstdint>
#include <string>

struct HeaderFacts {
  bool known = false;        // the file holds a header size
  uint32_t size = 0;         // the header's size field: 12, 40, or a kind the program refuses
  int64_t width = 0;         // core and info headers
  int64_t rows = 0;          // the height without its sign (top-down rows)
  uint16_t bitCount = 0;
  uint32_t compression = 0;  // info headers; core headers are uncompressed
};

// The header of the file at `path`, read as the reader finds it (after a
// 14-byte file header when the file begins with "BM").
HeaderFacts ReadHeaderFacts(const char* path);

// "24 bits per pixel, uncompressed, 40-byte info header".
std::string DescribeHeader(const HeaderFacts& facts);

// What to do about a header the program refuses, for the kinds of header
// that common tools write; empty for anything else.
std::string HeaderRemedy(const HeaderFacts& facts);
