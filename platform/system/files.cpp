// Kernel files and read-only file mappings over POSIX files, and views that
// hand on no bytes of two versions of a file.
//
// Implemented features:
//  [X] CreateFileA: GENERIC_READ of an existing file; GENERIC_WRITE with
//      CREATE_ALWAYS or OPEN_EXISTING. Only regular files open: folders are
//      refused as on Windows, and so are FIFOs, sockets and devices, whose
//      opening never waits (a FIFO without a writer would block for good).
//  [X] GetFileAttributesA: directory, archive (a regular file; read-only when
//      nobody may write it) or device (anything else), without opening.
//  [X] GetFileSize, with the high half when asked for.
//  [X] CreateFileMappingA(PAGE_READONLY) over the whole file or a prefix;
//      MapViewOfFile(FILE_MAP_READ) at offsets that are multiples of 64 KiB
//      (the view itself is 64-byte aligned, not at 64 KiB as on Windows).
//  [X] UnmapViewOfFile, CloseHandle for file and mapping handles.
// Missing features:
//  [ ] Named mappings, writable mappings and views.
//  [ ] Share modes are not enforced. Windows refuses to let another program
//      write or truncate a file that is open for reading without
//      FILE_SHARE_WRITE; here nothing can stop it. GetFileSize gives such a
//      file the size it had when opened, and a view is checked against the
//      file instead, so that it does not hand on bytes of two versions:
//      - A view under 4 MiB is a copy of the file's bytes. A file that
//        changed while they were read (its size or times moved, or the read
//        came up short) is read again once, a moment later; if it changed
//        again, there is no view.
//      - A larger view maps the file, as Windows does, reading nothing until
//        it is touched: a huge file costs only the pages read of it. The
//        mapping is checked the same way when made, and SetDIBits refuses
//        pixels from a view whose file has changed since (file_views.h): by
//        then the caller has read from it, so it cannot be taken again for
//        the caller. Only where nothing but the change time moved (the file
//        renamed over, a link made or removed, chmod, an access time set:
//        its bytes as they were) does SetDIBits take the view again and
//        convert once more. (A program that writes the file and then puts
//        its size and modification time back as they were, to the
//        nanosecond, passes for such a touch; the pixels converted again
//        are then the new ones, the header the caller read the old one.) The view is guarded (view_guard.h): pages that
//        another program cuts off read as zeros instead of raising SIGBUS.
//      A file's version is told by its size and its modification and change
//      times (file_stamps.h). The kernel stamps a change with a coarse clock
//      (ticks of a few ms), and a write stamps the file once, as it begins:
//      so a file changed within the current tick is first left until the
//      tick is over, after which any change moves its change time, and a
//      write under way is waited for. A file that another program has open
//      for writing as a view is taken counts as changing, as near as the
//      system comes to Windows' refusal: a writer through a shared mapping
//      changes the bytes without stamping them, and one that saves in
//      several writes leaves the file half written between them. What can
//      still pass unseen: those writers where the system cannot tell who has
//      the file open for writing (a file the user does not own, network file
//      systems), a file between the writes of a program that closes it
//      between them (it holds those bytes then, for every reader), a write
//      under way on file systems whose seek does not wait for writes
//      (network ones), and changes within one second where times are kept in
//      whole seconds (FAT, some network shares).
// Not thread-safe: the program runs on one thread.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>

#include "file_stamps.h"
#include "file_views.h"
#include "memory_blocks.h"
#include "seam_hooks.h"
#include "system_state.h"
#include "view_guard.h"
#include "winapi.h"

using namespace varngl_platform;

