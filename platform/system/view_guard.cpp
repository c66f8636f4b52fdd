// The guard over mapped views: a SIGBUS handler installed while any view is
// watched. A fault inside a watched view (the file was truncated by another
// program, which Windows' share modes would have refused) is mended by
// mapping zero pages over the rest of the view and noting the damage; the
// faulting read then goes on and reads zeros. A fault anywhere else goes to
// the handler that was there before, or kills the process as it would have;
// so does a SIGBUS that was sent (kill, sigqueue, raise) rather than raised
// by a fault, wherever it finds the program.
//
// The program runs on one thread, and only it reads views, so the table is
// never changed while the handler runs; the handler itself only reads it,
// marks a view and calls mmap.
#include "view_guard.h"

#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

namespace varngl_platform {
namespace {

// A bitmap read watches one view at a time; a few to spare.
constexpr int kWatched = 8;

struct Watched {
  uintptr_t start;  // 0: a free slot
  size_t length;
  volatile sig_atomic_t damaged;
};

struct Guard {
  Watched views[kWatched] = {};
  int count = 0;
  uintptr_t pageSize = 0;
  struct sigaction previous = {};
};

Guard& Views() {
  static Guard guard;
  return guard;
}

Watched* Holding(uintptr_t address) {
  for (Watched& w : Views().views) {
    if (w.start != 0 && address >= w.start && address - w.start < w.length) return &w;
  }
  return nullptr;
}

// A sent SIGBUS as if this handler had never been there: ignored, handed to
// the earlier handler, or, by default, raised again, to end the process
// once this handler returns.
void PassOnSent(int signal, siginfo_t* info, void* context) {
  const struct sigaction& previous = Views().previous;
  if ((previous.sa_flags & SA_SIGINFO) != 0) {
    previous.sa_sigaction(signal, info, context);
  } else if (previous.sa_handler == SIG_DFL) {
    sigaction(SIGBUS, &previous, nullptr);
    raise(SIGBUS);
  } else if (previous.sa_handler != SIG_IGN) {
    previous.sa_handler(signal);
  }
}

void OnBusError(int signal, siginfo_t* info, void* context) {
  // Faults have positive codes; a sent signal has SI_USER, SI_QUEUE, SI_TKILL, ...
  if (info->si_code <= 0) {
    PassOnSent(signal, info, context);
    return;
  }
  uintptr_t address = reinterpret_cast<uintptr_t>(info->si_addr);
  Watched* view = Holding(address);
  if (view != nullptr) {
    uintptr_t pageSize = Views().pageSize;
    uintptr_t from = address & ~(pageSize - 1);
    uintptr_t to = (view->start + view->length + pageSize - 1) & ~(pageSize - 1);
    void* zeros = mmap(reinterpret_cast<void*>(from), to - from, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED,
                       -1, 0);
    if (zeros != MAP_FAILED) {
      view->damaged = 1;
      return;  // the read is made again, of a zero page
    }
  }
  // Not ours: as if this handler had never been there. Returning makes the
  // same fault again, which now meets the earlier handling.
  sigaction(SIGBUS, &Views().previous, nullptr);
}

}  // namespace

bool GuardView(const void* view, size_t length) {
  Guard& g = Views();
  if (view == nullptr) return false;
  if (g.pageSize == 0) g.pageSize = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
  for (Watched& w : g.views) {
    if (w.start != 0) continue;
    if (g.count == 0) {
      struct sigaction action = {};
      action.sa_sigaction = OnBusError;
      action.sa_flags = SA_SIGINFO;
      sigemptyset(&action.sa_mask);
      if (sigaction(SIGBUS, &action, &g.previous) != 0) return false;
    }
    w.length = length;
    w.damaged = 0;
    w.start = reinterpret_cast<uintptr_t>(view);
    ++g.count;
    return true;
  }
  return false;
}

void UnguardView(const void* view) {
  Guard& g = Views();
  if (view == nullptr) return;
  for (Watched& w : g.views) {
    if (w.start != reinterpret_cast<uintptr_t>(view)) continue;
    w.start = 0;
    if (--g.count == 0) sigaction(SIGBUS, &g.previous, nullptr);
    return;
  }
}

bool ViewDamaged(const void* address) {
  const Watched* w = Holding(reinterpret_cast<uintptr_t>(address));
  return w != nullptr && w->damaged != 0;
}

}  // namespace varngl_platform
