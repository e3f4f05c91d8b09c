#include "model/BlockPool.h"

#include <cstdio>
#include <cstdlib>
#include <functional>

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

#if defined(MORVELAN_POOL_CHECKS)
void BlockPool::Handed(void* block, size_t bytes, size_t alignment) {
    handedOut_[block] = {bytes, alignment};
}

// A block given back that is not in use, or with another size than it was
// handed out with: put on a list, it would make the list loop (freed twice),
// take in memory the pool never handed out, or leave bytes of the block, or of
// the one behind it, poisoned or open for the wrong owner.
void BlockPool::TakenBack(void* block, size_t bytes, size_t alignment) noexcept {
    const auto it = handedOut_.find(block);
    if (it == handedOut_.end()) Misuse("not in use (freed twice, or never handed out)", block, bytes, alignment);
    if (it->second.bytes != bytes || it->second.alignment != alignment) Misuse("wrong size", block, bytes, alignment);
    handedOut_.erase(it);
}

// Stops the program with the block, the size and alignment it was freed with,
// and what the pool knows of the address: the block in use that holds it, with
// the size that block was handed out with. Under the sanitizer also its view
// of the address (heap, stack, the pool's slab) and the stack that freed it.
void BlockPool::Misuse(const char* what, const void* block, size_t bytes, size_t alignment) const noexcept {
    std::fprintf(stderr, "BlockPool: %s: block %p freed as %zu bytes aligned to %zu", what, block, bytes, alignment);
    const auto at = static_cast<const char*>(block);
    for (const auto& [start, handout] : handedOut_) {
        const auto first = static_cast<const char*>(start);
        const size_t span = Pooled(handout.bytes, handout.alignment) ? BlockBytes(handout.bytes) : handout.bytes;
        if (std::less_equal<const char*>()(first, at) && std::less<const char*>()(at, first + span)) {
            if (first == at)
                std::fprintf(stderr, ", handed out as %zu bytes aligned to %zu", handout.bytes, handout.alignment);
            else
                std::fprintf(stderr, ", %zu bytes inside block %p, handed out as %zu bytes aligned to %zu",
                             static_cast<size_t>(at - first), start, handout.bytes, handout.alignment);
            break;
        }
    }
    std::fprintf(stderr, "\n");
#if defined(MORVELAN_ASAN)
    __asan_describe_address(const_cast<void*>(block));
    __sanitizer_print_stack_trace();
#endif
    std::abort();
}
#endif

BlockPool& PageObjectPool() {
    // Made on first use and never destroyed: objects may outlive every other
    // program-wide value.
    static BlockPool* const pool = new BlockPool;
    return *pool;
}
