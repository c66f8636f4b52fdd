// Placeholder until the display window lands.
#include "display_window.h"
bool OpenDisplayWindow(const char*, int, int, int, bool) { return false; }
void CloseDisplayWindow() {}
