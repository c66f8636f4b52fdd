// A file's version as the system tells it apart (its size, modification and
// change times), and a stamp taken once no change can be under way unseen.
// Private to platform/.
#pragma once

#include <time.h>

#include <cstdint>

namespace varngl_platform {

struct FileStamp {
  uint64_t size;
  timespec modified;
  timespec changed;
  uint64_t device, inode;  // which file: the same for every stamp of one descriptor
};

// False when the file cannot be looked at.
bool TakeStamp(int fd, FileStamp* stamp);
bool SameStamp(const FileStamp& a, const FileStamp& b);
// True when only the change time tells the stamps apart: the file was
// renamed over, a link to it made or removed, its permissions or access
// time set, and no write stamped it.
bool OnlyChangeTimeMoved(const FileStamp& before, const FileStamp& now);
// The file's stamp once no change of it can still be under way unseen: a
// file changed within the kernel clock's current tick waits for the next
// one, and a write under way is waited for. False when no stamp can be had,
// the file changed while it was awaited, or another program has it open for
// writing (as through a shared mapping, whose writes need not stamp it).
bool TakeSettledStamp(int fd, FileStamp* stamp);

}  // namespace varngl_platform
