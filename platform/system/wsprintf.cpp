// wsprintfA and wvsprintfA: user32's own formatter, not the C library's.
//
// Implemented features (the grammar Windows' formatter takes, checked
// against Wine's):
//  [X] %[-][#][0][width][.precision][size]type, the flags in that order and
//      each at most once; widths and precisions are unsigned 32-bit numbers
//      (a larger one wraps); no '*', no '+' or ' ' flags.
//  [X] Sizes: h, l, w, I (pointer-sized), I32, I64; at most one. Types: c C
//      d i u x X p s S. Integers are 32 bits unless I or I64 says otherwise
//      (h does not shorten them); l and w make c and s wide, h makes C and S
//      narrow. p is the pointer in upper-case hex, zero-filled to its full
//      width.
//  [X] A precision pads an integer with zeros to that many characters, its
//      sign included, and cuts a string to that many (0 cuts nothing); the
//      0 flag zero-fills an integer to the width, after its sign or 0x; # puts
//      0x or 0X before hex digits, 0 included.
//  [X] Anything else after the % (%f, %e, %g, %n, %o, %+d, %*d, %lld, ...) is
//      no conversion: its width less its precision becomes spaces (none when
//      left-aligned), no argument is taken, and the text goes on from the
//      unknown character, which is printed as it stands (so "%.2f" prints
//      "f"). Floating point is not supported at all, as on Windows.
//  [X] Wide characters and strings are turned into code page 1252, '?' for
//      what it cannot show; a null string prints "(null)".
//  [X] At most 1023 characters and the terminator: output that reaches 1023
//      characters is cut there and the result is 1024, as Wine's is.
// Differences from Windows:
//  - # before d, i or u is ignored (Wine writes two stray bytes after the
//    number).
//  - Wide characters are the system's wchar_t (32 bits here); a character
//    code page 1252 lacks becomes '?', with no best-fit letter ("ǩ" is "k" on
//    Windows).
//  - l does not make an integer 64 bits, though long is 64 bits here: the
//    Windows programs this serves pass LONG and DWORD, which are 32.
#include <cstdarg>
#include <cstdint>
#include <cstring>
#include <cstdio>
#include <cwchar>
#include <string>

#include "code_page.h"
#include "seam_hooks.h"
#include "winapi.h"

using namespace varngl_platform;

namespace {

// wsprintfA never writes more than this, terminator included.
constexpr size_t kWsprintfLimit = 1024;

// Where the characters go: at most kWsprintfLimit - 1 of them.
struct Output {
  char* buffer;
  size_t length = 0;
  bool full = false;  // 1023 characters were reached: the rest is dropped

