/* Preloaded into test processes of sanitizer builds. SDL_Quit at exit
 * unloads the X libraries SDL opened and, closing the display, Mesa's DRI
 * driver; LeakSanitizer checks after that, when their globals are gone, so
 * whatever those globals still held would show as unnamed leaks. With
 * nothing ever unloaded it stays reachable, and a leak report names only
 * memory that nothing points to any more. */
#include <stddef.h>

int dlclose(void* handle) {
  (void)handle;
  return 0;
}
