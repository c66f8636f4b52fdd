// The Windows API layer, by area: user, its windows and classes, messages,
// input, message boxes and display settings. Included by winapi.h on systems
// other than Windows; program code includes winapi.h.
#pragma once

#include <stdarg.h>

#include "gdi.h"
#include "kernel.h"

// Declares, with C linkage, the windowing half of the Windows API for programs built on other
// systems; the function bodies live in the source files named above each group. A program
// registers a class holding its WNDPROC, creates a window by that class's name, then pulls each
// MSG from the queue and dispatches it to the procedure, which leaves what it does not handle to
// DefWindowProcA. The structures travel through those messages, mostly as a pointer in lParam, and
// the constants fill their words and flags. The numbers are Windows' own, so programs may rely on
// their values, bit layout and ranges.
VARNGL_BEGIN_DECLS

// ------------------------------------------------------------------ structures
typedef struct tagMSG {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  // Milliseconds in 32 bits, which wrap after about 49.7 days; subtract two times as unsigned
  // values instead of comparing them.
  DWORD time;
  // In screen coordinates, unlike the client coordinates that WM_MOUSEMOVE and the button messages
  // pack into lParam.
  POINT pt;
} MSG, *LPMSG;

// Both parameters and the result are as wide as a pointer, so a message can carry an address;
// passing one through a DWORD or LONG loses its upper half on a 64-bit system.
typedef LRESULT(CALLBACK* WNDPROC)(HWND, UINT, WPARAM, LPARAM);

typedef struct tagWNDCLASSA {
  UINT style;
  WNDPROC lpfnWndProc;
  int cbClsExtra;
  int cbWndExtra;
  HINSTANCE hInstance;
  HICON hIcon;
  HCURSOR hCursor;
  // Null means that the program erases the background itself. The plus 1 on a system colour keeps
  // COLOR_SCROLLBAR, which is 0, apart from that null: COLOR_WINDOW is passed as (HBRUSH)6.
  HBRUSH hbrBackground;
  LPCSTR lpszMenuName;
  LPCSTR lpszClassName;
} WNDCLASSA;

// What lParam points to in WM_NCCREATE and WM_CREATE. The fields are CreateWindowExA's parameters
// in reverse order, from param down to exStyle, so height comes before width and y before x;
// filling it by position in the call's order would swap them.
typedef struct tagCREATESTRUCTA {
  // CreateWindowExA's last argument, the usual way to hand a window procedure its own object,
  // which it can then keep under GWLP_USERDATA.
  LPVOID lpCreateParams;
  HINSTANCE hInstance;
  HMENU hMenu;
  HWND hwndParent;
  int cy;
  int cx;
  int y;
  int x;
  // Signed here, though the parameter is a DWORD: a WS_POPUP window's style is negative. Test bits
  // with &, or cast to DWORD before comparing.
  LONG style;
  LPCSTR lpszName;
  LPCSTR lpszClass;
  DWORD dwExStyle;
} CREATESTRUCTA;

// Holds WNDCLASSA's fields in the same order, between cbSize and hIconSm. The extra first field
// moves style, so a pointer to one structure cannot be cast to the other.
typedef struct tagWNDCLASSEXA {
  UINT cbSize;  // sizeof(WNDCLASSEXA), or RegisterClassExA refuses it
  UINT style;
  WNDPROC lpfnWndProc;
  int cbClsExtra;
  int cbWndExtra;
  HINSTANCE hInstance;
  HICON hIcon;
  HCURSOR hCursor;
  HBRUSH hbrBackground;
  LPCSTR lpszMenuName;
  LPCSTR lpszClassName;
  HICON hIconSm;
} WNDCLASSEXA;

// BeginPaint fills this and EndPaint takes the same one back, so it must live unchanged between
// the two calls.
typedef struct tagPAINTSTRUCT {
  HDC hdc;
  BOOL fErase;
  // The part that needs painting, in client coordinates; right and bottom lie just outside it.
  RECT rcPaint;
  BOOL fRestore;
  BOOL fIncUpdate;
  BYTE rgbReserved[32];
} PAINTSTRUCT, *LPPAINTSTRUCT;

// WM_GETMINMAXINFO's lParam points to this with the defaults already in place, so a procedure
// changes only the limits it cares about.
typedef struct tagMINMAXINFO {
  POINT ptReserved;
  POINT ptMaxSize;
  POINT ptMaxPosition;
  POINT ptMinTrackSize;
  POINT ptMaxTrackSize;
} MINMAXINFO;

