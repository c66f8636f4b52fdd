// Kernel files, read-only file mappings, local memory blocks and wsprintfA,
// over POSIX open/mmap and the C library.
//
// Implemented features:
//  [X] CreateFileA: GENERIC_READ of an existing file; GENERIC_WRITE with
//      CREATE_ALWAYS or OPEN_EXISTING. Directories are refused, as on Windows.
//  [X] GetFileSize, with the high half when asked for.
//  [X] CreateFileMappingA(PAGE_READONLY) over the whole file or a prefix;
//      MapViewOfFile(FILE_MAP_READ) at offsets that are multiples of 64 KiB.
//  [X] UnmapViewOfFile, CloseHandle for file and mapping handles.
//  [X] LocalAlloc/LocalFree, LMEM_FIXED with or without LMEM_ZEROINIT.
//  [X] wsprintfA: at most 1024 bytes including the terminator, as on Windows.
// Missing features:
//  [ ] Named mappings, writable mappings and views, LMEM_MOVEABLE blocks.
//  [ ] Share modes are not enforced: another process may still truncate a
//      mapped file, and reading the view past the new end then raises SIGBUS
//      (Windows refuses the truncation instead).
//  [ ] wsprintfA formats with the C library, which understands more
//      conversions than Windows does (floating point among them).
// Not thread-safe: the program runs on one thread.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "seam_hooks.h"
#include "system_state.h"
#include "winapi.h"

using namespace varngl_platform;

namespace {

enum class KernelKind { File, Mapping };

struct KernelObject {
  KernelKind kind;
  int fd;          // own descriptor: a mapping keeps the file open, as on Windows
  uint64_t size;   // mappings: bytes the mapping covers
};

struct FileState {
  std::map<uintptr_t, KernelObject> objects;
  std::map<uintptr_t, size_t> views;  // view address -> mapped length
};

FileState& Files() {
  static FileState state;
  return state;
}

// Windows maps views at multiples of its allocation granularity.
constexpr uint64_t kAllocationGranularity = 65536;
constexpr DWORD kInvalidFileSize = 0xFFFFFFFFu;
constexpr size_t kPopulateLimit = size_t{256} << 20;
// wsprintfA never writes more than this, terminator included.
constexpr size_t kWsprintfLimit = 1024;

KernelObject* FindObject(HANDLE handle, KernelKind kind) {
  auto it = Files().objects.find(reinterpret_cast<uintptr_t>(handle));
  if (it == Files().objects.end() || it->second.kind != kind) return nullptr;
  return &it->second;
}

HANDLE AddObject(KernelKind kind, int fd, uint64_t size) {
  uintptr_t handle = varngl_platform::NewHandle();
  Files().objects[handle] = KernelObject{kind, fd, size};
  return reinterpret_cast<HANDLE>(handle);
}

// The Windows error for each POSIX one the calls above can meet.
const struct {
  int posix;
  DWORD windows;
} kErrorTable[] = {
    {ENOENT, ERROR_FILE_NOT_FOUND},  {ENOTDIR, ERROR_FILE_NOT_FOUND}, {EACCES, ERROR_ACCESS_DENIED},
    {EPERM, ERROR_ACCESS_DENIED},    {EISDIR, ERROR_ACCESS_DENIED},   {EROFS, ERROR_ACCESS_DENIED},
    {ENOMEM, ERROR_NOT_ENOUGH_MEMORY},
};

DWORD ErrorFromErrno(int error) {
  for (const auto& entry : kErrorTable) {
    if (entry.posix == error) return entry.windows;
  }
  return ERROR_INVALID_PARAMETER;
}

// Failures with a Windows error of their own (a missing file) are the
// caller's to report; others keep the POSIX reason on stderr for diagnostics.
void ReportErrno(const char* operation, const std::string& detail, int error) {
  DWORD windowsError = ErrorFromErrno(error);
  if (windowsError == ERROR_INVALID_PARAMETER || windowsError == ERROR_NOT_ENOUGH_MEMORY) {
    fprintf(stderr, "varngl platform: %s(%.200s): %s\n", operation, detail.c_str(), strerror(error));
  }
  SetLastError(windowsError);
}

}  // namespace

