// Builds the display window in a fixed order (class, display mode, window,
// device context, pixel format, GL context) and takes it down in reverse,
// telling the user about every failure.
#include "display_window.h"

#include <cstring>

#include "app_state.h"
#include "scene.h"

static const char kClassName[] = "OpenGL";

struct BoxMessage {
  const char* text;
  const char* caption;
  UINT flags;
};

static int Show(const BoxMessage& message) { return MessageBoxA(nullptr, message.text, message.caption, message.flags); }

// ---------------------------------------------------------------- start-up

static const BoxMessage kRegisterFailed = {"Failed To Register The Window Class.", "ERROR",
                                           MB_OK | MB_ICONEXCLAMATION};
static const BoxMessage kModeRefused = {
    "The Requested Fullscreen Mode Is Not Supported By\nYour Video Card. Use Windowed Mode Instead?", "Varn GL",
    MB_YESNO | MB_ICONEXCLAMATION};
static const BoxMessage kWillClose = {"Program Will Now Close.", "ERROR", MB_OK | MB_ICONSTOP};

struct WindowStyles {
  DWORD exStyle;
  DWORD style;
};
static const WindowStyles kWindowedStyles = {WS_EX_APPWINDOW | WS_EX_WINDOWEDGE,
                                             WS_OVERLAPPEDWINDOW | WS_CLIPSIBLINGS | WS_CLIPCHILDREN};
static const WindowStyles kFullscreenStyles = {WS_EX_APPWINDOW, WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN};

// What one open works with, from the window creation on.
struct OpenRequest {
  const char* title;
  int colourBits;
  WindowStyles styles;
  RECT windowRect;
  int pixelFormat;
};

// The stock icon and cursor by number: IDI_WINLOGO and IDC_ARROW are wide
// strings, which the A functions do not take, when UNICODE is defined.
static const WORD kWinLogoIcon = 32517;  // IDI_WINLOGO
static const WORD kArrowCursor = 32512;  // IDC_ARROW

static bool RegisterWindowClass() {
  WNDCLASSA windowClass = {};
  windowClass.style = CS_HREDRAW | CS_VREDRAW | CS_OWNDC;
  windowClass.lpfnWndProc = MainWindowProc;
  windowClass.hInstance = AppState.instance;
  windowClass.hIcon = LoadIconA(nullptr, MAKEINTRESOURCEA(kWinLogoIcon));
  windowClass.hCursor = LoadCursorA(nullptr, MAKEINTRESOURCEA(kArrowCursor));
  windowClass.lpszClassName = kClassName;
  return RegisterClassA(&windowClass) != 0;
}

static bool ChangeToFullscreenMode(int width, int height, int colourBits) {
  DEVMODEA mode;
  std::memset(&mode, 0, sizeof(mode));
  mode.dmSize = sizeof(mode);
  mode.dmPelsWidth = static_cast<DWORD>(width);
  mode.dmPelsHeight = static_cast<DWORD>(height);
  mode.dmBitsPerPel = static_cast<DWORD>(colourBits);
  mode.dmFields = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT;
  return ChangeDisplaySettingsA(&mode, CDS_FULLSCREEN) == DISP_CHANGE_SUCCESSFUL;
}

static void FillPixelFormatRequest(int colourBits) {
  PIXELFORMATDESCRIPTOR& pfd = AppState.pixelFormatRequest;
  std::memset(&pfd, 0, sizeof(pfd));
  pfd.nSize = sizeof(pfd);
  pfd.nVersion = 1;
  pfd.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
  pfd.iPixelType = PFD_TYPE_RGBA;
  pfd.cColorBits = static_cast<BYTE>(colourBits);
  pfd.cDepthBits = 16;
  pfd.iLayerType = PFD_MAIN_PLANE;
}

static bool CreateTheWindow(OpenRequest& request) {
  const RECT& r = request.windowRect;
  AppState.windowHandle =
      CreateWindowExA(request.styles.exStyle, kClassName, request.title, request.styles.style, 0, 0,
                      r.right - r.left, r.bottom - r.top, nullptr, nullptr, AppState.instance, nullptr);
  if (!AppState.windowHandle) return false;
  // Filled once, by the first open that gets past the window; later opens reuse it.
  if (AppState.pixelFormatRequest.nSize == 0) FillPixelFormatRequest(request.colourBits);
  return true;
}

