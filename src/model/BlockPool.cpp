#include "model/BlockPool.h"

#include <cstdio>
#include <cstdlib>

BlockPool::~BlockPool() {
    for (char* slab : slabs_) {
        POOL_UNPOISON(slab, SlabBytes);
        ::operator delete(slab, std::align_val_t{Granule});
    }
}

void* BlockPool::AllocatePlain(size_t bytes, size_t alignment) {
    if (alignment > __STDCPP_DEFAULT_NEW_ALIGNMENT__) return ::operator new(bytes, std::align_val_t{alignment});
    return ::operator new(bytes);
}

void BlockPool::FreePlain(void* block, size_t alignment) noexcept {
    if (alignment > __STDCPP_DEFAULT_NEW_ALIGNMENT__)
        ::operator delete(block, std::align_val_t{alignment});
    else
        ::operator delete(block);
}

void* BlockPool::Carve(size_t blockBytes) {
    if (static_cast<size_t>(end_ - cursor_) < blockBytes) {
        // The rest of the old slab is too small for this size; it stays unused.
        slabs_.reserve(slabs_.size() + 1);
        cursor_ = static_cast<char*>(::operator new(SlabBytes, std::align_val_t{Granule}));
        end_ = cursor_ + SlabBytes;
        slabs_.push_back(cursor_);
        POOL_POISON(cursor_, SlabBytes);   // opened a block at a time as they are handed out
    }
    char* block = cursor_;
    cursor_ += blockBytes;
    return block;
}

#if defined(MORVELAN_ASAN)
// A block given back that is not in use: its list would loop (freed twice) or
// take in memory the pool never handed out. Reported with the sanitizer's view
// of the address and the stack that gave it back, with assertions on or off.
void BlockPool::NotInUse(void* block, size_t bytes, size_t alignment) noexcept {
    std::fprintf(stderr, "BlockPool: not in use (freed twice, or never handed out): block %p freed as %zu bytes aligned to %zu\n",
                 block, bytes, alignment);
    __asan_describe_address(block);
    __sanitizer_print_stack_trace();
    std::abort();
}
#endif

#ifndef NDEBUG
namespace {
[[noreturn]] void PoolMisuse(const char* what, const void* block, size_t bytes, size_t alignment, size_t handedBytes,
                             size_t handedAlignment) noexcept {
    std::fprintf(stderr,
                 "BlockPool: %s: block %p freed as %zu bytes aligned to %zu, handed out as %zu bytes aligned to %zu\n",
                 what, block, bytes, alignment, handedBytes, handedAlignment);
    std::abort();
}
}  // namespace

void BlockPool::Handed(void* block, size_t bytes, size_t alignment) {
    handedOut_[block] = {bytes, alignment};
}

void BlockPool::TakenBack(void* block, size_t bytes, size_t alignment) noexcept {
    const auto it = handedOut_.find(block);
    if (it == handedOut_.end()) PoolMisuse("not in use (freed twice, or never handed out)", block, bytes, alignment, 0, 0);
    if (it->second.bytes != bytes || it->second.alignment != alignment)
        PoolMisuse("wrong size", block, bytes, alignment, it->second.bytes, it->second.alignment);
    handedOut_.erase(it);
}
#endif

BlockPool& PageObjectPool() {
    // Made on first use and never destroyed: objects may outlive every other
    // program-wide value.
    static BlockPool* const pool = new BlockPool;
    return *pool;
}
