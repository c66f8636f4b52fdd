// events: a window that waits for messages and shows what it was told.
//
// A program in the event-driven style of Windows programs of the late 1990s:
// a GetMessageA loop that sleeps until something happens, a timer (SetTimer,
// WM_TIMER) that moves a square across the window and stops after a while,
// painting only in WM_PAINT between BeginPaint and EndPaint, and the last
// characters typed (WM_CHAR), the mouse's position (WM_MOUSEMOVE), the
// wheel's notches (WM_MOUSEWHEEL) and the client size (WM_SIZE) shown as
// text. The window's state is a record handed to CreateWindowExA, which
// WM_NCCREATE finds in CREATESTRUCTA::lpCreateParams and keeps in the
// window's GWLP_USERDATA for the messages after it. The same source builds
// for Windows and, with varngl, for Linux.
//
// Keys: type anything; Backspace takes the last character back; Escape
// quits.
#include <windows.h>
#include <GL/gl.h>
#include <GL/glu.h>

#include <cstdio>
#include <cstring>

namespace {

const char kClassName[] = "events";
const UINT_PTR kMoveTimer = 1;
const UINT kTimerMs = 40;
const int kTimerSteps = 25;  // ticks before the square stops (1 s)
const GLuint kFirstGlyph = 32;
const GLsizei kGlyphCount = 96;

// Everything the window shows.
struct Board {
  HDC dc = nullptr;
  HGLRC context = nullptr;
  GLuint fontBase = 0;
  int width = 0, height = 0;   // client area, pixels
  int ticks = 0;               // WM_TIMER messages so far, up to kTimerSteps
  char typed[24] = "";         // the last characters typed
  int mouseX = -1, mouseY = -1;  // client coordinates of the last move
  int wheelNotches = 0;        // sum of the wheel's turns, WHEEL_DELTA each
};

Board* BoardOf(HWND window) { return reinterpret_cast<Board*>(GetWindowLongPtrA(window, GWLP_USERDATA)); }

void Type(Board* board, char c) {
  size_t length = std::strlen(board->typed);
  if (c == '\b') {
    if (length > 0) board->typed[length - 1] = '\0';
    return;
  }
  if (c < ' ' || c > '~') return;
  if (length + 1 == sizeof board->typed) {  // keep the last ones
    std::memmove(board->typed, board->typed + 1, length);
    --length;
  }
  board->typed[length] = c;
  board->typed[length + 1] = '\0';
}

bool OpenGl(HWND window, Board* board) {
  board->dc = GetDC(window);
  PIXELFORMATDESCRIPTOR format;
  ZeroMemory(&format, sizeof format);
  format.nSize = sizeof format;
  format.nVersion = 1;
  format.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
  format.iPixelType = PFD_TYPE_RGBA;
  format.cColorBits = 24;
  int chosen = ChoosePixelFormat(board->dc, &format);
  if (chosen == 0 || !SetPixelFormat(board->dc, chosen, &format)) return false;
  board->context = wglCreateContext(board->dc);
  if (board->context == nullptr || !wglMakeCurrent(board->dc, board->context)) return false;

  HFONT font = CreateFontA(-16, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_TT_PRECIS,
                           CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, FF_DONTCARE | DEFAULT_PITCH, "Courier New");
  if (font == nullptr) return false;
  board->fontBase = glGenLists(kGlyphCount);
  HGDIOBJ previous = SelectObject(board->dc, font);
  BOOL built = wglUseFontBitmapsA(board->dc, kFirstGlyph, kGlyphCount, board->fontBase);
  SelectObject(board->dc, previous);
  DeleteObject(font);
  return built != FALSE;
}

void CloseGl(HWND window, Board* board) {
  if (board->context != nullptr) {
    glDeleteLists(board->fontBase, kGlyphCount);
    wglMakeCurrent(nullptr, nullptr);
    wglDeleteContext(board->context);
  }
  if (board->dc != nullptr) ReleaseDC(window, board->dc);
}

void Print(const Board& board, int line, const char* text) {
  glRasterPos2i(16, board.height - 32 - 24 * line);
  glListBase(board.fontBase - kFirstGlyph);
  glCallLists(static_cast<GLsizei>(std::strlen(text)), GL_UNSIGNED_BYTE, text);
}

void Paint(const Board& board) {
  glViewport(0, 0, board.width, board.height);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(0.0, board.width, 0.0, board.height, -1.0, 1.0);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glClearColor(0.12f, 0.12f, 0.16f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);

  // The square runs along a track below the text while the timer ticks.
  const int track = 60, side = 40;
  int x = 16 + (board.width - 32 - side) * board.ticks / kTimerSteps;
  glColor3f(0.25f, 0.25f, 0.3f);
  glRecti(16, track + side / 2 - 2, board.width - 16, track + side / 2 + 2);
  glColor3f(board.ticks < kTimerSteps ? 0.9f : 0.3f, board.ticks < kTimerSteps ? 0.5f : 0.8f, 0.2f);
  glRecti(x, track, x + side, track + side);

  char line[96];
  glColor3f(0.9f, 0.9f, 0.95f);
  std::snprintf(line, sizeof line, "typed: %s", board.typed);
  Print(board, 0, line);
  if (board.mouseX >= 0) {
    std::snprintf(line, sizeof line, "mouse: %d, %d", board.mouseX, board.mouseY);
  } else {
    std::snprintf(line, sizeof line, "mouse: -");
  }
  Print(board, 1, line);
  std::snprintf(line, sizeof line, "wheel: %+d", board.wheelNotches);
  Print(board, 2, line);
  std::snprintf(line, sizeof line, "size: %d x %d", board.width, board.height);
  Print(board, 3, line);
  std::snprintf(line, sizeof line, "timer: %d ticks%s", board.ticks, board.ticks < kTimerSteps ? "" : ", stopped");
  Print(board, 4, line);
  SwapBuffers(board.dc);
}

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    const CREATESTRUCTA* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    return DefWindowProcA(window, message, wParam, lParam);
  }
  Board* board = BoardOf(window);
  if (board == nullptr) return DefWindowProcA(window, message, wParam, lParam);
  switch (message) {
    case WM_CREATE:
      if (!OpenGl(window, board)) return -1;  // CreateWindowExA fails
      SetTimer(window, kMoveTimer, kTimerMs, nullptr);
      return 0;
    case WM_SIZE:
      board->width = LOWORD(lParam);
      board->height = HIWORD(lParam);
      InvalidateRect(window, nullptr, FALSE);
      return 0;
    case WM_TIMER:
      if (wParam == kMoveTimer && ++board->ticks >= kTimerSteps) KillTimer(window, kMoveTimer);
      InvalidateRect(window, nullptr, FALSE);
      return 0;
    case WM_CHAR:
      Type(board, static_cast<char>(wParam));
      InvalidateRect(window, nullptr, FALSE);
      return 0;
    case WM_MOUSEMOVE:
      board->mouseX = static_cast<short>(LOWORD(lParam));
      board->mouseY = static_cast<short>(HIWORD(lParam));
      InvalidateRect(window, nullptr, FALSE);
      return 0;
    case WM_MOUSEWHEEL:
      board->wheelNotches += GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA;
      InvalidateRect(window, nullptr, FALSE);
      return 0;
    case WM_KEYDOWN:
      if (wParam == VK_ESCAPE) DestroyWindow(window);
      return 0;
    case WM_ERASEBKGND:
      return 1;  // GL paints every pixel
    case WM_PAINT: {
      PAINTSTRUCT paint;
      BeginPaint(window, &paint);
      Paint(*board);
      EndPaint(window, &paint);
      return 0;
    }
    case WM_DESTROY:
      KillTimer(window, kMoveTimer);
      CloseGl(window, board);
      PostQuitMessage(0);
      return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showCommand) {
  WNDCLASSEXA windowClass;
  ZeroMemory(&windowClass, sizeof windowClass);
  windowClass.cbSize = sizeof windowClass;
  windowClass.style = CS_OWNDC;
  windowClass.lpfnWndProc = WindowProc;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  windowClass.lpszClassName = kClassName;
  if (RegisterClassExA(&windowClass) == 0) return 1;

  Board board;
  RECT frame = {0, 0, 640, 480};
  const DWORD style = WS_OVERLAPPEDWINDOW | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
  AdjustWindowRectEx(&frame, style, FALSE, 0);
  HWND window = CreateWindowExA(0, kClassName, "events", style, CW_USEDEFAULT, CW_USEDEFAULT,
                                frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr, instance, &board);
  if (window == nullptr) {
    MessageBoxA(nullptr, "Cannot open the window.", "events", MB_OK | MB_ICONERROR);
    return 1;
  }
  ShowWindow(window, showCommand);
  UpdateWindow(window);

  MSG message;
  BOOL got;
  while ((got = GetMessageA(&message, nullptr, 0, 0)) != 0) {
    if (got == -1) return 1;
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  UnregisterClassA(kClassName, instance);
  return static_cast<int>(message.wParam);
}