// Passed by WM_WINDOWPOSCHANGING, where the procedure may still edit it, and by
// WM_WINDOWPOSCHANGED, which reports the outcome. The flags decide which fields count: with
// SWP_NOMOVE set, x and y mean nothing.
typedef struct tagWINDOWPOS {
  HWND hwnd;
  HWND hwndInsertAfter;
  int x;
  int y;
  int cx;
  int cy;
  UINT flags;
} WINDOWPOS;

// Goes with WM_STYLECHANGING and WM_STYLECHANGED, whose wParam, GWL_STYLE or GWL_EXSTYLE, tells
// which of the two styles is meant.
typedef struct tagSTYLESTRUCT {
  DWORD styleOld;
  DWORD styleNew;
} STYLESTRUCT;

typedef void(CALLBACK* TIMERPROC)(HWND, UINT, UINT_PTR, DWORD);

// -------------------------------------------------------------------- messages
#define WM_NULL 0x0000
#define WM_CREATE 0x0001
#define WM_DESTROY 0x0002
#define WM_MOVE 0x0003
// wParam is one of the SIZE_ values; lParam holds the new client width in its low word and the
// height in its high word.
#define WM_SIZE 0x0005
#define WM_ACTIVATE 0x0006
#define WM_SETFOCUS 0x0007
#define WM_KILLFOCUS 0x0008
#define WM_SETTEXT 0x000C
#define WM_PAINT 0x000F
#define WM_CLOSE 0x0010
// Makes GetMessageA return 0, which ends the usual message loop; wParam carries PostQuitMessage's
// exit code.
#define WM_QUIT 0x0012
#define WM_ERASEBKGND 0x0014
#define WM_SHOWWINDOW 0x0018
#define WM_ACTIVATEAPP 0x001C
#define WM_SETCURSOR 0x0020
#define WM_GETMINMAXINFO 0x0024
#define WM_NCCREATE 0x0081
#define WM_NCDESTROY 0x0082
#define WM_NCCALCSIZE 0x0083
#define WM_KEYDOWN 0x0100
#define WM_KEYUP 0x0101
#define WM_CHAR 0x0102
#define WM_SYSKEYDOWN 0x0104
#define WM_SYSKEYUP 0x0105
#define WM_SYSCHAR 0x0106
#define WM_SYSCOMMAND 0x0112
#define WM_MOUSEMOVE 0x0200
#define WM_LBUTTONDOWN 0x0201
#define WM_LBUTTONUP 0x0202
#define WM_LBUTTONDBLCLK 0x0203
#define WM_RBUTTONDOWN 0x0204
#define WM_RBUTTONUP 0x0205
#define WM_RBUTTONDBLCLK 0x0206
#define WM_MBUTTONDOWN 0x0207
#define WM_MBUTTONUP 0x0208
#define WM_MBUTTONDBLCLK 0x0209
#define WM_MOUSEWHEEL 0x020A
// Numbers from here to 0x7FFF belong to the window class that defines them, and those from WM_APP
// up to the application, so the two ranges do not collide.
#define WM_USER 0x0400
#define WM_QUERYENDSESSION 0x0011
#define WM_QUERYOPEN 0x0013
#define WM_ENDSESSION 0x0016
#define WM_MOUSEACTIVATE 0x0021
#define WM_WINDOWPOSCHANGING 0x0046
#define WM_WINDOWPOSCHANGED 0x0047
#define WM_STYLECHANGING 0x007C
#define WM_STYLECHANGED 0x007D
#define WM_GETICON 0x007F
#define WM_SETICON 0x0080
#define ICON_SMALL 0
#define ICON_BIG 1
#define ICON_SMALL2 2
// lParam holds screen coordinates here, and the procedure answers with one of the HT values below.
#define WM_NCHITTEST 0x0084
#define WM_NCPAINT 0x0085
#define WM_NCACTIVATE 0x0086
#define WM_TIMER 0x0113
#define WM_CAPTURECHANGED 0x0215
#define WM_ENTERSIZEMOVE 0x0231
#define WM_EXITSIZEMOVE 0x0232
#define WM_APP 0x8000
// With WM_KEYLAST, bounds an inclusive filter for PeekMessageA and GetMessageA: 0x0100 to 0x0109
// takes in WM_CHAR and WM_SYSCHAR but not WM_SYSCOMMAND at 0x0112.
#define WM_KEYFIRST WM_KEYDOWN
#define WM_KEYLAST 0x0109
#define WM_MOUSEFIRST WM_MOUSEMOVE
#define WM_MOUSELAST WM_MOUSEWHEEL

