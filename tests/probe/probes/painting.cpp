// When WM_PAINT comes (and WM_ERASEBKGND with it): after a show, an
// invalidation, UpdateWindow; what BeginPaint hands out; where WM_PAINT
// stands among posted messages, timers and WM_QUIT.
#include "probe.h"

using namespace probe;

namespace {

LRESULT eraseAnswer = 1;
bool paintWithBeginPaint = true;
bool logPaints = true;

bool Paint(HWND window, UINT message, WPARAM, LPARAM, LRESULT* result) {
  if (message == WM_ERASEBKGND) {
    *result = eraseAnswer;
    return true;
  }
  if (message != WM_PAINT || !paintWithBeginPaint) return false;
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  (logPaints ? Log : Note)("  BeginPaint: dc %s, fErase %d, rcPaint (%d, %d)-(%d, %d)", dc != nullptr ? "given" : "null",
      paint.fErase != 0, static_cast<int>(paint.rcPaint.left), static_cast<int>(paint.rcPaint.top),
      static_cast<int>(paint.rcPaint.right), static_cast<int>(paint.rcPaint.bottom));
  EndPaint(window, &paint);
  *result = 0;
  return true;
}

const std::vector<UINT> kPaintMessages = {WM_PAINT, WM_ERASEBKGND, WM_USER, WM_TIMER};

void LogUpdateRect(HWND window, const char* when) {
  RECT update{};
  BOOL any = GetUpdateRect(window, &update, FALSE);
  Log("%s: GetUpdateRect %d (%d, %d)-(%d, %d)", when, any, static_cast<int>(update.left),
      static_cast<int>(update.top), static_cast<int>(update.right), static_cast<int>(update.bottom));
}

}  // namespace

PROBE(painting) {
  RegisterProbeClass(CS_OWNDC);
  SetAnswer(Paint);
  HWND window = CreateWindowExA(0, kClass, "Paint", WS_POPUP, 100, 100, 200, 150, nullptr, nullptr,
                                GetModuleHandleA(nullptr), nullptr);
  LogMessages("created", kPaintMessages);
  LogUpdateRect(window, "hidden");
  Log("UpdateWindow hidden %d", UpdateWindow(window));
  LogMessages("UpdateWindow hidden", kPaintMessages);

  ShowWindow(window, SW_SHOW);
  LogMessages("show", {WM_PAINT, WM_USER, WM_TIMER});  // the erase may come now or in BeginPaint
  LogUpdateRect(window, "shown");
  Log("UpdateWindow %d", UpdateWindow(window));
  LogMessages("UpdateWindow", kPaintMessages);
  LogUpdateRect(window, "painted");
  Log("UpdateWindow again %d", UpdateWindow(window));
  LogMessages("UpdateWindow again", kPaintMessages);
  logPaints = false;
  Pump(300);  // the window system's own exposures, as many as it makes
  logPaints = true;
  Clear();

  Log("InvalidateRect part %d", InvalidateRect(window, nullptr, FALSE));
  RECT part{10, 20, 50, 60};
  ValidateRect(window, nullptr);
  InvalidateRect(window, &part, TRUE);
  LogUpdateRect(window, "part invalid");
  UpdateWindow(window);
  LogMessages("part painted", kPaintMessages);

  // Posted messages go first, then WM_PAINT, then timers, WM_QUIT last.
  SetTimer(window, 1, 10, nullptr);
  Sleep(50);
  InvalidateRect(window, nullptr, FALSE);
  PostMessageA(window, WM_USER, 0, 0);
  PostQuitMessage(0);
  MSG message;
  for (int i = 0; i < 6 && GetMessageA(&message, nullptr, 0, 0) > 0; ++i) {
    Log("taken: %s", MessageName(message.message).c_str());
    if (message.message == WM_TIMER) KillTimer(window, 1);
    DispatchMessageA(&message);
  }
  Log("then: %s", MessageName(message.message).c_str());
  KillTimer(window, 1);
  Clear();

  // A WM_PAINT left unvalidated comes again, and again.
  paintWithBeginPaint = false;
  SetAnswer(Paint);
  InvalidateRect(window, nullptr, FALSE);
  int paints = 0;
  for (int i = 0; i < 3 && PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE); ++i) {
    if (message.message == WM_PAINT) ++paints;
  }
  Log("WM_PAINT taken without painting: %d of 3 peeks", paints);
  ValidateRect(window, nullptr);
  Log("after ValidateRect: a message %d", PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));

  // An erase the procedure declines is BeginPaint's to report.
  paintWithBeginPaint = true;
  eraseAnswer = 0;
  InvalidateRect(window, nullptr, TRUE);
  UpdateWindow(window);
  LogMessages("erase declined", kPaintMessages);

  SetLastError(0);
  Log("InvalidateRect of a non-window %s", Result(InvalidateRect(reinterpret_cast<HWND>(0x4321), nullptr, TRUE)).c_str());
  SetLastError(0);
  // Windows fails it; Wine says 1 with ERROR_INVALID_WINDOW_HANDLE set.
  Note("UpdateWindow of a non-window %s", Result(UpdateWindow(reinterpret_cast<HWND>(0x4321))).c_str());
  Log("  error %s", ErrorName(GetLastError()).c_str());
  SetAnswer(nullptr);
  DestroyWindow(window);
}
