// What the X server holds for a process, asked over a connection of our own
// (kept apart from the tests: Xlib's macros clash with GoogleTest's).
#pragma once

#include <sys/types.h>

#include <map>
#include <string>

namespace xres {

// Opens the query connection; false when there is no X server or it lacks
// the X-Resource extension.
bool Open();
void Close();

// Resources of every connection the process has, by type (WINDOW, PIXMAP,
// GC, COLORMAP, the GLX context type, ...). For this process the query
// connection is counted too, but it never changes.
std::map<std::string, int> OfProcess(pid_t pid);
std::map<std::string, int> OfThisProcess();

// Colormaps that one SDL_CreateWindow / SDL_DestroyWindow pair of a GL
// window leaves behind on the server (SDL 2.26 creates them and never frees
// them), measured with SDL alone; 0 for an SDL without the leak. Needs
// SDL's video subsystem up.
int SdlColormapsLeakedPerWindow();

}  // namespace xres
