// Stock icons and cursors (LoadIconA, LoadCursorA) and the cursor display
// counter (ShowCursor). Differences from Windows: the program has no
// resources of its own, so only the stock ones load, and a class's icon and
// cursor are not shown.
#include "desktop.h"
#include "seam_hooks.h"

using namespace varngl_platform;

namespace {

// Stock resources: the ids Windows defines for LoadIconA/LoadCursorA with
// no module. The handles are addresses of these entries.
const WORD stockIconIds[] = {32512, 32513, 32514, 32515, 32516, 32517, 32518};
const WORD stockCursorIds[] = {32512, 32513, 32514, 32515, 32516, 32640, 32641, 32642, 32643,
                               32644, 32645, 32646, 32648, 32649, 32650, 32651};

// Windows keeps a display counter: the cursor shows while it is >= 0.
int cursorCount = 0;

template <size_t N>
const WORD* FindStock(const WORD (&ids)[N], LPCSTR name) {
  uintptr_t value = reinterpret_cast<uintptr_t>(name);
  for (const WORD& id : ids) {
    if (value == id) return &id;
  }
  return nullptr;
}

// The stock entry's address stands for the handle.
template <size_t N>
void* LoadStockTraced(const char* operation, const WORD (&ids)[N], HINSTANCE instance, LPCSTR name) {
  SeamCall call(operation, [&] { return NameDetail(name); });
  if (call.Fails()) return nullptr;
  const WORD* stock = instance == nullptr ? FindStock(ids, name) : nullptr;
  if (stock == nullptr) SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
  call.Done(stock, stock == nullptr);
  return const_cast<WORD*>(stock);
}

}  // namespace

HICON WINAPI LoadIconA(HINSTANCE instance, LPCSTR name) {
  return static_cast<HICON>(LoadStockTraced("LoadIconA", stockIconIds, instance, name));
}

HCURSOR WINAPI LoadCursorA(HINSTANCE instance, LPCSTR name) {
  return static_cast<HCURSOR>(LoadStockTraced("LoadCursorA", stockCursorIds, instance, name));
}

int WINAPI ShowCursor(BOOL show) {
  SeamCall call("ShowCursor", [&] { return std::string(show ? "TRUE" : "FALSE"); });
  if (call.Fails()) return cursorCount;
  cursorCount += show ? 1 : -1;
  if (EnsureVideo()) SDL_ShowCursor(cursorCount >= 0 ? SDL_ENABLE : SDL_DISABLE);
  call.Done(nullptr, false);
  return cursorCount;
}
