// File stamps: a file's version by its size and times, and the wait for a
// stamp that no change under way can slip past. The kernel stamps a change
// with a coarse clock (ticks of a few ms), and a write stamps the file once,
// as it begins.
#include "file_stamps.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace varngl_platform {
namespace {

bool SameTime(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

bool Earlier(const timespec& a, const timespec& b) {
  return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

// A write stamps the file's times as it begins, so a write still under way
// when a view is taken leaves the times as they were by the time the view is
// checked. Such a write stamped the file within the current tick of the
// kernel's coarse clock: the view of a file changed that recently waits for
// the next tick. (A file written before, as a program's pictures are, never
// waits.)
bool ChangedThisTick(const FileStamp& stamp) {
  timespec now{};
  clock_gettime(CLOCK_REALTIME_COARSE, &now);
  return !Earlier(stamp.changed, now);
}

void WaitForNextTick() {
  timespec tick{};
  timespec coarse{};
  timespec fine{};
  clock_getres(CLOCK_REALTIME_COARSE, &tick);
  clock_gettime(CLOCK_REALTIME_COARSE, &coarse);
  clock_gettime(CLOCK_REALTIME, &fine);
  // The coarse clock moves a tick after it last did, a little later under load.
  int64_t left = (coarse.tv_sec - fine.tv_sec) * 1000000000 + coarse.tv_nsec - fine.tv_nsec + tick.tv_nsec + 100000;
  int64_t wait = left < 100000 ? 100000 : left > tick.tv_nsec ? tick.tv_nsec : left;
  timespec pause{0, static_cast<long>(wait)};
  nanosleep(&pause, nullptr);
}

// Waits for a write to the file that is under way. A write call holds the
// file's inode lock from its stamp to its last byte, and seeking to data
// takes that lock on Linux's local file systems (ext4 and tmpfs checked;
// btrfs and overlayfs take it too), so the seek returns once the write is whole. Without it a
// write that began before the stamp was taken, and was slowed past the
// clock's tick, would still be copying while the view is read, unstamped.
// (Views are read with pread and mmap, so the descriptor's position is free.)
void WaitForWriteUnderWay(int fd) {
#ifdef SEEK_DATA
  off_t ignored = lseek(fd, 0, SEEK_DATA);  // ENXIO for an empty file: nothing to wait for
  (void)ignored;
#else
  (void)fd;  // the browser's files: no other program writes them
#endif
}

// The last versions of files found with no writer. While a file keeps that
// stamp, no writer can have come since: a writer's first write to a page of
// a new mapping stamps the file, as a write call does.
struct Unwritten {
  FileStamp stamps[8] = {};
  size_t next = 0;  // the slot to fill next
};

Unwritten& KnownUnwritten() {
  static Unwritten known;
  return known;
}

bool SameFile(const FileStamp& a, const FileStamp& b) {
  return a.device == b.device && a.inode == b.inode && SameStamp(a, b);
}

// Whether another program has the file open for writing. One that writes
// through a shared mapping has, all the while, and stamps the file only as
// it first writes a page, not again while the page waits to be written back:
// its rewrites change the bytes and no stamp. A read lease is granted only
// where no one has the file open for writing, and taken back at once; a
// writer's open meanwhile waits those few microseconds. (Leases are had on
// the user's own files, or with CAP_LEASE; elsewhere, and on file systems
// without them, nothing is known and the stamps are all there is.) Asked
// once for each version of a file: it costs a few microseconds.
bool OpenForWriting(int fd, const FileStamp& stamp) {
  Unwritten& known = KnownUnwritten();
  for (const FileStamp& k : known.stamps) {
    if (SameFile(k, stamp)) return false;
  }
  if (fcntl(fd, F_SETLEASE, F_RDLCK) != 0) return errno == EAGAIN;
  fcntl(fd, F_SETLEASE, F_UNLCK);
  known.stamps[known.next] = stamp;
  known.next = (known.next + 1) % (sizeof known.stamps / sizeof known.stamps[0]);
  return false;
}

}  // namespace

bool TakeStamp(int fd, FileStamp* stamp) {
  struct stat info{};
  if (fstat(fd, &info) != 0) return false;
  *stamp = FileStamp{static_cast<uint64_t>(info.st_size), info.st_mtim, info.st_ctim,
                     static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino)};
  return true;
}

bool SameStamp(const FileStamp& a, const FileStamp& b) {
  return a.size == b.size && SameTime(a.modified, b.modified) && SameTime(a.changed, b.changed);
}

bool OnlyChangeTimeMoved(const FileStamp& before, const FileStamp& now) {
  return before.size == now.size && SameTime(before.modified, now.modified) && !SameTime(before.changed, now.changed);
}

bool TakeSettledStamp(int fd, FileStamp* stamp) {
  if (!TakeStamp(fd, stamp)) return false;
  if (ChangedThisTick(*stamp)) {
    WaitForNextTick();
    FileStamp later{};
    if (!TakeStamp(fd, &later) || !SameStamp(*stamp, later)) return false;
  }
  // After the stamp: a write that begins later stamps the file anew, one
  // that began before is waited for; a writer with the file open now may
  // write without stamping it.
  WaitForWriteUnderWay(fd);
  return !OpenForWriting(fd, *stamp);
}

}  // namespace varngl_platform