// One notch of the wheel; WM_MOUSEWHEEL's wParam holds a multiple of it.
#define WHEEL_DELTA 120
// The cast to short restores the sign: one notch backwards with Control held is wParam 0xFF880008,
// whose high word 0xFF88 reads as 65416 unsigned but as -120 here. The low word leaves 0x0008,
// MK_CONTROL, for the macro below.
#define GET_WHEEL_DELTA_WPARAM(wParam) ((short)HIWORD(wParam))
#define GET_KEYSTATE_WPARAM(wParam) (LOWORD(wParam))

// Where a point is (WM_NCHITTEST, WM_SETCURSOR's low word).
#define HTERROR (-2)
// Negative, so the low word of WM_SETCURSOR's lParam must be cast to short before comparing;
// LOWORD alone gives 65535.
#define HTTRANSPARENT (-1)
#define HTNOWHERE 0
#define HTCLIENT 1
#define HTCAPTION 2

// Answers to WM_MOUSEACTIVATE; the EAT forms also discard the click that caused it.
#define MA_ACTIVATE 1
#define MA_ACTIVATEANDEAT 2
#define MA_NOACTIVATE 3
#define MA_NOACTIVATEANDEAT 4

#define USER_TIMER_MINIMUM 0x0000000A
#define USER_TIMER_MAXIMUM 0x7FFFFFFF

// Values of WM_SYSCOMMAND's wParam. The system uses the low four bits itself, so mask them off
// before comparing: 0xF012 & 0xFFF0 is SC_MOVE.
#define SC_SIZE 0xF000
#define SC_MOVE 0xF010
#define SC_MINIMIZE 0xF020
#define SC_MAXIMIZE 0xF030
#define SC_CLOSE 0xF060
#define SC_KEYMENU 0xF100
#define SC_RESTORE 0xF120
#define SC_SCREENSAVE 0xF140
#define SC_MONITORPOWER 0xF170

// The low word of WM_ACTIVATE's wParam. The high word tells whether the window is minimized, so
// compare LOWORD(wParam) and not the whole value.
#define WA_INACTIVE 0
#define WA_ACTIVE 1
#define WA_CLICKACTIVE 2

#define SIZE_RESTORED 0
#define SIZE_MINIMIZED 1
#define SIZE_MAXIMIZED 2

// Leaves the message queued, so a loop that peeks this way meets the same message again until
// something removes it.
#define PM_NOREMOVE 0x0000
#define PM_REMOVE 0x0001

#define MK_LBUTTON 0x0001
#define MK_RBUTTON 0x0002
#define MK_SHIFT 0x0004
#define MK_CONTROL 0x0008
#define MK_MBUTTON 0x0010

// --------------------------------------------------------- classes and windows
#define CS_VREDRAW 0x0001
#define CS_HREDRAW 0x0002
// Without this style the second press of a double click arrives as another button-down message and
// the DBLCLK messages do not come.
#define CS_DBLCLKS 0x0008
#define CS_OWNDC 0x0020

// Zero, so no & test can find it; a window is overlapped when it has neither WS_POPUP nor
// WS_CHILD.
#define WS_OVERLAPPED 0x00000000L
#define WS_POPUP 0x80000000L
#define WS_CHILD 0x40000000L
#define WS_MINIMIZE 0x20000000L
#define WS_VISIBLE 0x10000000L
#define WS_DISABLED 0x08000000L
#define WS_CLIPSIBLINGS 0x04000000L
#define WS_CLIPCHILDREN 0x02000000L
#define WS_MAXIMIZE 0x01000000L
// Equals WS_BORDER | WS_DLGFRAME, so a bordered window without a title passes a plain & test;
// compare (style & WS_CAPTION) with WS_CAPTION instead.
#define WS_CAPTION 0x00C00000L
#define WS_BORDER 0x00800000L
#define WS_DLGFRAME 0x00400000L
#define WS_SYSMENU 0x00080000L
#define WS_THICKFRAME 0x00040000L
#define WS_MINIMIZEBOX 0x00020000L
#define WS_MAXIMIZEBOX 0x00010000L
// Comes to 0x00CF0000. WS_VISIBLE is not part of it, so a window made with this alone stays hidden
// until ShowWindow.
#define WS_OVERLAPPEDWINDOW \
  (WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX)

#define WS_EX_TOPMOST 0x00000008L
#define WS_EX_WINDOWEDGE 0x00000100L
#define WS_EX_CLIENTEDGE 0x00000200L
#define WS_EX_APPWINDOW 0x00040000L

