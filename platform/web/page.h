// What the C++ side of the browser back end asks of the page (page.js),
// through the JavaScript in page_calls.cpp. Private to platform/web.
// Texts are the program's ANSI strings, shown as Latin-1.
#pragma once

#include <cstddef>

namespace varngl_platform {

// ---- events (page_events.cpp turns them into messages)
enum class PageEvent { None = 0, KeyDown, KeyUp, ButtonDown, ButtonUp, MouseMove, Focus, Blur, Hidden, Shown };
struct PageEventRecord {
  PageEvent kind;
  int numbers[6];  // as page.js posts them for the kind
};
// The next event the page has seen, or one of kind None.
PageEventRecord TakePageEvent();
bool PageHasFocus();

// ---- waiting: the program yields to the page (Asyncify)
// Until the next animation frame.
void AwaitAnimationFrame();
// Until the next page event, or the next animation frame while the page shows.
void AwaitEventOrFrame();

// ---- the window on the page (the caption and the canvas)
void ShowPageWindow(const char* title, int width, int height, bool caption, bool fullscreen);
void HidePageWindow();
void SetPageTitle(const char* title);
void ShowPageCursor(bool visible);

// ---- boxes
struct PageButton {
  int id;
  const char* label;
  int returnKey;  // non-zero: Return chooses it
  int escapeKey;  // non-zero: Escape chooses it
};
enum class PageIcon { Information = 0, Warning, Error, Question };
// The modal box; the answer is the id of the button chosen.
int ShowPageBox(const char* caption, const char* text, PageIcon icon, const PageButton* buttons, int count);

// ---- fullscreen
// True once the page is fullscreen; false when the browser refused.
bool EnterPageFullscreen();
void LeavePageFullscreen();

// ---- the end
void ShowProgramEnded(int exitStatus);

}  // namespace varngl_platform
