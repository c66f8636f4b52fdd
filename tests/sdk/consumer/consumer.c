/* A small program of the kind the layer is for, in C, built by tests/sdk
   against an installed varngl: a window with a GL context, a font's glyphs
   as display lists, one frame drawn and read back, its messages pumped until
   it quits, timed with the multimedia clock. Exit status 0 when the
   frame holds what was drawn and every call succeeded. */
#include <windows.h>
#include <mmsystem.h>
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
  WNDCLASSA windowClass = {0};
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
  windowClass.hCursor = LoadCursorA(NULL, IDC_ARROW);
  windowClass.lpszClassName = "consumer";
  if (!RegisterClassA(&windowClass)) return Fail("RegisterClassA");
  window = CreateWindowExA(0, "consumer", "consumer", WS_OVERLAPPEDWINDOW | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0, 0,
                           160, 120, NULL, NULL, instance, NULL);
  if (!window) return Fail("CreateWindowExA");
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