#define SW_HIDE 0
#define SW_SHOWNORMAL 1
#define SW_SHOWMINIMIZED 2
#define SW_MAXIMIZE 3
#define SW_SHOWNOACTIVATE 4
#define SW_SHOW 5
#define SW_MINIMIZE 6
#define SW_RESTORE 9
#define SW_SHOWDEFAULT 10

// The system picks the place or the size (CreateWindowExA's x and width).
#define CW_USEDEFAULT ((int)0x80000000)

// Most of these flags switch something off: with flags 0, SetWindowPos moves, sizes, reorders and
// activates. To apply only a changed frame style, pass the three flags for size, move and Z order
// with SWP_FRAMECHANGED, 0x0027, and usually SWP_NOACTIVATE.
#define SWP_NOSIZE 0x0001
#define SWP_NOMOVE 0x0002
#define SWP_NOZORDER 0x0004
#define SWP_NOREDRAW 0x0008
#define SWP_NOACTIVATE 0x0010
#define SWP_FRAMECHANGED 0x0020
#define SWP_SHOWWINDOW 0x0040
#define SWP_HIDEWINDOW 0x0080
#define SWP_NOCOPYBITS 0x0100
#define SWP_NOOWNERZORDER 0x0200
#define SWP_NOSENDCHANGING 0x0400
// These four are markers for SetWindowPos's insertAfter, not windows; do not pass them where a
// real window is expected.
#define HWND_TOP ((HWND)0)
#define HWND_BOTTOM ((HWND)1)
#define HWND_TOPMOST ((HWND)-1)
#define HWND_NOTOPMOST ((HWND)-2)

// GetWindowLongPtrA and SetWindowLongPtrA; the GWL_ forms of the pointers
// are there only where pointers are 32 bits, as on Windows.
#define GWL_STYLE (-16)
// The system's indexes are negative because offsets from 0 up address the extra bytes that
// cbWndExtra reserves.
#define GWL_EXSTYLE (-20)
#define GWLP_WNDPROC (-4)
#define GWLP_HINSTANCE (-6)
#define GWLP_HWNDPARENT (-8)
#define GWLP_ID (-12)
#define GWLP_USERDATA (-21)
#if UINTPTR_MAX == 0xFFFFFFFFu
// Leaving these names out on 64-bit systems turns code that would squeeze a pointer through
// GetWindowLongA's 32-bit LONG into a compile error.
#define GWL_WNDPROC GWLP_WNDPROC
#define GWL_HINSTANCE GWLP_HINSTANCE
#define GWL_HWNDPARENT GWLP_HWNDPARENT
#define GWL_ID GWLP_ID
#define GWL_USERDATA GWLP_USERDATA
#endif
#define GCLP_MENUNAME (-8)
#define GCLP_HBRBACKGROUND (-10)
#define GCLP_HCURSOR (-12)
#define GCLP_HICON (-14)
#define GCLP_HMODULE (-16)
#define GCL_CBWNDEXTRA (-18)
#define GCL_CBCLSEXTRA (-20)
#define GCLP_WNDPROC (-24)
#define GCL_STYLE (-26)
#define GCLP_HICONSM (-34)

// GetSystemMetrics
#define SM_CXSCREEN 0
#define SM_CYSCREEN 1
#define SM_CXVSCROLL 2
#define SM_CYHSCROLL 3
#define SM_CYCAPTION 4
#define SM_CXBORDER 5
#define SM_CYBORDER 6
#define SM_CXDLGFRAME 7
#define SM_CYDLGFRAME 8
#define SM_CXICON 11
#define SM_CYICON 12
#define SM_CXCURSOR 13
#define SM_CYCURSOR 14
#define SM_CYMENU 15
#define SM_CXFULLSCREEN 16
#define SM_CYFULLSCREEN 17
#define SM_MOUSEPRESENT 19
#define SM_SWAPBUTTON 23
#define SM_CXMIN 28
#define SM_CYMIN 29
#define SM_CXSIZE 30
#define SM_CYSIZE 31
#define SM_CXFRAME 32
#define SM_CYFRAME 33
#define SM_CXMINTRACK 34
#define SM_CYMINTRACK 35
#define SM_CXDOUBLECLK 36
#define SM_CYDOUBLECLK 37
#define SM_CXFIXEDFRAME SM_CXDLGFRAME
#define SM_CYFIXEDFRAME SM_CYDLGFRAME
#define SM_CXSIZEFRAME SM_CXFRAME
#define SM_CYSIZEFRAME SM_CYFRAME
#define SM_CMOUSEBUTTONS 43
#define SM_CXSMICON 49
#define SM_CYSMICON 50
#define SM_CXMAXTRACK 59
#define SM_CYMAXTRACK 60
#define SM_CXMAXIMIZED 61
#define SM_CYMAXIMIZED 62
#define SM_MOUSEWHEELPRESENT 75
// The virtual screen's origin is the primary monitor's corner, so this and the next value can be
// negative when another monitor lies to the left or above.
#define SM_XVIRTUALSCREEN 76
#define SM_YVIRTUALSCREEN 77
#define SM_CXVIRTUALSCREEN 78
#define SM_CYVIRTUALSCREEN 79
#define SM_CMONITORS 80
#define SM_CXPADDEDBORDER 92

