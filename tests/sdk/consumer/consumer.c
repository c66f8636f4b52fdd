/* A small program of the kind the layer is for, in C, built by tests/sdk
   against an installed varngl: a window with a GL context, a font's glyphs
   as display lists and measured, one frame drawn and read back, its
   messages pumped until it quits, timed with the multimedia clock. Some
   calls go by the generic names (RegisterClass, CreateWindow, LoadCursor,
   GetTextMetrics), as most programs of the kind write them; the mouse's
   coordinates by <windowsx.h>'s macros. Exit status 0
   when the frame holds what was drawn and every call succeeded. */
#include <windows.h>
#include <mmsystem.h>
#include <windowsx.h>
#include <GL/gl.h>
#include <GL/glu.h>
#include <stdio.h>

static LRESULT CALLBACK ConsumerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CLOSE) {
    PostQuitMessage(3);
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

static int Fail(const char* what) {
  fprintf(stderr, "consumer: %s failed (error %lu)\n", what, (unsigned long)GetLastError());
  return 1;
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int showCommand) {
  WNDCLASS windowClass = {0};
  TEXTMETRIC metrics;
  SIZE extent;
  PIXELFORMATDESCRIPTOR format = {0};
  HWND window;
  HDC dc;
  HGLRC context;
  HFONT font;
  HGDIOBJ previousFont;
  GLubyte pixel[3] = {0, 0, 0};
  char version[64] = "(none)";
  MSG msg;
  int quitCode = -1;
  DWORD started = timeGetTime();
  (void)previous;
  (void)commandLine;

  windowClass.style = CS_OWNDC;
  windowClass.lpfnWndProc = ConsumerProc;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursor(NULL, IDC_ARROW);
  windowClass.lpszClassName = "consumer";
  /* A drag left of and above the window gives negative coordinates. */
  if (GET_X_LPARAM(MAKELPARAM(-5, -7)) != -5 || GET_Y_LPARAM(MAKELPARAM(-5, -7)) != -7) return Fail("GET_X_LPARAM");
  if (!RegisterClass(&windowClass)) return Fail("RegisterClass");
  window = CreateWindow("consumer", "consumer", WS_OVERLAPPEDWINDOW | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0, 0, 160,
                        120, NULL, NULL, instance, NULL);
  if (!window) return Fail("CreateWindow");
  dc = GetDC(window);
  format.nSize = sizeof format;
  format.nVersion = 1;
  format.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
  format.iPixelType = PFD_TYPE_RGBA;
  format.cColorBits = 24;
  format.cDepthBits = 16;
  if (!SetPixelFormat(dc, ChoosePixelFormat(dc, &format), &format)) return Fail("SetPixelFormat");
  context = wglCreateContext(dc);
  if (!context || !wglMakeCurrent(dc, context)) return Fail("wglCreateContext");
  ShowWindow(window, showCommand);

  /* Display lists of a font's glyphs: the fonts library, through the package. */
  font = CreateFontA(-16, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_TT_PRECIS, CLIP_DEFAULT_PRECIS,
                     ANTIALIASED_QUALITY, FF_DONTCARE | DEFAULT_PITCH, "Courier New");
  previousFont = SelectObject(dc, font);
  if (!font || !wglUseFontBitmapsA(dc, 32, 96, glGenLists(96))) return Fail("wglUseFontBitmapsA");
  /* Courier New's cell at 16 pixels is 18 high; a character is 10 across. */
  if (!GetTextMetrics(dc, &metrics) || metrics.tmHeight != 18) return Fail("GetTextMetrics");
  if (!GetTextExtentPoint32(dc, "1999", lstrlen("1999"), &extent) || extent.cx != 40 || extent.cy != 18)
    return Fail("GetTextExtentPoint32");
  SelectObject(dc, previousFont);
  DeleteObject(font);

  /* A green square over a blue ground, placed through GLU. */
  glViewport(0, 0, 160, 120);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gluOrtho2D(0.0, 160.0, 0.0, 120.0);
  glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  glColor3ub(0, 255, 0);
  glRecti(40, 30, 120, 90);
  glReadPixels(80, 60, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, pixel);
  if (glGetString(GL_VERSION)) snprintf(version, sizeof version, "%s", (const char*)glGetString(GL_VERSION));
  SwapBuffers(dc);

  PostMessageA(window, WM_CLOSE, 0, 0);
  while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE) || quitCode < 0) {
    if (msg.message == WM_QUIT) {
      quitCode = (int)msg.wParam;
      break;
    }
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }

  wglMakeCurrent(NULL, NULL);
  wglDeleteContext(context);
  ReleaseDC(window, dc);
  DestroyWindow(window);
  printf("consumer: GL %s, pixel %d %d %d, quit %d, %lu ms\n", version, pixel[0], pixel[1], pixel[2], quitCode,
         (unsigned long)(timeGetTime() - started));
  return pixel[0] == 0 && pixel[1] == 255 && pixel[2] == 0 && quitCode == 3 ? 0 : 1;
}
