#include "x_resources.h"

#include <SDL.h>
#include <X11/Xlib.h>
#include <X11/extensions/XRes.h>
#include <unistd.h>

#include <type_traits>

namespace xres {
namespace {

Display* display = nullptr;

}  // namespace

bool Open() {
  display = XOpenDisplay(nullptr);
  if (display == nullptr) return false;
  int event = 0;
  int error = 0;
  if (XResQueryExtension(display, &event, &error)) return true;
  Close();
  return false;
}

void Close() {
  if (display != nullptr) XCloseDisplay(display);
  display = nullptr;
}

// The client an id query answered for. XResClientIdValue begins with the
// XResClientIdSpec it answers, which begins with the client's XID; both are
// plain C structs, so the value's address is that of its client field.
static XID ClientOf(const XResClientIdValue& value) {
  static_assert(std::is_standard_layout<XResClientIdValue>::value, "C layout");
  return reinterpret_cast<const XResClientIdSpec*>(&value)->client;
}

std::map<std::string, int> OfThisProcess() { return OfProcess(getpid()); }

std::map<std::string, int> OfProcess(pid_t pid) {
  std::map<std::string, int> counts;
  if (display == nullptr) return counts;
  XResClientIdSpec wanted = {0, XRES_CLIENT_ID_PID_MASK};
  long clients = 0;
  XResClientIdValue* ids = nullptr;
  if (XResQueryClientIds(display, 1, &wanted, &clients, &ids) != Success) return counts;
  for (long i = 0; i < clients; ++i) {
    if (XResGetClientPid(&ids[i]) != pid) continue;
    int types = 0;
    XResType* resources = nullptr;
    // Unlike the id query, this one returns non-zero on success.
    if (XResQueryClientResources(display, ClientOf(ids[i]), &types, &resources) == 0) continue;
    for (int t = 0; t < types; ++t) {
      char* name = XGetAtomName(display, resources[t].resource_type);
      counts[name != nullptr ? name : "?"] += static_cast<int>(resources[t].count);
      if (name != nullptr) XFree(name);
    }
    XFree(resources);
  }
  XResClientIdsDestroy(clients, ids);
  return counts;
}

int SdlColormapsLeakedPerWindow() {
  const int windows = 4;
  const int before = OfThisProcess()["COLORMAP"];
  for (int i = 0; i < windows; ++i) {
    SDL_Window* window = SDL_CreateWindow("colormap control", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (window == nullptr) return -1;
    SDL_DestroyWindow(window);
  }
  return (OfThisProcess()["COLORMAP"] - before) / windows;
}

}  // namespace xres
