// Stock icons and cursors (LoadIconA, LoadCursorA), the cursor shown over
// the program's windows (SetCursor, and the class's cursor, which
// DefWindowProcA's WM_SETCURSOR sets through ShowCursorShape), and the
// cursor display counter (ShowCursor). Each stock icon is a picture of our
// own (stock_icons.cpp), which the windows of a class with it show
// (window_icons.cpp); each stock cursor is one of SDL's system cursors,
// which X draws from the desktop's cursor theme.
//
// Differences from Windows: the program has no resources of its own, so
// only the stock ones load; cursors Windows has and X's themes lack are the
// nearest (IDC_UPARROW, IDC_ICON and IDC_HELP the arrow).
#include "desktop.h"
#include "seam_hooks.h"
#include "stock_icons.h"

using namespace varngl_platform;

namespace {

// Stock cursors: the ids Windows defines for LoadCursorA with no module.
// The handles are addresses of these entries (of stock_icons.cpp's for
// LoadIconA).
struct StockCursor {
  WORD id;
  SDL_SystemCursor shape;
};

const StockCursor stockCursors[] = {
    {32512, SDL_SYSTEM_CURSOR_ARROW},      // IDC_ARROW
    {32513, SDL_SYSTEM_CURSOR_IBEAM},      // IDC_IBEAM
    {32514, SDL_SYSTEM_CURSOR_WAIT},       // IDC_WAIT
    {32515, SDL_SYSTEM_CURSOR_CROSSHAIR},  // IDC_CROSS
    {32516, SDL_SYSTEM_CURSOR_ARROW},      // IDC_UPARROW
    {32640, SDL_SYSTEM_CURSOR_SIZEALL},    // IDC_SIZE
    {32641, SDL_SYSTEM_CURSOR_ARROW},      // IDC_ICON
    {32642, SDL_SYSTEM_CURSOR_SIZENWSE},   // IDC_SIZENWSE
    {32643, SDL_SYSTEM_CURSOR_SIZENESW},   // IDC_SIZENESW
    {32644, SDL_SYSTEM_CURSOR_SIZEWE},     // IDC_SIZEWE
    {32645, SDL_SYSTEM_CURSOR_SIZENS},     // IDC_SIZENS
    {32646, SDL_SYSTEM_CURSOR_SIZEALL},    // IDC_SIZEALL
    {32648, SDL_SYSTEM_CURSOR_NO},         // IDC_NO
    {32649, SDL_SYSTEM_CURSOR_HAND},       // IDC_HAND
    {32650, SDL_SYSTEM_CURSOR_WAITARROW},  // IDC_APPSTARTING
    {32651, SDL_SYSTEM_CURSOR_ARROW},      // IDC_HELP
};
constexpr size_t kStockCursorCount = sizeof(stockCursors) / sizeof(stockCursors[0]);

struct CursorState {
  int count = 0;                    // Windows' display counter: shown while >= 0
  const StockCursor* shown = &stockCursors[0];  // SetCursor's; null: none
  SDL_Cursor* made[kStockCursorCount] = {};
};

CursorState& Cursors() {
  static CursorState state;
  return state;
}

const StockCursor* FindCursor(uintptr_t value) {
  for (const StockCursor& entry : stockCursors) {
    if (value == entry.id) return &entry;
  }
  return nullptr;
}

// The stock entry's address stands for the handle.
const StockCursor* CursorOfHandle(HCURSOR cursor) {
  for (const StockCursor& entry : stockCursors) {
    if (reinterpret_cast<const void*>(&entry) == cursor) return &entry;
  }
  return nullptr;
}

// Shows what SetCursor and ShowCursor together ask for.
void Apply() {
  CursorState& c = Cursors();
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;  // applied when the first window comes
  const bool visible = c.count >= 0 && c.shown != nullptr;
  if (visible) {
    size_t index = static_cast<size_t>(c.shown - stockCursors);
    if (c.made[index] == nullptr) c.made[index] = SDL_CreateSystemCursor(c.shown->shape);
    if (c.made[index] != nullptr && SDL_GetCursor() != c.made[index]) SDL_SetCursor(c.made[index]);
  }
  if ((SDL_ShowCursor(SDL_QUERY) == SDL_ENABLE) != visible) SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

}  // namespace

namespace varngl_platform {

void ShowCursorShape(HCURSOR cursor) {
  const StockCursor* entry = CursorOfHandle(cursor);
  if (entry == nullptr && cursor != nullptr) return;
  Cursors().shown = entry;
  Apply();
}

}  // namespace varngl_platform

HICON WINAPI LoadIconA(HINSTANCE instance, LPCSTR name) {
  SeamCall call("LoadIconA", [&] { return NameDetail(name); });
  if (call.Fails()) return nullptr;
  const StockIcon* stock = instance == nullptr ? FindStockIcon(reinterpret_cast<uintptr_t>(name)) : nullptr;
  if (stock == nullptr) SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
  call.Done(stock, stock == nullptr);
  return reinterpret_cast<HICON>(const_cast<StockIcon*>(stock));
}

HCURSOR WINAPI LoadCursorA(HINSTANCE instance, LPCSTR name) {
  SeamCall call("LoadCursorA", [&] { return NameDetail(name); });
  if (call.Fails()) return nullptr;
  const StockCursor* stock = instance == nullptr ? FindCursor(reinterpret_cast<uintptr_t>(name)) : nullptr;
  if (stock == nullptr) SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
  call.Done(stock, stock == nullptr);
  return reinterpret_cast<HCURSOR>(const_cast<StockCursor*>(stock));
}

// Returns the cursor shown before; null hides it (the counter aside).
HCURSOR WINAPI SetCursor(HCURSOR cursor) {
  SeamCall call("SetCursor");
  if (call.Fails()) return nullptr;
  HCURSOR previous = reinterpret_cast<HCURSOR>(const_cast<StockCursor*>(Cursors().shown));
  bool ok = cursor == nullptr || CursorOfHandle(cursor) != nullptr;
  if (ok) {
    ShowCursorShape(cursor);
  } else {
    SetLastError(ERROR_INVALID_CURSOR_HANDLE);
    previous = nullptr;
  }
  call.Done(cursor, !ok);
  return previous;
}

int WINAPI ShowCursor(BOOL show) {
  SeamCall call("ShowCursor", [&] { return std::string(show ? "TRUE" : "FALSE"); });
  if (call.Fails()) return Cursors().count;
  Cursors().count += show ? 1 : -1;
  if (EnsureVideo()) Apply();
  call.Done(nullptr, false);
  return Cursors().count;
}