// System colours (GetSysColor; a class's background brush may be one plus 1).
#define COLOR_SCROLLBAR 0
#define COLOR_BACKGROUND 1
#define COLOR_DESKTOP COLOR_BACKGROUND
#define COLOR_ACTIVECAPTION 2
#define COLOR_INACTIVECAPTION 3
#define COLOR_MENU 4
#define COLOR_WINDOW 5
#define COLOR_WINDOWFRAME 6
#define COLOR_MENUTEXT 7
#define COLOR_WINDOWTEXT 8
#define COLOR_CAPTIONTEXT 9
#define COLOR_ACTIVEBORDER 10
#define COLOR_INACTIVEBORDER 11
#define COLOR_APPWORKSPACE 12
#define COLOR_HIGHLIGHT 13
#define COLOR_HIGHLIGHTTEXT 14
#define COLOR_BTNFACE 15
#define COLOR_3DFACE COLOR_BTNFACE
#define COLOR_BTNSHADOW 16
#define COLOR_GRAYTEXT 17
#define COLOR_BTNTEXT 18
#define COLOR_INACTIVECAPTIONTEXT 19
#define COLOR_BTNHIGHLIGHT 20

// A number dressed as a pointer, 32512 being address 0x7F00, so it must not be read as text.
// LoadIconA compares the pointer's value with the stock ids, and only when instance is null.
#define IDI_APPLICATION MAKEINTRESOURCEA(32512)
#define IDI_HAND MAKEINTRESOURCEA(32513)
#define IDI_QUESTION MAKEINTRESOURCEA(32514)
#define IDI_EXCLAMATION MAKEINTRESOURCEA(32515)
#define IDI_ASTERISK MAKEINTRESOURCEA(32516)
#define IDI_WINLOGO MAKEINTRESOURCEA(32517)
#define IDI_SHIELD MAKEINTRESOURCEA(32518)
#define IDI_ERROR IDI_HAND
#define IDI_WARNING IDI_EXCLAMATION
#define IDI_INFORMATION IDI_ASTERISK
// The same number as IDI_APPLICATION; only the function it is passed to tells them apart.
// LoadCursorA looks the id up in a table of its own, so a new IDC_ name also needs a row there or
// loading it fails.
#define IDC_ARROW MAKEINTRESOURCEA(32512)
#define IDC_IBEAM MAKEINTRESOURCEA(32513)
#define IDC_WAIT MAKEINTRESOURCEA(32514)
#define IDC_CROSS MAKEINTRESOURCEA(32515)
#define IDC_UPARROW MAKEINTRESOURCEA(32516)
#define IDC_SIZEALL MAKEINTRESOURCEA(32646)
#define IDC_NO MAKEINTRESOURCEA(32648)
#define IDC_HAND MAKEINTRESOURCEA(32649)

// --------------------------------------------------------------- message boxes
#define MB_OK 0x00000000L
#define MB_OKCANCEL 0x00000001L
#define MB_YESNOCANCEL 0x00000003L
#define MB_YESNO 0x00000004L
#define MB_ICONHAND 0x00000010L
#define MB_ICONSTOP MB_ICONHAND
#define MB_ICONERROR MB_ICONHAND
#define MB_ICONQUESTION 0x00000020L
#define MB_ICONEXCLAMATION 0x00000030L
#define MB_ICONWARNING MB_ICONEXCLAMATION
#define MB_ICONASTERISK 0x00000040L
#define MB_ICONINFORMATION MB_ICONASTERISK
// The buttons and the icon are numbers packed in fields, not single bits: MB_ICONEXCLAMATION,
// 0x30, contains the bits of both MB_ICONHAND and MB_ICONQUESTION. Mask first, then compare: 0x24
// gives 4, MB_YESNO, and 0x20, MB_ICONQUESTION.
#define MB_TYPEMASK 0x0000000FL
#define MB_ICONMASK 0x000000F0L

