/* wiregrid: a wire grid spinning in fog, with a line of text over it.
 *
 * A program in the style of the OpenGL programs written for Windows in the
 * late 1990s: a window class and a pixel format, a PeekMessageA loop that
 * draws whenever no message waits and times its frames with
 * QueryPerformanceCounter, the arrow keys read with GetAsyncKeyState, a
 * display list for the grid, fog and blending, and text made with CreateFontA
 * and wglUseFontBitmapsA, drawn over the scene in a glOrtho projection. The
 * same source builds for Windows and, with varngl, for Linux.
 *
 * Keys: Up and Down spin the grid faster and slower, F turns the fog on and
 * off, B the blending, Escape quits.
 *
 * A number on the command line stops the clock at that many seconds: the
 * grid then stands at the angle the spin would have reached by then, the
 * same picture on every run (the end-to-end test compares two of them).
 */
#include <windows.h>
#include <GL/gl.h>
#include <GL/glu.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#define CLIENT_WIDTH 640
#define CLIENT_HEIGHT 480
#define GRID_HALF 10        /* lines from the centre to each edge */
#define FIRST_GLYPH 32      /* the font's display lists: space ... */
#define GLYPH_COUNT 96      /* ... to DEL */
#define SPIN_STEP 15.0      /* degrees per second, per press of Up or Down */

static const char className[] = "wiregrid";
static const GLfloat fogColour[4] = {0.05f, 0.06f, 0.12f, 1.0f};

/* The program's state: one record, as such programs kept it. */
static struct {
  HWND window;
  HDC dc;
  HGLRC context;
  GLuint gridList;
  GLuint fontBase;
  int width, height;   /* client area, pixels */
  int fog, blend;      /* on or off */
  double spin;         /* degrees per second */
  double angle;        /* degrees */
  double stillAt;      /* seconds the clock stands at; below 0 it runs */
  int upHeld, downHeld;
  int quit;
} demo;

static void Resize(int width, int height) {
  demo.width = width;
  demo.height = height > 0 ? height : 1;
  if (demo.context) glViewport(0, 0, demo.width, demo.height);
}

static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SIZE:
      Resize(LOWORD(lParam), HIWORD(lParam));
      return 0;
    case WM_CHAR:
      if (wParam == 'f' || wParam == 'F') demo.fog = !demo.fog;
      if (wParam == 'b' || wParam == 'B') demo.blend = !demo.blend;
      return 0;
    case WM_KEYDOWN:
      if (wParam == VK_ESCAPE) demo.quit = 1;
      return 0;
    case WM_CLOSE:
      demo.quit = 1;
      return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

/* The grid on the ground plane and a post at its centre, in one list. */
static void BuildGrid(void) {
  int i;
  demo.gridList = glGenLists(1);
  glNewList(demo.gridList, GL_COMPILE);
  glBegin(GL_LINES);
  for (i = -GRID_HALF; i <= GRID_HALF; ++i) {
    glColor4f(0.3f, 1.0f, 0.5f, i % 5 == 0 ? 0.9f : 0.45f);
    glVertex3f((GLfloat)i, 0.0f, (GLfloat)-GRID_HALF);
    glVertex3f((GLfloat)i, 0.0f, (GLfloat)GRID_HALF);
    glVertex3f((GLfloat)-GRID_HALF, 0.0f, (GLfloat)i);
    glVertex3f((GLfloat)GRID_HALF, 0.0f, (GLfloat)i);
  }
  glColor4f(1.0f, 0.5f, 0.2f, 1.0f);
  glVertex3f(0.0f, 0.0f, 0.0f);
  glVertex3f(0.0f, 3.0f, 0.0f);
  glVertex3f(0.0f, 3.0f, 0.0f);
  glVertex3f(2.0f, 3.0f, 0.0f);
  glEnd();
  glEndList();
}

/* Display lists of glBitmap calls, one a character, from a Windows font. */
static int BuildFont(void) {
  HFONT font, previous;
  int built;
  font = CreateFontA(-18, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_TT_PRECIS, CLIP_DEFAULT_PRECIS,
                     ANTIALIASED_QUALITY, FF_DONTCARE | DEFAULT_PITCH, "Courier New");
  if (!font) return 0;
  demo.fontBase = glGenLists(GLYPH_COUNT);
  previous = (HFONT)SelectObject(demo.dc, font);
  built = wglUseFontBitmapsA(demo.dc, FIRST_GLYPH, GLYPH_COUNT, demo.fontBase);
  SelectObject(demo.dc, previous);
  DeleteObject(font);
  return built;
}

static void PrintAt(int x, int y, const char* text) {
  glRasterPos2i(x, y);
  glListBase(demo.fontBase - FIRST_GLYPH);
  glCallLists((GLsizei)strlen(text), GL_UNSIGNED_BYTE, text);
}

/* Up and Down count once a press: the key is read as it is at each frame. */
static void ReadKeys(void) {
  int up = (GetAsyncKeyState(VK_UP) & 0x8000) != 0;
  int down = (GetAsyncKeyState(VK_DOWN) & 0x8000) != 0;
  if (up && !demo.upHeld) demo.spin += SPIN_STEP;
  if (down && !demo.downHeld && demo.spin >= SPIN_STEP) demo.spin -= SPIN_STEP;
  demo.upHeld = up;
  demo.downHeld = down;
}