HANDLE WINAPI CreateFileA(LPCSTR fileName, DWORD access, DWORD shareMode, LPSECURITY_ATTRIBUTES security,
                          DWORD disposition, DWORD flags, HANDLE templateFile) {
  (void)shareMode;
  (void)security;
  (void)flags;
  (void)templateFile;
  SeamCall call("CreateFileA", [&] { return std::string(fileName != nullptr ? fileName : ""); });
  if (call.Fails()) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  int openFlags = O_CLOEXEC;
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
  if (fd >= 0 && (fstat(fd, &info) != 0 || S_ISDIR(info.st_mode))) {
    error = S_ISDIR(info.st_mode) ? EISDIR : errno;
    close(fd);
    fd = -1;
  }
  if (fd < 0) {
    ReportErrno("CreateFileA", fileName != nullptr ? fileName : "", error);
    call.Done(nullptr, true);
    return INVALID_HANDLE_VALUE;
  }
  HANDLE file = AddObject(KernelKind::File, fd, 0);
  call.Done(file, false);
  return file;
}

DWORD WINAPI GetFileSize(HANDLE file, DWORD* sizeHigh) {
  uintptr_t handle = reinterpret_cast<uintptr_t>(file);
  SeamCall call("GetFileSize", [&] { return HexDetail(handle); });
  if (call.Fails()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return kInvalidFileSize;
  }
  KernelObject* object = FindObject(file, KernelKind::File);
  struct stat info{};
  if (object == nullptr || fstat(object->fd, &info) != 0) {
    SetLastError(ERROR_INVALID_HANDLE);
    call.Done(handle, true);
    return kInvalidFileSize;
  }
  uint64_t size = static_cast<uint64_t>(info.st_size);
  if (sizeHigh != nullptr) *sizeHigh = static_cast<DWORD>(size >> 32);
  // Windows clears the error so that a low half of 0xFFFFFFFF can be told
  // from a failure.
  SetLastError(ERROR_SUCCESS);
  call.Done(handle, false, [&] { return std::to_string(size); });
  return static_cast<DWORD>(size);
}

HANDLE WINAPI CreateFileMappingA(HANDLE file, LPSECURITY_ATTRIBUTES security, DWORD protect, DWORD sizeHigh,
                                 DWORD sizeLow, LPCSTR name) {
  (void)security;
  SeamCall call("CreateFileMappingA", [&] { return HexDetail(reinterpret_cast<uintptr_t>(file)); });
  if (call.Fails()) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  KernelObject* object = FindObject(file, KernelKind::File);
  struct stat info{};
  uint64_t wanted = (static_cast<uint64_t>(sizeHigh) << 32) | sizeLow;
  DWORD error = ERROR_SUCCESS;
  if (object == nullptr || fstat(object->fd, &info) != 0) {
    error = ERROR_INVALID_HANDLE;
  } else if (protect != PAGE_READONLY || name != nullptr) {
    error = ERROR_INVALID_PARAMETER;
  } else if (wanted == 0 && info.st_size == 0) {
    error = ERROR_FILE_INVALID;  // Windows cannot map an empty file
  } else if (wanted > static_cast<uint64_t>(info.st_size)) {
    error = ERROR_ACCESS_DENIED;  // a read-only mapping cannot grow the file
  }
  int fd = -1;
  if (error == ERROR_SUCCESS) {
    fd = fcntl(object->fd, F_DUPFD_CLOEXEC, 0);
    if (fd < 0) error = ERROR_NOT_ENOUGH_MEMORY;
  }
  if (error != ERROR_SUCCESS) {
    SetLastError(error);
    call.Done(nullptr, true);
    return nullptr;
  }
  uint64_t size = wanted != 0 ? wanted : static_cast<uint64_t>(info.st_size);
  HANDLE mapping = AddObject(KernelKind::Mapping, fd, size);
  call.Done(mapping, false, [&] { return std::to_string(size); });
  return mapping;
}

