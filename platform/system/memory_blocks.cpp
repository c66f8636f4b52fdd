// Reading one picture takes a view of the file and a DIB section, each as
// large as the picture. Fresh memory costs a page fault per 4 KiB page on
// first touch (48 of them for a 256 x 256 section, more than the conversion
// itself), so the blocks of the last read are kept and reused: up to two
// blocks of at most kKeptBlockBytes. Blocks of 2 MiB and more are mapped on
// their own in whole huge pages, which the kernel zero-fills a few at a time;
// smaller ones come from the C heap.
#include "memory_blocks.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace varngl_platform {
namespace {

constexpr size_t kHugePage = size_t{2} << 20;
// What the section of a 2048 x 2048 picture needs (views of 4 MiB and more
// map the file instead).
constexpr size_t kKeptBlockBytes = size_t{16} << 20;
constexpr size_t kKeptBlocks = 2;
// Blocks handed out from the kept ones, whose capacity may exceed what was
// asked for; a read has two out at a time.
constexpr size_t kLentBlocks = 4;

struct Block {
  void* block;  // null: an empty slot
  size_t capacity;
};

struct BlockPool {
  Block kept[kKeptBlocks] = {};
  Block lent[kLentBlocks] = {};
};

BlockPool& Pool() {
  static BlockPool pool;
  return pool;
}

bool Mapped(size_t capacity) { return capacity >= kHugePage; }

size_t CapacityFor(size_t bytes) {
  if (bytes == 0) return 1;
  return Mapped(bytes) ? (bytes + kHugePage - 1) / kHugePage * kHugePage : bytes;
}

Block* EmptySlot(Block* slots, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    if (slots[i].block == nullptr) return &slots[i];
  }
  return nullptr;
}

// The smallest kept block of the same kind (heap or mapped) that holds `wanted`.
Block* BestKept(BlockPool& pool, size_t wanted) {
  Block* best = nullptr;
  for (Block& b : pool.kept) {
    if (b.block != nullptr && b.capacity >= wanted && Mapped(b.capacity) == Mapped(wanted) &&
        (best == nullptr || b.capacity < best->capacity)) {
      best = &b;
    }
  }
  return best;
}

void* Allocate(size_t capacity, size_t bytes) {
  if (!Mapped(capacity)) {
    void* block = nullptr;
    return posix_memalign(&block, 64, capacity) == 0 ? block : nullptr;
  }
  // A length in whole huge pages gets an address aligned to them. Only the
  // huge pages that `bytes` fills are asked for, so a block just over a
  // multiple of 2 MiB ends in small pages instead of a nearly empty huge one.
  void* block = mmap(nullptr, capacity, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (block == MAP_FAILED) return nullptr;
  madvise(block, bytes / kHugePage * kHugePage, MADV_HUGEPAGE);  // only a hint: fine if refused
  return block;
}

void Release(const Block& b) {
  if (Mapped(b.capacity)) {
    munmap(b.block, b.capacity);
  } else {
    free(b.block);
  }
}

}  // namespace

void* TakeBlock(size_t bytes, bool zeroed) {
  BlockPool& pool = Pool();
  size_t wanted = CapacityFor(bytes);
  Block* kept = BestKept(pool, wanted);
  Block* lent = EmptySlot(pool.lent, kLentBlocks);
  bool fresh = kept == nullptr || lent == nullptr;
  void* block = nullptr;
  if (!fresh) {
    *lent = *kept;
    *kept = Block{};
    block = lent->block;
  } else {
    block = Allocate(wanted, bytes);
  }
  if (block == nullptr) return nullptr;
  // Fresh mapped pages are zero already.
  if (zeroed && !(fresh && Mapped(wanted))) memset(block, 0, bytes);
#if defined(VARNGL_SEAM)
  // Left as it is, a fresh block's bytes are undefined to valgrind.
  if (!zeroed && !fresh) memset(block, 0xA5, bytes);
#endif
  return block;
}

void GiveBackBlock(void* block, size_t bytes) {
  if (block == nullptr) return;
  BlockPool& pool = Pool();
  Block given{block, CapacityFor(bytes)};
  for (Block& b : pool.lent) {
    if (b.block == block) {
      given = b;
      b = Block{};
    }
  }
  if (given.capacity > kKeptBlockBytes) {
    Release(given);
    return;
  }
  // An empty slot, or else the smallest kept block if this one is larger:
  // larger blocks serve smaller reads too.
  Block* slot = EmptySlot(pool.kept, kKeptBlocks);
  if (slot == nullptr) {
    slot = &pool.kept[0];
    for (Block& b : pool.kept) {
      if (b.capacity < slot->capacity) slot = &b;
    }
    if (slot->capacity >= given.capacity) {
      Release(given);
      return;
    }
    Release(*slot);
  }
  *slot = given;
}

}  // namespace varngl_platform
