// The calls into page.js (page.h). Those that wait return to the page's
// event loop meanwhile, through Asyncify: the program's stack is put aside
// and taken up again when the promise settles.
#include <emscripten.h>

#include "page.h"

namespace {

EM_JS(int, page_take_event, (int* numbers), {
  var e = Module.varngl.takeEvent();
  if (!e) return 0;
  for (var k = 0; k < 6; ++k) HEAP32[(numbers >> 2) + k] = e.numbers[k] | 0;
  return e.kind;
});
EM_JS(int, page_has_focus, (), { return Module.varngl.hasFocus() ? 1 : 0; });
EM_ASYNC_JS(void, page_await_frame, (), { await Module.varngl.nextFrame(); });
EM_ASYNC_JS(void, page_await_event_or_frame, (), { await Module.varngl.eventOrFrame(); });
EM_JS(void, page_show_window, (const char* title, int width, int height, int caption, int fullscreen), {
  Module.varngl.showWindow(title, width, height, caption !== 0, fullscreen !== 0);
});
EM_JS(void, page_hide_window, (), { Module.varngl.hideWindow(); });
EM_JS(void, page_set_title, (const char* title), { Module.varngl.setTitle(title); });
EM_JS(void, page_show_cursor, (int visible), { Module.varngl.showCursor(visible !== 0); });
EM_ASYNC_JS(int, page_show_box, (const char* caption, const char* text, int icon, const void* buttons, int count), {
  return await Module.varngl.showBox(caption, text, icon, buttons, count);
});
EM_ASYNC_JS(int, page_enter_fullscreen, (), { return (await Module.varngl.enterFullscreen()) ? 1 : 0; });
EM_ASYNC_JS(void, page_leave_fullscreen, (), { await Module.varngl.leaveFullscreen(); });
EM_JS(void, page_program_ended, (int status), { Module.varngl.ended(status); });

}  // namespace

namespace varngl_platform {

PageEventRecord TakePageEvent() {
  PageEventRecord record{};
  record.kind = static_cast<PageEvent>(page_take_event(record.numbers));
  return record;
}

bool PageHasFocus() { return page_has_focus() != 0; }
void AwaitAnimationFrame() { page_await_frame(); }
void AwaitEventOrFrame() { page_await_event_or_frame(); }

void ShowPageWindow(const char* title, int width, int height, bool caption, bool fullscreen) {
  page_show_window(title, width, height, caption, fullscreen);
}
void HidePageWindow() { page_hide_window(); }
void SetPageTitle(const char* title) { page_set_title(title); }
void ShowPageCursor(bool visible) { page_show_cursor(visible); }

int ShowPageBox(const char* caption, const char* text, PageIcon icon, const PageButton* buttons, int count) {
  static_assert(sizeof(PageButton) == 16, "page.js reads four 32-bit fields a button");
  return page_show_box(caption, text, static_cast<int>(icon), buttons, count);
}

bool EnterPageFullscreen() { return page_enter_fullscreen() != 0; }
void LeavePageFullscreen() { page_leave_fullscreen(); }
void ShowProgramEnded(int exitStatus) { page_program_ended(exitStatus); }

}  // namespace varngl_platform
