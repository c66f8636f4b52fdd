// The ANSI code page of a Western Windows, 1252: what an ANSI byte of a text
// means as a character, and back. Private to platform/.
#pragma once

#include <cstdint>

namespace varngl_platform {

// The character a byte of code page 1252 stands for. The five bytes the code
// page leaves undefined stand for the control characters of the same value,
// as Windows maps them.
uint32_t UnicodeFromAnsi(uint8_t byte);
// The byte of code page 1252 for a character; '?' for one it cannot show, as
// Windows' conversion without its best-fit table gives.
uint8_t AnsiFromUnicode(uint32_t character);

}  // namespace varngl_platform