LPVOID WINAPI MapViewOfFile(HANDLE mapping, DWORD access, DWORD offsetHigh, DWORD offsetLow, SIZE_T bytes) {
  uintptr_t mappingHandle = reinterpret_cast<uintptr_t>(mapping);
  SeamCall call("MapViewOfFile", [&] { return HexDetail(mappingHandle); });
  if (call.Fails()) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  KernelObject* object = FindObject(mapping, KernelKind::Mapping);
  uint64_t offset = (static_cast<uint64_t>(offsetHigh) << 32) | offsetLow;
  DWORD error = ERROR_SUCCESS;
  if (object == nullptr) {
    error = ERROR_INVALID_HANDLE;
  } else if (access != FILE_MAP_READ || offset % kAllocationGranularity != 0 || offset >= object->size ||
             bytes > object->size - offset) {
    error = ERROR_INVALID_PARAMETER;
  }
  void* view = MAP_FAILED;
  size_t length = 0;
  if (error == ERROR_SUCCESS) {
    length = bytes != 0 ? bytes : static_cast<size_t>(object->size - offset);
    // Populating up front costs one call instead of a page fault per page;
    // a huge view is left to fault in, so that mapping it reads nothing yet.
    int populate = length <= kPopulateLimit ? MAP_POPULATE : 0;
    view = mmap(nullptr, length, PROT_READ, MAP_PRIVATE | populate, object->fd, static_cast<off_t>(offset));
    if (view == MAP_FAILED) {
      ReportErrno("MapViewOfFile", HexDetail(mappingHandle), errno);
      error = ERROR_NOT_ENOUGH_MEMORY;
    }
  }
  if (error != ERROR_SUCCESS) {
    SetLastError(error);
    call.Done(nullptr, true);
    return nullptr;
  }
  Files().views[reinterpret_cast<uintptr_t>(view)] = length;
  call.Done(view, false, [&] { return std::to_string(length); });
  return view;
}

BOOL WINAPI UnmapViewOfFile(LPCVOID view) {
  uintptr_t address = reinterpret_cast<uintptr_t>(view);
  SeamCall call("UnmapViewOfFile", [&] { return HexDetail(address); });
  if (call.Fails()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  auto it = Files().views.find(address);
  if (it == Files().views.end()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    call.Done(address, true);
    return FALSE;
  }
  munmap(const_cast<void*>(view), it->second);
  Files().views.erase(it);
  call.Done(address, false);
  return TRUE;
}

BOOL WINAPI CloseHandle(HANDLE object) {
  uintptr_t handle = reinterpret_cast<uintptr_t>(object);
  SeamCall call("CloseHandle", [&] { return HexDetail(handle); });
  if (call.Fails()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  auto it = Files().objects.find(handle);
  if (it == Files().objects.end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    call.Done(handle, true);
    return FALSE;
  }
  close(it->second.fd);
  Files().objects.erase(it);
  call.Done(handle, false);
  return TRUE;
}

HLOCAL WINAPI LocalAlloc(UINT flags, SIZE_T bytes) {
  SeamCall call("LocalAlloc",
                [&] { return std::to_string(bytes) + ((flags & LMEM_ZEROINIT) != 0 ? " zeroed" : ""); });
  if (call.Fails()) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  void* block = nullptr;
  if ((flags & ~static_cast<UINT>(LMEM_ZEROINIT)) == LMEM_FIXED) {
    // A zero-byte fixed block is still a distinct, freeable block on Windows.
    size_t size = bytes != 0 ? bytes : 1;
    block = (flags & LMEM_ZEROINIT) != 0 ? calloc(1, size) : malloc(size);
  }
  if (block == nullptr) SetLastError(ERROR_NOT_ENOUGH_MEMORY);
  call.Done(block, block == nullptr);
  return block;
}

HLOCAL WINAPI LocalFree(HLOCAL memory) {
  uintptr_t address = reinterpret_cast<uintptr_t>(memory);
  SeamCall call("LocalFree", [&] { return HexDetail(address); });
  // Windows reports failure by handing the block back.
  if (call.Fails()) return memory;
  free(memory);
  call.Done(address, false);
  return nullptr;
}

int wsprintfA(LPSTR buffer, LPCSTR format, ...) {
  SeamCall call("wsprintfA", [&] { return std::string(format != nullptr ? format : ""); });
  if (call.Fails()) {
    if (buffer != nullptr) buffer[0] = '\0';
    return 0;
  }
  if (buffer == nullptr || format == nullptr) {
    call.Done(nullptr, true, [] { return std::string(); });
    return 0;
  }
  va_list args;
  va_start(args, format);
  int wanted = vsnprintf(buffer, kWsprintfLimit, format, args);
  va_end(args);
  if (wanted < 0) {
    buffer[0] = '\0';
    wanted = 0;
  }
  // Like Windows, the result counts only the characters actually stored.
  int stored = wanted < static_cast<int>(kWsprintfLimit) ? wanted : static_cast<int>(kWsprintfLimit) - 1;
  call.Done(nullptr, false, [&] { return std::string(buffer); });
  return stored;
}