static void DrawFrame(void) {
  char status[80];

  glClearColor(fogColour[0], fogColour[1], fogColour[2], fogColour[3]);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gluPerspective(45.0, (double)demo.width / demo.height, 0.5, 60.0);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glTranslatef(0.0f, -2.0f, -13.0f);
  glRotatef(25.0f, 1.0f, 0.0f, 0.0f);
  glRotatef((GLfloat)demo.angle, 0.0f, 1.0f, 0.0f);

  glEnable(GL_DEPTH_TEST);
  if (demo.fog) {
    glEnable(GL_FOG);
    glFogi(GL_FOG_MODE, GL_LINEAR);
    glFogfv(GL_FOG_COLOR, fogColour);
    glFogf(GL_FOG_START, 8.0f);
    glFogf(GL_FOG_END, 24.0f);
  } else {
    glDisable(GL_FOG);
  }
  if (demo.blend) {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  } else {
    glDisable(GL_BLEND);
  }
  glCallList(demo.gridList);

  /* The text, in window pixels over the scene. */
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_FOG);
  glDisable(GL_BLEND);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(0.0, demo.width, 0.0, demo.height, -1.0, 1.0);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glColor3f(1.0f, 0.95f, 0.6f);
  PrintAt(12, demo.height - 28, "Wire grid");
  sprintf(status, "spin %3.0f deg/s  fog %s  blend %s", demo.spin, demo.fog ? "on" : "off",
          demo.blend ? "on" : "off");
  PrintAt(12, 36, status);
  PrintAt(12, 12, "Up/Down spin  F fog  B blend  Esc quit");

  SwapBuffers(demo.dc);
}

static int Fail(const char* what) {
  MessageBoxA(NULL, what, "wiregrid", MB_OK | MB_ICONERROR);
  return 1;
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int showCommand) {
  WNDCLASSEXA windowClass;
  PIXELFORMATDESCRIPTOR format;
  RECT frame = {0, 0, CLIENT_WIDTH, CLIENT_HEIGHT};
  DWORD style = WS_OVERLAPPEDWINDOW | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
  LARGE_INTEGER frequency, last, now;
  MSG message;
  int pixelFormat;
  (void)previous;

  demo.fog = demo.blend = 1;
  demo.spin = 30.0;
  demo.stillAt = commandLine && commandLine[0] ? atof(commandLine) : -1.0;

  ZeroMemory(&windowClass, sizeof windowClass);
  windowClass.cbSize = sizeof windowClass;
  windowClass.style = CS_HREDRAW | CS_VREDRAW | CS_OWNDC;
  windowClass.lpfnWndProc = WindowProc;
  windowClass.hInstance = instance;
  windowClass.hIcon = LoadIconA(NULL, IDI_APPLICATION);
  windowClass.hCursor = LoadCursorA(NULL, IDC_ARROW);
  windowClass.lpszClassName = className;
  if (!RegisterClassExA(&windowClass)) return Fail("Cannot register the window class.");

  AdjustWindowRectEx(&frame, style, FALSE, 0);
  demo.window = CreateWindowExA(0, className, "wiregrid", style, CW_USEDEFAULT, CW_USEDEFAULT,
                                frame.right - frame.left, frame.bottom - frame.top, NULL, NULL, instance, NULL);
  if (!demo.window) return Fail("Cannot create the window.");
  demo.dc = GetDC(demo.window);

  ZeroMemory(&format, sizeof format);
  format.nSize = sizeof format;
  format.nVersion = 1;
  format.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
  format.iPixelType = PFD_TYPE_RGBA;
  format.cColorBits = 24;
  format.cDepthBits = 16;
  format.iLayerType = PFD_MAIN_PLANE;
  pixelFormat = ChoosePixelFormat(demo.dc, &format);
  if (!pixelFormat || !SetPixelFormat(demo.dc, pixelFormat, &format)) return Fail("Cannot set a pixel format.");
  demo.context = wglCreateContext(demo.dc);
  if (!demo.context || !wglMakeCurrent(demo.dc, demo.context)) return Fail("Cannot make a GL context.");

  BuildGrid();
  if (!BuildFont()) return Fail("Cannot make the font.");
  ShowWindow(demo.window, showCommand);
  UpdateWindow(demo.window);
  SetForegroundWindow(demo.window);
  SetFocus(demo.window);
  Resize(demo.width, demo.height);

  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&last);
  while (!demo.quit) {
    if (PeekMessageA(&message, NULL, 0, 0, PM_REMOVE)) {
      if (message.message == WM_QUIT) break;
      TranslateMessage(&message);
      DispatchMessageA(&message);
      continue;
    }
    QueryPerformanceCounter(&now);
    ReadKeys();
    if (demo.stillAt >= 0.0) {
      demo.angle = demo.spin * demo.stillAt;
    } else {
      demo.angle += demo.spin * (double)(now.QuadPart - last.QuadPart) / (double)frequency.QuadPart;
    }
    last = now;
    DrawFrame();
  }

  glDeleteLists(demo.fontBase, GLYPH_COUNT);
  glDeleteLists(demo.gridList, 1);
  wglMakeCurrent(NULL, NULL);
  wglDeleteContext(demo.context);
  ReleaseDC(demo.window, demo.dc);
  DestroyWindow(demo.window);
  UnregisterClassA(className, instance);
  return 0;
}