namespace {

enum class KernelKind { File, Mapping };

struct KernelObject {
  KernelKind kind;
  int fd;          // shared by a file and its mappings: a mapping keeps the file open, as on Windows
  uint64_t size;   // files: the size when opened; mappings: the bytes the mapping covers
  bool sizeKept;   // files opened to read without FILE_SHARE_WRITE, which Windows lets nobody change
};

struct View {
  size_t length;
  bool mapped;      // a guarded mapping of the file, else a copy in a block of memory_blocks.h
  int fd;           // mapped views: the file, held open while the view lasts
  FileStamp stamp;  // mapped views: the file as it was when the view was made
};

struct FileState {
  std::map<uintptr_t, KernelObject> objects;
  std::map<int, int> holders;       // descriptor -> objects holding it
  std::map<uintptr_t, View> views;  // view address -> view
};

FileState& Files() {
  static FileState state;
  return state;
}

// Windows maps views at multiples of its allocation granularity.
constexpr uint64_t kAllocationGranularity = 65536;
constexpr DWORD kInvalidFileSize = 0xFFFFFFFFu;

KernelObject* FindObject(HANDLE handle, KernelKind kind) {
  auto it = Files().objects.find(reinterpret_cast<uintptr_t>(handle));
  if (it == Files().objects.end() || it->second.kind != kind) return nullptr;
  return &it->second;
}

HANDLE AddObject(KernelKind kind, int fd, uint64_t size, bool sizeKept) {
  uintptr_t handle = varngl_platform::NewHandle();
  Files().objects[handle] = KernelObject{kind, fd, size, sizeKept};
  ++Files().holders[fd];
  return reinterpret_cast<HANDLE>(handle);
}

// Closes the descriptor when the last object holding it goes.
void DropDescriptor(int fd) {
  auto it = Files().holders.find(fd);
  if (it != Files().holders.end() && --it->second > 0) return;
  if (it != Files().holders.end()) Files().holders.erase(it);
  close(fd);
}

bool FileSize(const KernelObject& file, uint64_t* size) {
  if (file.sizeKept) {
    *size = file.size;
    return true;
  }
  struct stat info{};
  if (fstat(file.fd, &info) != 0) return false;
  *size = static_cast<uint64_t>(info.st_size);
  return true;
}

// The Windows error for each POSIX one the calls above can meet.
const struct {
  int posix;
  DWORD windows;
} kErrorTable[] = {
    {ENOENT, ERROR_FILE_NOT_FOUND},
    {ENOTDIR, ERROR_PATH_NOT_FOUND},
    {ELOOP, ERROR_PATH_NOT_FOUND},
    {ENAMETOOLONG, ERROR_FILENAME_EXCED_RANGE},
    {EACCES, ERROR_ACCESS_DENIED},
    {EPERM, ERROR_ACCESS_DENIED},
    {EISDIR, ERROR_ACCESS_DENIED},
    {EROFS, ERROR_ACCESS_DENIED},
    {ENXIO, ERROR_ACCESS_DENIED},   // a socket, or a FIFO opened to write that nobody reads
    {ENODEV, ERROR_ACCESS_DENIED},  // said here of any file that is not a regular one
    {ENOMEM, ERROR_NOT_ENOUGH_MEMORY},
};

DWORD ErrorFromErrno(int error) {
  for (const auto& entry : kErrorTable) {
    if (entry.posix == error) return entry.windows;
  }
  return ERROR_INVALID_PARAMETER;
}

// Failures with a Windows error of their own (a missing file, a name too
// long) are the caller's to report; others keep the POSIX reason on stderr
// for diagnostics.
void ReportErrno(const char* operation, const std::string& detail, int error) {
  DWORD windowsError = ErrorFromErrno(error);
  if (windowsError == ERROR_INVALID_PARAMETER || windowsError == ERROR_NOT_ENOUGH_MEMORY) {
    fprintf(stderr, "varngl platform: %s(%.200s): %s\n", operation, detail.c_str(), strerror(error));
  }
  SetLastError(windowsError);
}

// Views of 4 MiB and more map the file: from there on a mapping costs no
// more than a copy into a kept block, and much less than a copy into fresh
// memory, which a process's first read of a large file needs. Shorter views
// are copies into a kept block, which is quicker than making and unmaking a
// mapping.
constexpr size_t kMappedViewBytes = size_t{4} << 20;

// A view is taken twice at most: once more, after a moment in which another
// program can finish its writing, when the file changed while it was taken.
constexpr int kViewTakes = 2;
constexpr useconds_t kRetakePauseMicroseconds = 5000;

// A guarded mapping of `length` bytes from `offset` (see view_guard.h), or
// null when the file cannot be mapped or guarded. Nothing is read yet.
void* MapView(int fd, uint64_t offset, size_t length) {
  void* view = mmap(nullptr, length, PROT_READ, MAP_PRIVATE, fd, static_cast<off_t>(offset));
  if (view == MAP_FAILED) return nullptr;
  if (!GuardView(view, length)) {
    munmap(view, length);
    return nullptr;
  }
  return view;
}

// The view's copy of `length` bytes from `offset`; null when the file no
// longer holds them all, or cannot be read.
void* ReadView(int fd, uint64_t offset, size_t length) {
  uint8_t* view = static_cast<uint8_t*>(TakeBlock(length, false));
  if (view == nullptr) return nullptr;
  size_t done = 0;
  while (done < length) {
    ssize_t got = pread(fd, view + done, length - done, static_cast<off_t>(offset + done));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) ReportErrno("MapViewOfFile", "pread", errno);
    if (got <= 0) break;  // 0: the file has shrunk since it was opened
    done += static_cast<size_t>(got);
  }
  if (done == length) return view;
  GiveBackBlock(view, length);
  return nullptr;
}