static bool GetDeviceContext(OpenRequest&) {
  AppState.deviceContext = GetDC(AppState.windowHandle);
  return AppState.deviceContext != nullptr;
}

static bool ChooseFormat(OpenRequest& request) {
  request.pixelFormat = ChoosePixelFormat(AppState.deviceContext, &AppState.pixelFormatRequest);
  return request.pixelFormat != 0;
}

static bool SetFormat(OpenRequest& request) {
  return SetPixelFormat(AppState.deviceContext, request.pixelFormat, &AppState.pixelFormatRequest) != FALSE;
}

static bool CreateRenderContext(OpenRequest&) {
  AppState.renderContext = wglCreateContext(AppState.deviceContext);
  return AppState.renderContext != nullptr;
}

static bool ActivateRenderContext(OpenRequest&) {
  return wglMakeCurrent(AppState.deviceContext, AppState.renderContext) != FALSE;
}

struct OpenStep {
  bool (*run)(OpenRequest& request);
  const char* failure;  // shown after the full teardown
};

// Steps from the window on; a failure in any of them tears everything down
// first, so the box appears with the desktop mode and the cursor back.
static const OpenStep kWindowSteps[] = {
    {CreateTheWindow, "Window Creation Error."},
    {GetDeviceContext, "Can't Create A GL Device Context."},
    {ChooseFormat, "Can't Find A Suitable PixelFormat."},
    {SetFormat, "Can't Set The PixelFormat."},
    {CreateRenderContext, "Can't Create A GL Rendering Context."},
    {ActivateRenderContext, "Can't Activate The GL Rendering Context."},
};

bool OpenDisplayWindow(const char* title, int width, int height, int colourBits, bool fullscreenRequest) {
  AppState.fullscreen = fullscreenRequest;
  AppState.instance = GetModuleHandleA(nullptr);
  OpenRequest request = {title, colourBits, kWindowedStyles, {0, 0, width, height}, 0};

  if (!RegisterWindowClass()) {
    Show(kRegisterFailed);
    return false;
  }

  if (AppState.fullscreen && !ChangeToFullscreenMode(width, height, colourBits)) {
    if (Show(kModeRefused) != IDYES) {
      Show(kWillClose);
      return false;  // the class stays registered until the process ends
    }
    AppState.fullscreen = false;
  }

  if (AppState.fullscreen) {
    request.styles = kFullscreenStyles;
    ShowCursor(FALSE);
  } else {
    // Grow the rectangle so that the client area, not the frame, has the size asked for.
    AdjustWindowRectEx(&request.windowRect, WS_OVERLAPPEDWINDOW, FALSE, WS_EX_APPWINDOW | WS_EX_WINDOWEDGE);
  }

  for (const OpenStep& step : kWindowSteps) {
    if (!step.run(request)) {
      CloseDisplayWindow();
      MessageBoxA(nullptr, step.failure, "ERROR", MB_OK | MB_ICONEXCLAMATION);
      return false;
    }
  }

  // Shown only now that its context is current.
  ShowWindow(AppState.windowHandle, SW_SHOW);
  SetForegroundWindow(AppState.windowHandle);
  SetFocus(AppState.windowHandle);
  ResizeScene(width, height);
  SetupScene();
  return true;
}

// ---------------------------------------------------------------- teardown

static void ShutdownError(const char* text) {
  MessageBoxA(nullptr, text, "SHUTDOWN ERROR", MB_OK | MB_ICONINFORMATION);
}

void CloseDisplayWindow() {
  if (AppState.fullscreen) {
    ChangeDisplaySettingsA(nullptr, 0);  // back to the desktop mode
    ShowCursor(TRUE);
  }
  if (AppState.renderContext) {
    if (!wglMakeCurrent(nullptr, nullptr)) ShutdownError("Release Of DC And RC Failed.");
    if (!wglDeleteContext(AppState.renderContext)) ShutdownError("Release Rendering Context Failed.");
    AppState.renderContext = nullptr;
  }
  if (AppState.deviceContext) {
    if (!ReleaseDC(AppState.windowHandle, AppState.deviceContext)) ShutdownError("Release Device Context Failed.");
    AppState.deviceContext = nullptr;
  }
  if (AppState.windowHandle) {
    if (!DestroyWindow(AppState.windowHandle)) ShutdownError("Could Not Release hWnd.");
    AppState.windowHandle = nullptr;
  }
  if (!UnregisterClassA(kClassName, AppState.instance)) ShutdownError("Could Not Unregister Class.");
}
