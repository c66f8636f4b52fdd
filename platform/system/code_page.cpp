// Code page 1252. Bytes below 0x80 and from 0xA0 up are the characters of
// the same value (ASCII and Latin-1); 0x80 to 0x9F are the table below.
#include "code_page.h"

namespace varngl_platform {
namespace {

const uint16_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 0x80: € . ‚ ƒ „ … † ‡
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 0x88: ˆ ‰ Š ‹ Œ . Ž .
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 0x90: . ‘ ’ “ ” • – —
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 0x98: ˜ ™ š › œ . ž Ÿ
};

}  // namespace

uint32_t UnicodeFromAnsi(uint8_t byte) {
  return byte >= 0x80 && byte < 0xA0 ? kHighControls[byte - 0x80] : byte;
}

uint8_t AnsiFromUnicode(uint32_t character) {
  if (character < 0x80 || (character >= 0xA0 && character < 0x100)) return static_cast<uint8_t>(character);
  for (uint8_t i = 0; i < 32; ++i) {
    if (kHighControls[i] == character) return static_cast<uint8_t>(0x80 + i);
  }
  return '?';
}

}  // namespace varngl_platform