void DropView(void* view, const View& record) {
  if (record.mapped) {
    UnguardView(view);
    munmap(view, record.length);
  } else {
    GiveBackBlock(view, record.length);
  }
}

// Takes the view of `length` bytes from `offset`: a copy, or for large views
// a mapping. Null when the file no longer holds the bytes, or changed while
// they were taken, twice.
void* TakeView(int fd, uint64_t offset, size_t length, View* record) {
  bool mapped = length >= kMappedViewBytes;
  for (int take = 0; take < kViewTakes; ++take) {
    if (take > 0) usleep(kRetakePauseMicroseconds);
    FileStamp before{};
    if (!TakeSettledStamp(fd, &before)) continue;
    if (before.size < offset + length) continue;  // cut short: perhaps being written again
    void* view = mapped ? MapView(fd, offset, length) : ReadView(fd, offset, length);
    if (view == nullptr && mapped) return nullptr;  // no address space: never a copy of that size
    *record = View{length, mapped, fd, before};
    SeamStep("MapViewOfFile:read");
    FileStamp after{};
    if (view != nullptr && TakeStamp(fd, &after) && SameStamp(before, after)) return view;
    if (view != nullptr) DropView(view, *record);
  }
  return nullptr;
}

// The view holding `address`, or null.
View* ViewHolding(const void* address, uintptr_t* start) {
  uintptr_t at = reinterpret_cast<uintptr_t>(address);
  auto it = Files().views.upper_bound(at);
  if (it == Files().views.begin()) return nullptr;
  --it;
  if (at - it->first >= it->second.length) return nullptr;
  *start = it->first;
  return &it->second;
}

}  // namespace

HANDLE WINAPI CreateFileA(LPCSTR fileName, DWORD access, DWORD shareMode, LPSECURITY_ATTRIBUTES security,
                          DWORD disposition, DWORD flags, HANDLE templateFile) {
  (void)security;
  (void)flags;
  (void)templateFile;
  SeamCall call("CreateFileA", [&] { return std::string(fileName != nullptr ? fileName : ""); });
  if (call.FailsWith(ERROR_FILE_NOT_FOUND)) return INVALID_HANDLE_VALUE;
  // A FIFO would wait here for a writer; O_NONBLOCK opens it at once, to be
  // refused below like every other file that is not a regular one.
  int openFlags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
  bool write = (access & GENERIC_WRITE) != 0;
  bool read = (access & GENERIC_READ) != 0;
  openFlags |= read && write ? O_RDWR : write ? O_WRONLY : O_RDONLY;
  if (disposition == CREATE_ALWAYS) {
    openFlags |= O_CREAT | O_TRUNC;
  } else if (disposition != OPEN_EXISTING) {
    SetLastError(ERROR_INVALID_PARAMETER);
    call.Done(nullptr, true);
    return INVALID_HANDLE_VALUE;
  }
  int fd = fileName != nullptr ? open(fileName, openFlags, 0644) : -1;
  int error = fileName != nullptr ? errno : ENOENT;
  struct stat info{};
  if (fd >= 0) {
    int refusal = fstat(fd, &info) != 0 ? errno : S_ISDIR(info.st_mode) ? EISDIR : !S_ISREG(info.st_mode) ? ENODEV : 0;
    if (refusal != 0) {
      error = refusal;
      close(fd);
      fd = -1;
    }
  }
  if (fd < 0) {
    ReportErrno("CreateFileA", fileName != nullptr ? fileName : "", error);
    call.Done(nullptr, true);
    return INVALID_HANDLE_VALUE;
  }
  bool sizeKept = !write && (shareMode & FILE_SHARE_WRITE) == 0;
  HANDLE file = AddObject(KernelKind::File, fd, static_cast<uint64_t>(info.st_size), sizeKept);
  call.Done(file, false);
  return file;
}

