// GetSystemMetrics: the screen's size from the back end (the primary
// display, in the mode in force; the virtual screen spans every display),
// the frame model's sizes, and Windows 10's at 96 dpi for the rest that
// programs ask. Differences from Windows: the sizes are the model's, not
// the window manager's real decorations; an index not listed gives 0, as an
// unknown one does on Windows.
#include "back_end.h"
#include "frame_model.h"
#include "seam_hooks.h"

using namespace varngl_platform;

namespace {

struct FixedMetric {
  int index;
  int value;
};

const FixedMetric kFixed[] = {
    {SM_CXVSCROLL, 17},
    {SM_CYHSCROLL, 17},
    {SM_CYCAPTION, kCaption},
    {SM_CXBORDER, kBorder},
    {SM_CYBORDER, kBorder},
    {SM_CXDLGFRAME, kFixedFrame},
    {SM_CYDLGFRAME, kFixedFrame},
    {SM_CXICON, 32},
    {SM_CYICON, 32},
    {SM_CXCURSOR, 32},
    {SM_CYCURSOR, 32},
    {SM_CYMENU, kMenuBar},
    {SM_MOUSEPRESENT, 1},
    {SM_SWAPBUTTON, 0},
    {SM_CXMIN, 136},
    {SM_CYMIN, 39},
    {SM_CXSIZE, 36},
    {SM_CYSIZE, 22},
    {SM_CXFRAME, kSizingFrame},
    {SM_CYFRAME, kSizingFrame},
    {SM_CXMINTRACK, 136},
    {SM_CYMINTRACK, 39},
    {SM_CXDOUBLECLK, 4},
    {SM_CYDOUBLECLK, 4},
    {SM_CMOUSEBUTTONS, 3},
    {SM_CXSMICON, 16},
    {SM_CYSMICON, 16},
    {SM_MOUSEWHEELPRESENT, 1},
    {SM_CXPADDEDBORDER, kPaddedBorder},
};

// The metrics that follow the screen.
int ScreenMetric(int index) {
  const ScreenLayout screens = Screens();
  const int frame = kSizingFrame + kPaddedBorder;
  switch (index) {
    case SM_CXSCREEN: return screens.primary.cx;
    case SM_CYSCREEN: return screens.primary.cy;
    case SM_CXFULLSCREEN: return screens.primary.cx;
    case SM_CYFULLSCREEN: return screens.primary.cy - kCaption;
    case SM_CXMAXIMIZED: return screens.primary.cx + 2 * frame;
    case SM_CYMAXIMIZED: return screens.primary.cy + 2 * frame;
    case SM_CXMAXTRACK: return screens.all.right - screens.all.left + 2 * frame;
    case SM_CYMAXTRACK: return screens.all.bottom - screens.all.top + 2 * frame;
    case SM_XVIRTUALSCREEN: return screens.all.left;
    case SM_YVIRTUALSCREEN: return screens.all.top;
    case SM_CXVIRTUALSCREEN: return screens.all.right - screens.all.left;
    case SM_CYVIRTUALSCREEN: return screens.all.bottom - screens.all.top;
    case SM_CMONITORS: return screens.count;
    default: return 0;
  }
}

}  // namespace

namespace varngl_platform {

int SystemMetric(int index) {
  for (const FixedMetric& metric : kFixed) {
    if (metric.index == index) return metric.value;
  }
  return ScreenMetric(index);
}

}  // namespace varngl_platform

int WINAPI GetSystemMetrics(int index) {
  SeamCall call("GetSystemMetrics", [&] { return std::to_string(index); });
  if (call.Fails()) return 0;
  int value = SystemMetric(index);
  call.Done(nullptr, false);
  return value;
}