#define IDOK 1
#define IDCANCEL 2
#define IDABORT 3
#define IDRETRY 4
#define IDIGNORE 5
#define IDYES 6
#define IDNO 7

// ---------------------------------------------------------------- display mode
#define CDS_UPDATEREGISTRY 0x00000001
#define CDS_TEST 0x00000002
#define CDS_FULLSCREEN 0x00000004

// Success is 0 and the failures are negative, so compare with this name; testing the result as a
// BOOL reads it backwards.
#define DISP_CHANGE_SUCCESSFUL 0
#define DISP_CHANGE_RESTART 1
#define DISP_CHANGE_FAILED (-1)
#define DISP_CHANGE_BADMODE (-2)
#define DISP_CHANGE_NOTUPDATED (-3)
#define DISP_CHANGE_BADFLAGS (-4)
#define DISP_CHANGE_BADPARAM (-5)

// These take the top two DWORD values, 0xFFFFFFFF and 0xFFFFFFFE, out of the way of the mode
// numbers, which a program counts up from 0 until EnumDisplaySettingsA returns FALSE.
#define ENUM_CURRENT_SETTINGS ((DWORD)-1)
#define ENUM_REGISTRY_SETTINGS ((DWORD)-2)

// ---------------------------------------------------------------- virtual keys
#define VK_LBUTTON 0x01
#define VK_RBUTTON 0x02
#define VK_CANCEL 0x03
#define VK_MBUTTON 0x04
#define VK_BACK 0x08
#define VK_TAB 0x09
#define VK_CLEAR 0x0C
#define VK_RETURN 0x0D
#define VK_SHIFT 0x10
#define VK_CONTROL 0x11
#define VK_MENU 0x12
#define VK_PAUSE 0x13
#define VK_CAPITAL 0x14
#define VK_ESCAPE 0x1B
#define VK_SPACE 0x20
#define VK_PRIOR 0x21
#define VK_NEXT 0x22
#define VK_END 0x23
#define VK_HOME 0x24
#define VK_LEFT 0x25
#define VK_UP 0x26
#define VK_RIGHT 0x27
#define VK_DOWN 0x28
#define VK_SNAPSHOT 0x2C
#define VK_INSERT 0x2D
#define VK_DELETE 0x2E
#define VK_LWIN 0x5B
#define VK_RWIN 0x5C
#define VK_APPS 0x5D
// Letters and digits have no VK_ names: their codes are the ASCII capitals and digits, 'A' being
// 0x41. A lower-case letter is a different key, since 'a' is 0x61, VK_NUMPAD1.
#define VK_NUMPAD0 0x60
#define VK_NUMPAD1 0x61
#define VK_NUMPAD2 0x62
#define VK_NUMPAD3 0x63
#define VK_NUMPAD4 0x64
#define VK_NUMPAD5 0x65
#define VK_NUMPAD6 0x66
#define VK_NUMPAD7 0x67
#define VK_NUMPAD8 0x68
#define VK_NUMPAD9 0x69
#define VK_MULTIPLY 0x6A
#define VK_ADD 0x6B
#define VK_SEPARATOR 0x6C
#define VK_SUBTRACT 0x6D
#define VK_DECIMAL 0x6E
#define VK_DIVIDE 0x6F
#define VK_F1 0x70
#define VK_F2 0x71
#define VK_F3 0x72
#define VK_F4 0x73
#define VK_F5 0x74
#define VK_F6 0x75
#define VK_F7 0x76
#define VK_F8 0x77
#define VK_F9 0x78
#define VK_F10 0x79
#define VK_F11 0x7A
#define VK_F12 0x7B
#define VK_NUMLOCK 0x90
#define VK_SCROLL 0x91
// Key messages report VK_SHIFT, VK_CONTROL and VK_MENU for either side; the sided codes are for
// GetKeyState and GetAsyncKeyState.
#define VK_LSHIFT 0xA0
#define VK_RSHIFT 0xA1
#define VK_LCONTROL 0xA2
#define VK_RCONTROL 0xA3
#define VK_LMENU 0xA4
#define VK_RMENU 0xA5
#define VK_OEM_1 0xBA
#define VK_OEM_PLUS 0xBB
#define VK_OEM_COMMA 0xBC
#define VK_OEM_MINUS 0xBD
#define VK_OEM_PERIOD 0xBE
#define VK_OEM_2 0xBF
#define VK_OEM_3 0xC0
#define VK_OEM_4 0xDB
#define VK_OEM_5 0xDC
#define VK_OEM_6 0xDD
#define VK_OEM_7 0xDE