DWORD WINAPI GetFileSize(HANDLE file, DWORD* sizeHigh) {
  uintptr_t handle = reinterpret_cast<uintptr_t>(file);
  SeamCall call("GetFileSize", [&] { return HexDetail(handle); });
  if (call.FailsWith(ERROR_INVALID_HANDLE)) return kInvalidFileSize;
  KernelObject* object = FindObject(file, KernelKind::File);
  uint64_t size = 0;
  if (object == nullptr || !FileSize(*object, &size)) {
    SetLastError(ERROR_INVALID_HANDLE);
    call.Done(handle, true);
    return kInvalidFileSize;
  }
  if (sizeHigh != nullptr) *sizeHigh = static_cast<DWORD>(size >> 32);
  // Windows clears the error so that a low half of 0xFFFFFFFF can be told
  // from a failure.
  SetLastError(ERROR_SUCCESS);
  call.Done(handle, false, [&] { return std::to_string(size); });
  return static_cast<DWORD>(size);
}

DWORD WINAPI GetFileAttributesA(LPCSTR fileName) {
  SeamCall call("GetFileAttributesA", [&] { return std::string(fileName != nullptr ? fileName : ""); });
  if (call.FailsWith(ERROR_FILE_NOT_FOUND)) return INVALID_FILE_ATTRIBUTES;
  struct stat info{};
  if (fileName == nullptr || stat(fileName, &info) != 0) {
    ReportErrno("GetFileAttributesA", fileName != nullptr ? fileName : "", fileName != nullptr ? errno : ENOENT);
    call.Done(nullptr, true);
    return INVALID_FILE_ATTRIBUTES;
  }
  DWORD attributes = FILE_ATTRIBUTE_DEVICE;
  if (S_ISDIR(info.st_mode)) {
    attributes = FILE_ATTRIBUTE_DIRECTORY;
  } else if (S_ISREG(info.st_mode)) {
    attributes = FILE_ATTRIBUTE_ARCHIVE | ((info.st_mode & 0222) == 0 ? FILE_ATTRIBUTE_READONLY : 0);
  }
  call.Done(nullptr, false, [&] { return std::string(fileName) + " " + HexDetail(attributes); });
  return attributes;
}

HANDLE WINAPI CreateFileMappingA(HANDLE file, LPSECURITY_ATTRIBUTES security, DWORD protect, DWORD sizeHigh,
                                 DWORD sizeLow, LPCSTR name) {
  (void)security;
  SeamCall call("CreateFileMappingA", [&] { return HexDetail(reinterpret_cast<uintptr_t>(file)); });
  if (call.FailsWith(ERROR_NOT_ENOUGH_MEMORY)) return nullptr;
  KernelObject* object = FindObject(file, KernelKind::File);
  uint64_t fileSize = 0;
  uint64_t wanted = (static_cast<uint64_t>(sizeHigh) << 32) | sizeLow;
  DWORD error = ERROR_SUCCESS;
  if (object == nullptr || !FileSize(*object, &fileSize)) {
    error = ERROR_INVALID_HANDLE;
  } else if (protect != PAGE_READONLY || name != nullptr) {
    error = ERROR_INVALID_PARAMETER;
  } else if (wanted == 0 && fileSize == 0) {
    error = ERROR_FILE_INVALID;  // Windows cannot map an empty file
  } else if (wanted > fileSize) {
    error = ERROR_ACCESS_DENIED;  // a read-only mapping cannot grow the file
  }
  if (error != ERROR_SUCCESS) {
    SetLastError(error);
    call.Done(nullptr, true);
    return nullptr;
  }
  uint64_t size = wanted != 0 ? wanted : fileSize;
  HANDLE mapping = AddObject(KernelKind::Mapping, object->fd, size, true);
  call.Done(mapping, false, [&] { return std::to_string(size); });
  return mapping;
}

