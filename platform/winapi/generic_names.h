// The names without A or W that Windows' headers give each call and
// structure with text in it, which programs of this kind mostly write
// (MessageBox, CreateWindow, WNDCLASS): the ANSI ones, as Windows maps them
// when UNICODE is not defined. The layer has no wide calls, so a program
// that defines UNICODE gets none of these. Only <windows.h> brings them,
// not winapi.h: the layer's and varngl's own code names the ...A calls.
#pragma once

#include "winapi.h"

#if !defined(_WIN32) && !defined(UNICODE)

// Text
typedef CHAR TCHAR;
typedef LPSTR LPTSTR;
typedef LPCSTR LPCTSTR;
#define TEXT(text) text

// Structures
typedef WNDCLASSA WNDCLASS;
typedef WNDCLASSEXA WNDCLASSEX;
typedef CREATESTRUCTA CREATESTRUCT;
typedef DEVMODEA DEVMODE;
typedef LOGFONTA LOGFONT;
typedef LPLOGFONTA LPLOGFONT;
typedef TEXTMETRICA TEXTMETRIC;
typedef LPTEXTMETRICA LPTEXTMETRIC;

// The kernel
#define GetModuleHandle GetModuleHandleA
#define GetModuleFileName GetModuleFileNameA
#define GetCommandLine GetCommandLineA
#define OutputDebugString OutputDebugStringA
#define CreateFile CreateFileA
#define CreateFileMapping CreateFileMappingA
#define GetFileAttributes GetFileAttributesA
#define lstrlen lstrlenA

// Windows, messages, boxes, display settings
#define MAKEINTRESOURCE MAKEINTRESOURCEA
#define RegisterClass RegisterClassA
#define RegisterClassEx RegisterClassExA
#define UnregisterClass UnregisterClassA
#define CreateWindow CreateWindowA
#define CreateWindowEx CreateWindowExA
#define SetWindowText SetWindowTextA
#define GetWindowText GetWindowTextA
#define LoadIcon LoadIconA
#define LoadCursor LoadCursorA
#define PeekMessage PeekMessageA
#define GetMessage GetMessageA
#define DispatchMessage DispatchMessageA
#define DefWindowProc DefWindowProcA
#define SendMessage SendMessageA
#define PostMessage PostMessageA
#define CallWindowProc CallWindowProcA
#define GetWindowLong GetWindowLongA
#define SetWindowLong SetWindowLongA
#define GetWindowLongPtr GetWindowLongPtrA
#define SetWindowLongPtr SetWindowLongPtrA
#define GetClassLongPtr GetClassLongPtrA
#define SetClassLongPtr SetClassLongPtrA
#define MessageBox MessageBoxA
#define ChangeDisplaySettings ChangeDisplaySettingsA
#define EnumDisplaySettings EnumDisplaySettingsA
#define wsprintf wsprintfA
#define wvsprintf wvsprintfA

// GDI
#define CreateFont CreateFontA
#define CreateFontIndirect CreateFontIndirectA
#define GetTextMetrics GetTextMetricsA
#define GetTextExtentPoint32 GetTextExtentPoint32A

#endif  // !_WIN32 && !UNICODE
