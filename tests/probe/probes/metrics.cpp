// GetSystemMetrics: the screen's size, and a frame that agrees with the
// one AdjustWindowRectEx adds.
#include "probe.h"

using namespace probe;

PROBE(metrics) {
  Log("SM_CXSCREEN %d, SM_CYSCREEN %d", GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
  int frameX = GetSystemMetrics(SM_CXFRAME) + GetSystemMetrics(SM_CXPADDEDBORDER);
  int frameY = GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CXPADDEDBORDER);
  int caption = GetSystemMetrics(SM_CYCAPTION);
  Note("SM_CXFRAME %d, SM_CYFRAME %d, SM_CXPADDEDBORDER %d, SM_CYCAPTION %d, SM_CXBORDER %d, SM_CXDLGFRAME %d, SM_CYMENU %d",
       GetSystemMetrics(SM_CXFRAME), GetSystemMetrics(SM_CYFRAME), GetSystemMetrics(SM_CXPADDEDBORDER), caption,
       GetSystemMetrics(SM_CXBORDER), GetSystemMetrics(SM_CXDLGFRAME), GetSystemMetrics(SM_CYMENU));
  RECT rect{0, 0, 100, 100};
  AdjustWindowRect(&rect, WS_OVERLAPPEDWINDOW, FALSE);
  Log("a sizing frame is SM_CXFRAME + SM_CXPADDEDBORDER: %d", -rect.left == frameX && rect.right - 100 == frameX);
  Log("a caption is SM_CYCAPTION above it: %d", -rect.top == frameY + caption && rect.bottom - 100 == frameY);
  rect = RECT{0, 0, 100, 100};
  AdjustWindowRect(&rect, WS_CAPTION | WS_SYSMENU, FALSE);
  Log("a fixed frame is SM_CXFIXEDFRAME: %d", -rect.left == GetSystemMetrics(SM_CXFIXEDFRAME));
  rect = RECT{0, 0, 100, 100};
  AdjustWindowRect(&rect, WS_OVERLAPPEDWINDOW, TRUE);
  Log("a menu bar is SM_CYMENU: %d", -rect.top == frameY + caption + GetSystemMetrics(SM_CYMENU));
  Log("SM_CXDOUBLECLK, SM_CYDOUBLECLK %d %d", GetSystemMetrics(SM_CXDOUBLECLK), GetSystemMetrics(SM_CYDOUBLECLK));
  Log("SM_CMOUSEBUTTONS at least 3 %d, SM_MOUSEWHEELPRESENT %d, SM_SWAPBUTTON %d",
      GetSystemMetrics(SM_CMOUSEBUTTONS) >= 3, GetSystemMetrics(SM_MOUSEWHEELPRESENT), GetSystemMetrics(SM_SWAPBUTTON));
  Log("SM_CXICON %d, SM_CXSMICON %d, SM_CXCURSOR %d", GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CXSMICON),
      GetSystemMetrics(SM_CXCURSOR));
  Log("SM_CMONITORS %d", GetSystemMetrics(SM_CMONITORS));
  Note("SM_CXFULLSCREEN %d, SM_CYFULLSCREEN %d, SM_CXMAXIMIZED %d", GetSystemMetrics(SM_CXFULLSCREEN),
       GetSystemMetrics(SM_CYFULLSCREEN), GetSystemMetrics(SM_CXMAXIMIZED));
  SetLastError(0);
  Log("index 5000 %s", Result(GetSystemMetrics(5000)).c_str());
}