LPVOID WINAPI MapViewOfFile(HANDLE mapping, DWORD access, DWORD offsetHigh, DWORD offsetLow, SIZE_T bytes) {
  uintptr_t mappingHandle = reinterpret_cast<uintptr_t>(mapping);
  SeamCall call("MapViewOfFile", [&] { return HexDetail(mappingHandle); });
  if (call.FailsWith(ERROR_NOT_ENOUGH_MEMORY)) return nullptr;
  KernelObject* object = FindObject(mapping, KernelKind::Mapping);
  uint64_t offset = (static_cast<uint64_t>(offsetHigh) << 32) | offsetLow;
  DWORD error = ERROR_SUCCESS;
  if (object == nullptr) {
    error = ERROR_INVALID_HANDLE;
  } else if (access != FILE_MAP_READ || offset % kAllocationGranularity != 0 || offset >= object->size ||
             bytes > object->size - offset) {
    error = ERROR_INVALID_PARAMETER;
  }
  void* view = nullptr;
  View record{};
  if (error == ERROR_SUCCESS) {
    size_t length = bytes != 0 ? bytes : static_cast<size_t>(object->size - offset);
    view = TakeView(object->fd, offset, length, &record);
    if (view == nullptr) error = ERROR_HANDLE_EOF;
  }
  if (error != ERROR_SUCCESS) {
    SetLastError(error);
    call.Done(nullptr, true);
    return nullptr;
  }
  // A mapping reads the file as long as it lasts, whatever is closed first.
  if (record.mapped) ++Files().holders[record.fd];
  Files().views[reinterpret_cast<uintptr_t>(view)] = record;
  call.Done(view, false, [&] { return std::to_string(record.length); });
  return view;
}

BOOL WINAPI UnmapViewOfFile(LPCVOID view) {
  uintptr_t address = reinterpret_cast<uintptr_t>(view);
  SeamCall call("UnmapViewOfFile", [&] { return HexDetail(address); });
  if (call.FailsWith(ERROR_INVALID_PARAMETER)) return FALSE;
  auto it = Files().views.find(address);
  if (it == Files().views.end()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    call.Done(address, true);
    return FALSE;
  }
  View record = it->second;
  Files().views.erase(it);
  DropView(const_cast<void*>(view), record);
  if (record.mapped) DropDescriptor(record.fd);
  call.Done(address, false);
  return TRUE;
}

BOOL WINAPI CloseHandle(HANDLE object) {
  uintptr_t handle = reinterpret_cast<uintptr_t>(object);
  SeamCall call("CloseHandle", [&] { return HexDetail(handle); });
  if (call.FailsWith(ERROR_INVALID_HANDLE)) return FALSE;
  auto it = Files().objects.find(handle);
  if (it == Files().objects.end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    call.Done(handle, true);
    return FALSE;
  }
  int fd = it->second.fd;
  Files().objects.erase(it);
  DropDescriptor(fd);
  call.Done(handle, false);
  return TRUE;
}

namespace varngl_platform {

void PrefetchView(const void* from, size_t bytes) {
  uintptr_t start = 0;
  const View* view = ViewHolding(from, &start);
  if (view == nullptr || !view->mapped || bytes == 0) return;
  static const uintptr_t pageSize = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
  uintptr_t begin = reinterpret_cast<uintptr_t>(from);
  uintptr_t end = start + view->length - begin < bytes ? start + view->length : begin + bytes;
  begin &= ~(pageSize - 1);
  // Only advice: the pages come in anyway as they are read. Before Linux 5.14
  // there is no MADV_POPULATE_READ, and read-ahead is the best on offer (the
  // browser's C library has neither's effect: its views are copies).
  void* at = reinterpret_cast<void*>(begin);
#ifdef MADV_POPULATE_READ
  if (madvise(at, end - begin, MADV_POPULATE_READ) == 0 || errno != EINVAL) return;
#endif
  madvise(at, end - begin, MADV_WILLNEED);
}

ViewCheck CheckView(const void* address) {
  uintptr_t start = 0;
  const View* view = ViewHolding(address, &start);
  if (view == nullptr || !view->mapped) return ViewCheck::Intact;
  FileStamp now{};
  if (ViewDamaged(address) || !TakeStamp(view->fd, &now)) return ViewCheck::Changed;
  if (SameStamp(now, view->stamp)) return ViewCheck::Intact;
  return OnlyChangeTimeMoved(view->stamp, now) ? ViewCheck::Touched : ViewCheck::Changed;
}

bool RetakeView(const void* address) {
  uintptr_t start = 0;
  View* view = ViewHolding(address, &start);
  if (view == nullptr || !view->mapped) return true;
  FileStamp now{};
  if (!TakeSettledStamp(view->fd, &now) || !OnlyChangeTimeMoved(view->stamp, now)) return false;
  view->stamp = now;
  return true;
}

}  // namespace varngl_platform