// Errors the windows' calls set.
#define ERROR_INVALID_WINDOW_HANDLE 1400L
#define ERROR_TLW_WITH_WSCHILD 1406L
#define ERROR_CANNOT_FIND_WND_CLASS 1407L
#define ERROR_CLASS_ALREADY_EXISTS 1410L
#define ERROR_CLASS_DOES_NOT_EXIST 1411L
#define ERROR_CLASS_HAS_WINDOWS 1412L
#define ERROR_INVALID_INDEX 1413L
// SetCursor sets this for a handle that is neither null nor one of the stock cursors.
#define ERROR_INVALID_CURSOR_HANDLE 1402L
#define ERROR_NO_SYSTEM_RESOURCES 1450L
#define ERROR_RESOURCE_NAME_NOT_FOUND 1814L

// ------------------------------------------------------------------ operations
// Windows: classes and the frame model (platform/core/); a window's life,
// showing, foreground and focus, title, stock icons and cursors
// (platform/window/)
ATOM WINAPI RegisterClassA(const WNDCLASSA* windowClass);
BOOL WINAPI UnregisterClassA(LPCSTR className, HINSTANCE instance);
HWND WINAPI CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                            int width, int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param);
// CreateWindowExA without the extended style, as Windows' macro is.
#define CreateWindowA(className, windowName, style, x, y, width, height, parent, menu, instance, param) \
  CreateWindowExA(0L, className, windowName, style, x, y, width, height, parent, menu, instance, param)
BOOL WINAPI DestroyWindow(HWND window);
// Returns whether the window was visible before, not whether the call worked.
BOOL WINAPI ShowWindow(HWND window, int command);
BOOL WINAPI SetForegroundWindow(HWND window);
HWND WINAPI SetFocus(HWND window);
HWND WINAPI GetFocus(void);
BOOL WINAPI SetWindowTextA(HWND window, LPCSTR text);
// Takes the wanted client rectangle and grows it in place to the whole window's. Starting from 0,
// 0, 640, 480 with a frame, left and top turn negative, so take the window's size as right - left
// and bottom - top.
BOOL WINAPI AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL menu, DWORD exStyle);
HICON WINAPI LoadIconA(HINSTANCE instance, LPCSTR name);
// The handle is the address of a constant table entry, so there is nothing to free. A non-null
// instance or an unknown id gives null and ERROR_RESOURCE_NAME_NOT_FOUND.
HCURSOR WINAPI LoadCursorA(HINSTANCE instance, LPCSTR name);
HICON WINAPI CreateIcon(HINSTANCE instance, int width, int height, BYTE planes, BYTE bitsPerPixel,
                        const BYTE* andBits, const BYTE* xorBits);
BOOL WINAPI DestroyIcon(HICON icon);
// Moves a counter that starts at 0 and returns its new value; the cursor can show only while it is
// 0 or more. Two hiding calls bring it to -2, and two showing calls are needed to undo them.
int WINAPI ShowCursor(BOOL show);

