// The Windows API layer, by area: the base types, handles and structures
// every area uses, and the kernel (modules, time, files, mappings, local
// memory, the last error). Included by winapi.h on systems other than
// Windows; program code includes winapi.h.
#pragma once

#include <stdarg.h>  // va_list, of _vsnprintf
#include <stddef.h>
#include <stdint.h>
#include <string.h>  // the memory macros

// C and C++ programs alike link the layer's calls by their plain names, as
// they link Windows' own.
#ifdef __cplusplus
#define VARNGL_BEGIN_DECLS extern "C" {
#define VARNGL_END_DECLS }
#else
#include <assert.h>  // static_assert, in C11
#define VARNGL_BEGIN_DECLS
#define VARNGL_END_DECLS
#endif

VARNGL_BEGIN_DECLS

// ----------------------------------------------------------------- basic types
#define WINAPI
#define CALLBACK
#ifndef APIENTRY
#define APIENTRY
#endif

typedef int BOOL;
typedef unsigned char BYTE;
typedef uint16_t WORD;
typedef uint32_t DWORD;
typedef int32_t LONG;
typedef int16_t SHORT;
typedef int INT;
typedef unsigned int UINT;
typedef char CHAR;
typedef WORD ATOM;
typedef char* LPSTR;
typedef const char* LPCSTR;
typedef void* LPVOID;
typedef const void* LPCVOID;
typedef size_t SIZE_T;
typedef uintptr_t UINT_PTR;
typedef intptr_t LONG_PTR;
typedef intptr_t INT_PTR;
typedef UINT_PTR WPARAM;
typedef LONG_PTR LPARAM;
typedef LONG_PTR LRESULT;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

// Handles are distinct pointer types so that one kind cannot be passed for
// another by mistake.
typedef void* HANDLE;
typedef void* HGDIOBJ;
typedef HANDLE HLOCAL;
#define VARNGL_DECLARE_HANDLE(name) \
  struct name##__ { int unused; };  \
  typedef struct name##__* name
VARNGL_DECLARE_HANDLE(HWND);
VARNGL_DECLARE_HANDLE(HDC);
VARNGL_DECLARE_HANDLE(HGLRC);
VARNGL_DECLARE_HANDLE(HINSTANCE);
VARNGL_DECLARE_HANDLE(HICON);
VARNGL_DECLARE_HANDLE(HCURSOR);
VARNGL_DECLARE_HANDLE(HBRUSH);
VARNGL_DECLARE_HANDLE(HMENU);
VARNGL_DECLARE_HANDLE(HBITMAP);
VARNGL_DECLARE_HANDLE(HFONT);
#undef VARNGL_DECLARE_HANDLE
typedef HINSTANCE HMODULE;

#define LOWORD(l) ((WORD)(((UINT_PTR)(l)) & 0xffff))
#define HIWORD(l) ((WORD)((((UINT_PTR)(l)) >> 16) & 0xffff))
#define MAKELONG(a, b) ((LONG)(((WORD)((UINT_PTR)(a) & 0xffff)) | ((DWORD)((WORD)((UINT_PTR)(b) & 0xffff))) << 16))
#define MAKELPARAM(l, h) ((LPARAM)(DWORD)MAKELONG(l, h))
#define MAKEWPARAM(l, h) ((WPARAM)(DWORD)MAKELONG(l, h))
#define MAKEINTRESOURCEA(i) ((LPSTR)((UINT_PTR)((WORD)(i))))

// ------------------------------------------------------------------ structures
typedef struct tagPOINT {
  LONG x;
  LONG y;
} POINT;
typedef struct _POINTL {
  LONG x;
  LONG y;
} POINTL;
typedef struct tagRECT {
  LONG left;
  LONG top;
  LONG right;
  LONG bottom;
} RECT, *LPRECT;
typedef struct tagSIZE {
  LONG cx;
  LONG cy;
} SIZE;

typedef struct _SECURITY_ATTRIBUTES SECURITY_ATTRIBUTES, *LPSECURITY_ATTRIBUTES;

typedef uint32_t ULONG;
typedef uintptr_t ULONG_PTR;
typedef ULONG_PTR DWORD_PTR;
typedef int64_t LONGLONG;
typedef uint64_t ULONGLONG;
typedef union _LARGE_INTEGER {
  struct {
    DWORD LowPart;
    LONG HighPart;
  };
  struct {
    DWORD LowPart;
    LONG HighPart;
  } u;
  LONGLONG QuadPart;
} LARGE_INTEGER;
static_assert(sizeof(LARGE_INTEGER) == 8, "LARGE_INTEGER is 8 bytes");