  void Put(char c) {
    if (full) return;
    buffer[length++] = c;
    if (length == kWsprintfLimit - 1) full = true;
  }
  void Put(const char* text, size_t count) {
    for (size_t i = 0; i < count && !full; ++i) Put(text[i]);
  }
  void Repeat(char c, uint64_t count) {
    for (uint64_t i = 0; i < count && !full; ++i) Put(c);
  }
};

enum class Size { kDefault, kShort, kLong, kWide, k32, k64, kPointer };

struct Field {
  bool left = false;
  bool alternate = false;
  bool zero = false;
  uint32_t width = 0;
  uint32_t precision = 0;
  Size size = Size::kDefault;
};

// Digits as Windows reads them: in 32-bit unsigned arithmetic, so a number
// past 2^32 wraps.
uint32_t ReadNumber(const char** format) {
  uint32_t value = 0;
  while (**format >= '0' && **format <= '9') {
    value = value * 10 + static_cast<uint32_t>(**format - '0');
    ++*format;
  }
  return value;
}

Size ReadSize(const char** format) {
  const char* f = *format;
  Size size = Size::kDefault;
  switch (*f) {
    case 'h': size = Size::kShort; break;
    case 'l': size = Size::kLong; break;
    case 'w': size = Size::kWide; break;
    case 'I':
      if (f[1] == '6' && f[2] == '4') {
        *format += 2;
        size = Size::k64;
      } else if (f[1] == '3' && f[2] == '2') {
        *format += 2;
        size = Size::k32;
      } else {
        size = Size::kPointer;
      }
      break;
    default:
      return size;
  }
  ++*format;
  return size;
}

void PadTo(Output& out, const Field& field, size_t length) {
  if (field.width > length) out.Repeat(' ', field.width - length);
}

// Text already in code page 1252, padded to the width with spaces.
void PutPadded(Output& out, const Field& field, const char* text, size_t length) {
  if (!field.left) PadTo(out, field, length);
  out.Put(text, length);
  if (field.left) PadTo(out, field, length);
}

void PutNarrowString(Output& out, const Field& field, const char* text) {
  if (text == nullptr) text = "(null)";
  size_t length = std::strlen(text);
  if (field.precision != 0 && field.precision < length) length = field.precision;
  PutPadded(out, field, text, length);
}

void PutWideString(Output& out, const Field& field, const wchar_t* text) {
  if (text == nullptr) {
    PutNarrowString(out, field, nullptr);
    return;
  }
  size_t length = std::wcslen(text);
  if (field.precision != 0 && field.precision < length) length = field.precision;
  std::string converted(length, '?');
  for (size_t i = 0; i < length; ++i) converted[i] = static_cast<char>(AnsiFromUnicode(static_cast<uint32_t>(text[i])));
  PutPadded(out, field, converted.data(), length);
}

// digits holds the number with its sign; prefix is "", "0x" or "0X".
void PutNumber(Output& out, const Field& field, const char* digits, const char* prefix) {
  size_t length = std::strlen(digits);
  const size_t sign = digits[0] == '-' ? 1 : 0;
  // The precision counts the sign; the width counts neither sign nor prefix
  // apart: it counts the digits with their sign, after the precision's zeros.
  uint64_t zeros = field.precision > length ? field.precision - length : 0;
  const uint64_t filled = length + zeros;
  uint64_t spaces = field.width > filled ? field.width - filled : 0;
  if (field.zero && !field.left) {
    zeros += spaces;
    spaces = 0;
  }
  if (!field.left) out.Repeat(' ', spaces);
  out.Put(prefix, std::strlen(prefix));
  out.Put(digits, sign);
  out.Repeat('0', zeros);
  out.Put(digits + sign, length - sign);
  if (field.left) out.Repeat(' ', spaces);
}

// An integer of the size the field asks for, as the caller passed it.
uint64_t TakeInteger(va_list& args, Size size, bool isSigned) {
  switch (size) {
    case Size::k64:
      return static_cast<uint64_t>(va_arg(args, long long));
    case Size::kPointer:
      return isSigned ? static_cast<uint64_t>(static_cast<int64_t>(va_arg(args, intptr_t)))
                      : static_cast<uint64_t>(va_arg(args, uintptr_t));
    default:
      return isSigned ? static_cast<uint64_t>(static_cast<int64_t>(va_arg(args, int)))
                      : static_cast<uint64_t>(va_arg(args, unsigned));
  }
}

void Convert(Output& out, Field field, char type, va_list& args) {
  char digits[24];
  switch (type) {
    case 'c':
    case 'C': {
      const bool wide = type == 'C' ? field.size != Size::kShort : (field.size == Size::kLong || field.size == Size::kWide);
      const int value = va_arg(args, int);
      char c = wide ? static_cast<char>(AnsiFromUnicode(static_cast<uint32_t>(value))) : static_cast<char>(value);
      field.precision = 0;
      PutPadded(out, field, &c, 1);
      return;
    }
    case 's':
    case 'S': {
      const bool wide = type == 'S' ? field.size != Size::kShort : (field.size == Size::kLong || field.size == Size::kWide);
      if (wide) {
        PutWideString(out, field, va_arg(args, const wchar_t*));
      } else {
        PutNarrowString(out, field, va_arg(args, const char*));
      }
      return;
    }
    case 'd':
    case 'i': {
      const int64_t value = static_cast<int64_t>(TakeInteger(args, field.size, true));
      const bool wide = field.size == Size::k64 || field.size == Size::kPointer;
      std::snprintf(digits, sizeof digits, "%lld", static_cast<long long>(wide ? value : static_cast<int32_t>(value)));
      PutNumber(out, field, digits, "");
      return;
    }
    case 'u':
    case 'x':
    case 'X': {
      uint64_t value = TakeInteger(args, field.size, false);
      if (field.size != Size::k64 && field.size != Size::kPointer) value = static_cast<uint32_t>(value);
      const char* form = type == 'u' ? "%llu" : type == 'x' ? "%llx" : "%llX";
      std::snprintf(digits, sizeof digits, form, static_cast<unsigned long long>(value));
      const char* prefix = type == 'u' || !field.alternate ? "" : type == 'x' ? "0x" : "0X";
      PutNumber(out, field, digits, prefix);
      return;
    }
    case 'p': {
      const uintptr_t value = reinterpret_cast<uintptr_t>(va_arg(args, void*));
      std::snprintf(digits, sizeof digits, "%llX", static_cast<unsigned long long>(value));
      // The pointer's full width in hex digits, whatever width was asked.
      field.width = 2 * sizeof(void*);
      field.precision = 0;
      field.zero = true;
      PutNumber(out, field, digits, field.alternate ? "0X" : "");
      return;
    }
    default:
      return;
  }
}

// Each flag at most once, in the order - # 0.
bool TakeFlag(const char** format, char flag) {
  if (**format != flag) return false;
  ++*format;
  return true;
}

bool IsConversion(char type) { return type != 0 && std::strchr("cCdiuxXpsS", type) != nullptr; }

size_t Format(char* buffer, const char* format, va_list& args) {
  Output out{buffer};
  const char* f = format;
  while (*f != 0 && !out.full) {
    if (*f != '%') {
      out.Put(*f++);
      continue;
    }
    ++f;
    if (*f == '%') {
      out.Put(*f++);
      continue;
    }
    Field field;
    field.left = TakeFlag(&f, '-');
    field.alternate = TakeFlag(&f, '#');
    field.zero = TakeFlag(&f, '0');
    field.width = ReadNumber(&f);
    if (*f == '.') {
      ++f;
      field.precision = ReadNumber(&f);
    }
    field.size = ReadSize(&f);
    if (IsConversion(*f)) {
      Convert(out, field, *f++, args);
      continue;
    }
    // No conversion: its padding alone, and the text goes on from here.
    if (!field.left && field.width > field.precision) out.Repeat(' ', field.width - field.precision);
  }
  buffer[out.length] = '\0';
  return out.full ? kWsprintfLimit : out.length;
}

int Run(const char* operation, LPSTR buffer, LPCSTR format, va_list args) {
  SeamCall call(operation, [&] { return std::string(format != nullptr ? format : ""); });
  if (call.Fails()) {
    if (buffer != nullptr) buffer[0] = '\0';
    return 0;
  }
  if (buffer == nullptr || format == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    call.Done(nullptr, true, [] { return std::string(); });
    return 0;
  }
  va_list copy;
  va_copy(copy, args);
  const size_t length = Format(buffer, format, copy);
  va_end(copy);
  call.Done(nullptr, false, [&] { return std::string(buffer); });
  return static_cast<int>(length);
}

}  // namespace

int WINAPI wvsprintfA(LPSTR buffer, LPCSTR format, va_list args) { return Run("wvsprintfA", buffer, format, args); }

int wsprintfA(LPSTR buffer, LPCSTR format, ...) {
  va_list args;
  va_start(args, format);
  const int length = Run("wsprintfA", buffer, format, args);
  va_end(args);
  return length;
}