// Messages (platform/window/messages.cpp)
BOOL WINAPI PeekMessageA(LPMSG message, HWND window, UINT filterMin, UINT filterMax, UINT removeFlags);
// Queues a WM_CHAR for a key press that makes a character and leaves the message itself alone, so
// DispatchMessageA must still follow.
BOOL WINAPI TranslateMessage(const MSG* message);
LRESULT WINAPI DispatchMessageA(const MSG* message);
LRESULT WINAPI DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void WINAPI PostQuitMessage(int exitCode);
// Has three outcomes despite its type: positive for a message, 0 for WM_QUIT and -1 for an error,
// so a loop should test for > 0.
BOOL WINAPI GetMessageA(LPMSG message, HWND window, UINT filterMin, UINT filterMax);
BOOL WINAPI WaitMessage(void);
// Runs the window procedure and returns its result, whereas PostMessageA only queues the message
// and returns before it is handled.
LRESULT WINAPI SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
BOOL WINAPI PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Passes a message on to the procedure that SetWindowLongPtrA returned when GWLP_WNDPROC was
// replaced.
LRESULT WINAPI CallWindowProcA(WNDPROC procedure, HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Classes' and windows' values (platform/core/window_values.cpp)
ATOM WINAPI RegisterClassExA(const WNDCLASSEXA* windowClass);
ULONG_PTR WINAPI GetClassLongPtrA(HWND window, int index);
ULONG_PTR WINAPI SetClassLongPtrA(HWND window, int index, LONG_PTR value);
LONG_PTR WINAPI GetWindowLongPtrA(HWND window, int index);
// Returns the previous value, which may rightly be 0; to tell that from failure, call
// SetLastError(0) first and check GetLastError afterwards.
LONG_PTR WINAPI SetWindowLongPtrA(HWND window, int index, LONG_PTR value);
LONG WINAPI GetWindowLongA(HWND window, int index);
LONG WINAPI SetWindowLongA(HWND window, int index, LONG value);
int WINAPI GetSystemMetrics(int index);
BOOL WINAPI AdjustWindowRect(LPRECT rect, DWORD style, BOOL menu);

// Painting (platform/core/paint.cpp; FillRect platform/window/fill.cpp)
BOOL WINAPI InvalidateRect(HWND window, const RECT* rect, BOOL erase);
BOOL WINAPI ValidateRect(HWND window, const RECT* rect);
BOOL WINAPI GetUpdateRect(HWND window, LPRECT rect, BOOL erase);
BOOL WINAPI UpdateWindow(HWND window);
// Also marks the update region as painted. A WM_PAINT handler that neither calls this nor
// validates the window keeps receiving WM_PAINT.
HDC WINAPI BeginPaint(HWND window, LPPAINTSTRUCT paint);
BOOL WINAPI EndPaint(HWND window, const PAINTSTRUCT* paint);
int WINAPI FillRect(HDC deviceContext, const RECT* rect, HBRUSH brush);
DWORD WINAPI GetSysColor(int index);
HBRUSH WINAPI GetSysColorBrush(int index);

// Timers (platform/core/timers.cpp)
UINT_PTR WINAPI SetTimer(HWND window, UINT_PTR id, UINT milliseconds, TIMERPROC procedure);
BOOL WINAPI KillTimer(HWND window, UINT_PTR id);

// The keys (platform/core/key_state.cpp)
SHORT WINAPI GetKeyState(int virtualKey);
// The top bit means the key is down, so the SHORT is negative then. This reads the key as it is
// now, while GetKeyState follows the messages the program has taken from its queue.
SHORT WINAPI GetAsyncKeyState(int virtualKey);

// A window's place and size (platform/window/window_rects.cpp,
// window_placement.cpp)
BOOL WINAPI GetClientRect(HWND window, LPRECT rect);
// Gives the whole window with its frame, in screen coordinates; GetClientRect's rectangle starts
// at 0, 0 instead.
BOOL WINAPI GetWindowRect(HWND window, LPRECT rect);
BOOL WINAPI ClientToScreen(HWND window, POINT* point);
BOOL WINAPI ScreenToClient(HWND window, POINT* point);
BOOL WINAPI MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint);
BOOL WINAPI SetWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags);
HWND WINAPI GetActiveWindow(void);

// Rectangles (platform/core/rectangles.cpp)
BOOL WINAPI SetRect(LPRECT rect, int left, int top, int right, int bottom);

// The pointer (platform/window/pointer.cpp, cursors_icons.cpp)
BOOL WINAPI GetCursorPos(POINT* point);
BOOL WINAPI SetCursorPos(int x, int y);
HWND WINAPI SetCapture(HWND window);
BOOL WINAPI ReleaseCapture(void);
HWND WINAPI GetCapture(void);
// Null hides the cursor. A null result means that none was set before or that the call failed. The
// new shape is seen only while ShowCursor's counter is 0 or more.
HCURSOR WINAPI SetCursor(HCURSOR cursor);

// Message boxes (platform/window/dialogs.cpp;
// platform/system/console_dialogs.cpp for programs without windows)
int WINAPI MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type);

// Display mode (platform/window/display_mode.cpp) and the primary monitor's
// modes (platform/window/display_settings.cpp)
LONG WINAPI ChangeDisplaySettingsA(DEVMODEA* mode, DWORD flags);
BOOL WINAPI EnumDisplaySettingsA(LPCSTR deviceName, DWORD modeNumber, DEVMODEA* mode);

// The bell (platform/window/message_beep.cpp)
BOOL WINAPI MessageBeep(UINT type);

// A window's own device context (platform/window/wgl.cpp)
HDC WINAPI GetDC(HWND window);
int WINAPI ReleaseDC(HWND window, HDC deviceContext);

// Formatting (platform/system/wsprintf.cpp)
int wsprintfA(LPSTR buffer, LPCSTR format, ...);
// Takes no buffer size, so the caller must provide room for the longest text the format can
// produce.
int WINAPI wvsprintfA(LPSTR buffer, LPCSTR format, va_list arguments);

VARNGL_END_DECLS
