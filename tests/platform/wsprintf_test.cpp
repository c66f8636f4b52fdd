// wsprintfA as Windows' is, with no Wine at hand: the answers below are
// Wine's (the wsprintf_formats probe asks it again wherever Wine runs).
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "seam.h"
#include "winapi_extras.h"

namespace {

struct Case {
  const char* what;
  std::function<int(char*)> format;
  std::string text;  // what was stored, NULs included
  int result;
};

TEST(Wsprintf, EachPartOfTheFormatAsWindowsTakesIt) {
  const Case cases[] = {
      {"integers", [](char* b) { return wsprintfA(b, "%d|%i|%u|%x|%X", -5, -6, -7, 255, 255); },
       "-5|-6|4294967289|ff|FF", 22},
      {"# before hex, 0 too", [](char* b) { return wsprintfA(b, "%#x|%#X|%#x", 255, 255, 0); }, "0xff|0XFF|0x0", 13},
      {"# elsewhere is ignored", [](char* b) { return wsprintfA(b, "%#d|%#s", 5, "a"); }, "5|a", 3},
      {"widths and zeros", [](char* b) { return wsprintfA(b, "%5d|%-5d|%05d|%05d", 42, 42, 42, -42); },
       "   42|42   |00042|-0042", 23},
      {"a precision counts the sign", [](char* b) { return wsprintfA(b, "%.4d|%8.4d|%010.4d", -5, -5, -5); },
       "-005|    -005|-000000005", 24},
      {"0x is outside the width", [](char* b) { return wsprintfA(b, "%#5x|%#05x|%-#5x|", 10, 10, 10); },
       "    0xa|0x0000a|0xa    |", 24},
      {"h does not shorten", [](char* b) { return wsprintfA(b, "%hd|%hx", 70000, 70000); }, "70000|11170", 11},
      {"I64 and I", [](char* b) { return wsprintfA(b, "%I64d|%I64X|%Iu", -3LL, 0xabcdef0123ULL, size_t{7}); },
       "-3|ABCDEF0123|7", 15},
      {"p: full width, upper case",
       [](char* b) { return wsprintfA(b, "%p|%-20p|", reinterpret_cast<void*>(0xab), reinterpret_cast<void*>(0xab)); },
       "00000000000000AB|AB              |", 34},
      {"strings", [](char* b) { return wsprintfA(b, "%s|%.2s|%5s|%-5s|%.0s", "abc", "abc", "abc", "abc", "abc"); },
       "abc|ab|  abc|abc  |abc", 22},
      {"null strings", [](char* b) { return wsprintfA(b, "%s|%.3s", static_cast<char*>(nullptr), static_cast<char*>(nullptr)); },
       "(null)|(nu", 10},
      {"characters, a NUL among them", [](char* b) { return wsprintfA(b, "%c%c|%3c", 'A', 0, 0x142); },
       std::string("A\0|  B", 6), 6},
      {"wide to code page 1252", [](char* b) { return wsprintfA(b, "%S|%C|%lc|%hc", L"\x20ac\xe9\x263a", 0x152, 0x41, 0x263A); },
       "\x80\xe9?|\x8c|A|:", 9},
      {"floating point is not there", [](char* b) { return wsprintfA(b, "%f|%.2e|%5g|%d", 1.5, 2.5, 3.5, 7); },
       "f|e|     g|7", 12},
      {"nor the C library's other conversions",
       [](char* b) { return wsprintfA(b, "%+d|%*d|%lld|%n|%o|%d", 5); }, "+d|*d|ld|n|o|5", 14},
      {"flags out of order are the unknown letter", [](char* b) { return wsprintfA(b, "%0-5d|%#-5x", 1, 2); },
       "-5d|-5x", 7},
      {"%5% pads, and % starts again", [](char* b) { return wsprintfA(b, "%%|%5%d|%-5%x", 1, 2); }, "%|     1|2", 10},
      {"widths wrap at 2^32", [](char* b) { return wsprintfA(b, "%4294967298d|", 1); }, " 1|", 3},
  };
  for (const Case& c : cases) {
    char buffer[2048];
    std::memset(buffer, '#', sizeof buffer);
    const int result = c.format(buffer);
    EXPECT_EQ(result, c.result) << c.what;
    EXPECT_EQ(std::string(buffer, result > 0 ? static_cast<size_t>(result) : 0), c.text) << c.what;
    EXPECT_EQ(buffer[result], '\0') << c.what;
  }
}

TEST(Wsprintf, AtMost1023CharactersAndThenTheResultIs1024) {
  std::string text(1500, 'a');
  for (size_t length : {1021u, 1022u, 1023u, 1500u}) {
    char buffer[2048];
    std::memset(buffer, '#', sizeof buffer);
    const int result = wsprintfA(buffer, "%s", text.substr(0, length).c_str());
    EXPECT_EQ(result, length < 1023 ? static_cast<int>(length) : 1024) << length;
    EXPECT_EQ(std::strlen(buffer), std::min<size_t>(length, 1023)) << length;
    EXPECT_EQ(buffer[1024], '#') << length;
  }
  // A width of nearly 2^32 stops at the limit, at once.
  char buffer[2048];
  EXPECT_EQ(wsprintfA(buffer, "%4294967295d", 1), 1024);
  EXPECT_EQ(wsprintfA(buffer, "%.4294967295d", 1), 1024);
}

int ThroughVaList(char* buffer, const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  int result = wvsprintfA(buffer, format, arguments);
  va_end(arguments);
  return result;
}

TEST(Wsprintf, WvsprintfAndTheFailures) {
  seam::Reset();
  char buffer[64];
  EXPECT_EQ(ThroughVaList(buffer, "%s=%d", "x", 3), 3);
  EXPECT_STREQ(buffer, "x=3");
  SetLastError(0);
  EXPECT_EQ(wsprintfA(nullptr, "%d", 1), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  SetLastError(0);
  EXPECT_EQ(wsprintfA(buffer, nullptr), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  seam::FailCall("wsprintfA");
  EXPECT_EQ(wsprintfA(buffer, "%d", 1), 0);
  EXPECT_STREQ(buffer, "");
  ASSERT_FALSE(seam::Trace().empty());
  EXPECT_EQ(seam::Trace().back().name, "wsprintfA");
  seam::Reset();
}

}  // namespace
