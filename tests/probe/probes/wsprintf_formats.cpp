// What wsprintfA makes of each part of its format: the conversions it has,
// the flags, widths and precisions in the order it takes them, what it does
// with the C library's conversions it lacks (floating point among them), and
// its 1024-character limit.
#include <cstring>
#include <string>

#include "probe.h"

using namespace probe;

namespace {

// The output, its bytes past ASCII and its NULs (which %c can write) as
// \xNN, up to the count returned and the terminator after it.
std::string Shown(const char* buffer, int count) {
  std::string shown;
  const int end = count < 0 ? 0 : count > 64 ? 64 : count;
  for (int i = 0; i <= end; ++i) {
    const unsigned char c = static_cast<unsigned char>(buffer[i]);
    if (c >= 32 && c < 127 && c != '\\') {
      shown += static_cast<char>(c);
    } else {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
      shown += escaped;
    }
  }
  return shown;
}

#define FORMAT(format, ...)                                        \
  do {                                                             \
    char buffer[2048];                                             \
    std::memset(buffer, '#', sizeof buffer);                       \
    int count = wsprintfA(buffer, format, __VA_ARGS__);            \
    Log("%-24s %d [%s]", format, count, Shown(buffer, count).c_str()); \
  } while (0)

// The output's length and what ends it, for outputs too long to show.
void LogLong(const char* what, const char* format, const char* argument) {
  char buffer[2048];
  std::memset(buffer, '#', sizeof buffer);
  int count = wsprintfA(buffer, format, argument);
  Log("%s: %d, %d characters stored, then %d %d", what, count, static_cast<int>(std::strlen(buffer)),
      static_cast<unsigned char>(buffer[1023]), static_cast<unsigned char>(buffer[1024]));
}

}  // namespace

PROBE(wsprintf_formats) {
  // Integers: sizes, signs, flags in the order - # 0, widths, precisions.
  FORMAT("%d|%i|%u", -5, -6, -7);
  FORMAT("%x|%X|%#x|%#X", 255, 255, 255, 255);
  FORMAT("%#x|%.0d|%.0x", 0, 0, 0);
  FORMAT("%08x|%-8x|%8x", 255, 255, 255);
  FORMAT("%5d|%-5d|%05d|%.3d", 42, 42, 42, 42);
  FORMAT("%05d|%-05d|%8.3d", -42, -42, -42);
  FORMAT("%.4d|%12.5d|%010.4d", -5, -77, -5);
  FORMAT("%10.4x|%-10.4x|%010.4x", 0xab, 0xab, 0xab);
  FORMAT("%#5x|%#05x|%#.3x|%-#5x|", 10, 10, 10, 10);
  FORMAT("%hd|%hu|%hx", 70000, 70000, 70000);
  FORMAT("%ld|%lu|%lx|%li", static_cast<LONG>(-1), static_cast<DWORD>(0xffffffff), static_cast<DWORD>(0xabcdef),
         static_cast<LONG>(5));
  FORMAT("%I64d|%I64u|%I64X", -3LL, ~0ULL, 0xabcdef0123ULL);
  FORMAT("%I32x|%I32d|%Iu", 0xab, 7, static_cast<size_t>(12345));
  FORMAT("%d|%u|%x", static_cast<int>(0x80000000), -1, -1);
  FORMAT("%p|%#p", reinterpret_cast<void*>(0xabcdef), reinterpret_cast<void*>(0xab));
  FORMAT("%20p|%-20p|", reinterpret_cast<void*>(0xab), reinterpret_cast<void*>(0xab));
  // Characters and strings, narrow and wide.
  FORMAT("%c|%c|%c", 'A', 0x142, 0xe9);
  FORMAT("%5c|%-5c|%.0c|%05c", 'x', 'x', 'x', 'x');
  FORMAT("%c|%5c|", 0, 0);
  FORMAT("%hc|%C|%lc|%wc", 0x263A, 0x263A, 0x20AC, 0x41);
  FORMAT("%C|%C|%C", 0xE9, 0x80, 0x152);
  FORMAT("%s|%.2s|%5s|%-5s|", "abc", "abc", "abc", "abc");
  FORMAT("%.0s|%.s|%05s|%3s|", "abc", "abc", "ab", "abcdef");
  FORMAT("%s|%.3s|%hs|", static_cast<const char*>(nullptr), static_cast<const char*>(nullptr),
         static_cast<const char*>(nullptr));
  FORMAT("%hs|%hS|%ls|%S|%ws", "narrow", "narrowS", L"wide", L"wideS", L"ab");
  FORMAT("%S|%.3S|%-5S|", L"\x20ac\x00e9\x0080\x0152", L"abcdef", L"ab");
  FORMAT("%#s|%#c", "ab", 'a');
  // What it has no conversion for: padding alone, no argument taken, and
  // the text goes on from the character it did not know.
  // (The arguments are integers: a double passed to a %f that takes
  // nothing sits where the next conversion reads on Windows, and in a
  // register of its own here, so what follows it differs by the calling
  // convention alone.)
  FORMAT("%f|%d", 7);
  FORMAT("%e|%g|%E|%G|%d", 7);
  FORMAT("%5.2f|%lf|%Lf|%d", 7);
  FORMAT("%q|%5q|%-5q|%.2q|%5.2q|%5.7q|%1q|", 1);
  FORMAT("%+d|% d|%+5d", 5, 5, 5);
  FORMAT("%*d|%.*s", 5, 42);
  FORMAT("%lld|%hhd|%zd|%d", 1, 2, 3, 4);
  FORMAT("%I6d|%I31d|%hl|%lh|%d", 1, 2, 3, 4, 5);
  FORMAT("%n|%o|%#o|%D|%U|%d", 1, 2, 3, 4, 5, 6);
  FORMAT("%0-5d|%--5d|%0#5x|%#-5x|", 5);
  FORMAT("%%|%5%x|%-5%x|%.2%d", 1, 2, 3);
  FORMAT("%5.-2d|%-%|a%5", 1);
  FORMAT("%4294967297d|%2147483648d", 1, 2);
  // The limit: 1023 characters and the terminator.
  std::string text(1500, 'a');
  for (size_t length : {1022u, 1023u, 1024u, 1500u}) {
    std::string name = "%s of " + std::to_string(length);
    LogLong(name.c_str(), "%s", text.substr(0, length).c_str());
  }
  LogLong("a format of 1500", text.c_str(), nullptr);
  LogLong("a width of 3000000000", "%3000000000d", nullptr);
  LogLong("a precision of 10000", "%.10000d", nullptr);
}