// ---------------------------------------------------------------------- kernel
#define GENERIC_READ 0x80000000L
#define GENERIC_WRITE 0x40000000L
#define FILE_SHARE_READ 0x00000001
#define FILE_SHARE_WRITE 0x00000002
#define CREATE_ALWAYS 2
#define OPEN_EXISTING 3
#define FILE_ATTRIBUTE_READONLY 0x00000001
#define FILE_ATTRIBUTE_DIRECTORY 0x00000010
#define FILE_ATTRIBUTE_ARCHIVE 0x00000020
#define FILE_ATTRIBUTE_DEVICE 0x00000040
#define FILE_ATTRIBUTE_NORMAL 0x00000080
#define INVALID_FILE_ATTRIBUTES ((DWORD)-1)
#define INVALID_HANDLE_VALUE ((HANDLE)(LONG_PTR)-1)
#define INVALID_FILE_SIZE ((DWORD)0xFFFFFFFF)
#define PAGE_READONLY 0x02
#define FILE_MAP_READ 0x0004
#define LMEM_FIXED 0x0000
#define LMEM_ZEROINIT 0x0040
#define LPTR (LMEM_FIXED | LMEM_ZEROINIT)

#define INFINITE 0xFFFFFFFF  // a wait without end

#define ERROR_SUCCESS 0L
#define ERROR_FILE_NOT_FOUND 2L
#define ERROR_PATH_NOT_FOUND 3L
#define ERROR_ACCESS_DENIED 5L
#define ERROR_INVALID_HANDLE 6L
#define ERROR_NO_MORE_FILES 18L
#define ERROR_HANDLE_EOF 38L
#define ERROR_NOT_SUPPORTED 50L
#define ERROR_NOT_ENOUGH_MEMORY 8L
#define ERROR_INVALID_PARAMETER 87L
#define ERROR_INSUFFICIENT_BUFFER 122L
#define ERROR_MOD_NOT_FOUND 126L
#define ERROR_PROC_NOT_FOUND 127L
#define ERROR_BUSY 170L
#define ERROR_FILENAME_EXCED_RANGE 206L
#define ERROR_FILE_INVALID 1006L

// ------------------------------------------------------------------ operations
// Module, time and the last error (platform/system/kernel.cpp)
HMODULE WINAPI GetModuleHandleA(LPCSTR moduleName);
DWORD WINAPI GetModuleFileNameA(HMODULE module, LPSTR fileName, DWORD size);
DWORD WINAPI GetTickCount(void);
DWORD WINAPI GetLastError(void);
// The text goes to standard error, where a debugger's window would show it.
void WINAPI OutputDebugStringA(LPCSTR text);

// Memory blocks, as Windows' macros over the C library.
#define ZeroMemory(destination, length) memset((destination), 0, (length))
#define FillMemory(destination, length, fill) memset((destination), (fill), (length))
#define CopyMemory(destination, source, length) memcpy((destination), (source), (length))
#define MoveMemory(destination, source, length) memmove((destination), (source), (length))

// The command line, sleeping, the last error and the performance counter
// (platform/system/kernel.cpp)
LPSTR WINAPI GetCommandLineA(void);
void WINAPI Sleep(DWORD milliseconds);
void WINAPI SetLastError(DWORD error);
BOOL WINAPI QueryPerformanceCounter(LARGE_INTEGER* count);
BOOL WINAPI QueryPerformanceFrequency(LARGE_INTEGER* frequency);

// Files and mappings (platform/system/files.cpp)
HANDLE WINAPI CreateFileA(LPCSTR fileName, DWORD access, DWORD shareMode, LPSECURITY_ATTRIBUTES security,
                          DWORD disposition, DWORD flags, HANDLE templateFile);
HANDLE WINAPI CreateFileMappingA(HANDLE file, LPSECURITY_ATTRIBUTES security, DWORD protect, DWORD sizeHigh,
                                 DWORD sizeLow, LPCSTR name);
LPVOID WINAPI MapViewOfFile(HANDLE mapping, DWORD access, DWORD offsetHigh, DWORD offsetLow, SIZE_T bytes);
BOOL WINAPI UnmapViewOfFile(LPCVOID view);
BOOL WINAPI CloseHandle(HANDLE object);
DWORD WINAPI GetFileSize(HANDLE file, DWORD* sizeHigh);
DWORD WINAPI GetFileAttributesA(LPCSTR fileName);

// Strings, as kernel32 and Microsoft's C library name them
// (platform/system/ms_strings.cpp). _snprintf and _vsnprintf write at most
// count characters, ending them with a null only where it fits, and return
// -1 when the text was cut, as Microsoft's do (C99's snprintf returns the
// whole length and always ends the text); a program written for them
// ends the buffer itself.
int WINAPI lstrlenA(LPCSTR text);
int _snprintf(char* buffer, size_t count, const char* format, ...) __attribute__((format(printf, 3, 4)));
int _vsnprintf(char* buffer, size_t count, const char* format, va_list arguments)
    __attribute__((format(printf, 3, 0)));

// Local memory (platform/system/local_memory.cpp)
HLOCAL WINAPI LocalAlloc(UINT flags, SIZE_T bytes);
HLOCAL WINAPI LocalFree(HLOCAL memory);

// The GUI entry point, which the program defines; main() calls it.
int WINAPI WinMain(HINSTANCE instance, HINSTANCE previousInstance, LPSTR commandLine, int showCommand);

VARNGL_END_DECLS
