#pragma once
// Memory for objects that are made and dropped by the ten thousand (the page
// objects of a project): blocks of one size come from a free list of that size,
// fresh ones are cut from large slabs, and a dropped block goes back on its
// list for the next object of its size. Slabs are given back only when the
// pool itself goes. One thread at a time.
//
// Under AddressSanitizer the pool lays its blocks out for the sanitizer to see
// through: every block is followed by a poisoned tail of TailBytes, so a write
// up to 16 bytes past any block is reported, and a dropped block waits,
// poisoned, in a first-in, first-out quarantine of its size until Quarantine
// later blocks of that size were handed out, so a use of a dropped object is
// reported long after it went. Only the bytes asked for of a block in use are
// open. A release build keeps its layout: blocks back to back, and a dropped
// block the first handed out again. A debug build also checks each Free against
// what was handed out (the size, a block freed twice or never handed out) and
// stops with a message on a mismatch.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <vector>
#ifndef NDEBUG
#include <unordered_map>
#endif

#if defined(__SANITIZE_ADDRESS__)
#define MORVELAN_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MORVELAN_ASAN 1
#endif
#endif
#if defined(MORVELAN_ASAN)
#include <sanitizer/asan_interface.h>
#define POOL_POISON(p, n) ASAN_POISON_MEMORY_REGION((p), (n))
#define POOL_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION((p), (n))
#else
#define POOL_POISON(p, n) ((void)(p), (void)(n))
#define POOL_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

class BlockPool {
public:
    // Blocks are whole multiples of Granule bytes and aligned to it.
    static constexpr size_t Granule = 16;
    // Larger blocks, and blocks that need a stricter alignment, come from the
    // plain heap.
    static constexpr size_t LargestBlock = 512;
    static constexpr size_t SlabBytes = 64 * 1024;
#if defined(MORVELAN_ASAN)
    // The poisoned bytes after each block, and how many later blocks of its size
    // are handed out before a dropped block is handed out again.
    static constexpr size_t TailBytes = 16;
    static constexpr uint64_t Quarantine = 512;
#else
    static constexpr size_t TailBytes = 0;
    static constexpr uint64_t Quarantine = 0;
#endif

    BlockPool() = default;
    BlockPool(const BlockPool&) = delete;
    BlockPool& operator=(const BlockPool&) = delete;
    ~BlockPool();

    void* Allocate(size_t bytes, size_t alignment = alignof(std::max_align_t)) {
        void* block;
        if (!Pooled(bytes, alignment)) {
            block = AllocatePlain(bytes, alignment);
        } else if (void* again = TakeDropped(ClassOf(bytes))) {
            block = again;
        } else {
            block = Carve(BlockBytes(bytes) + TailBytes);
        }
        POOL_UNPOISON(block, bytes);
#ifndef NDEBUG
        Handed(block, bytes, alignment);
#endif
        return block;
    }
    // Takes back a block; `bytes` and `alignment` are those it was asked for with.
    void Free(void* block, size_t bytes, size_t alignment = alignof(std::max_align_t)) noexcept {
        if (!block) return;
#ifndef NDEBUG
        TakenBack(block, bytes, alignment);
#endif
        if (!Pooled(bytes, alignment)) return FreePlain(block, alignment);
        Drop(ClassOf(bytes), block);
        POOL_POISON(block, BlockBytes(bytes));
    }

    // Whether blocks of that size and alignment come from the pool.
    static bool Pooled(size_t bytes, size_t alignment) {
        return bytes != 0 && bytes <= LargestBlock && alignment <= Granule;
    }

private:
#if defined(MORVELAN_ASAN)
    // A dropped block, in the quarantine of its size: oldest first, each with
    // the count of that size's handouts when it was dropped.
    struct FreeBlock {
        FreeBlock* next;
        uint64_t droppedAt;
    };
    struct SizeClass {
        FreeBlock* oldest = nullptr;
        FreeBlock* newest = nullptr;
        uint64_t handedOut = 0;
    };
    void* TakeDropped(size_t sizeClass) {
        SizeClass& c = classes_[sizeClass];
        ++c.handedOut;
        FreeBlock* head = c.oldest;
        if (!head) return nullptr;
        POOL_UNPOISON(head, sizeof(FreeBlock));
        if (c.handedOut - head->droppedAt <= Quarantine) {
            POOL_POISON(head, sizeof(FreeBlock));
            return nullptr;
        }
        c.oldest = head->next;
        if (!c.oldest) c.newest = nullptr;
        POOL_POISON(head, sizeof(FreeBlock));   // Allocate opens the bytes asked for
        return head;
    }
    void Drop(size_t sizeClass, void* block) noexcept {
        SizeClass& c = classes_[sizeClass];
        POOL_UNPOISON(block, sizeof(FreeBlock));
        auto* dropped = ::new (block) FreeBlock{nullptr, c.handedOut};
        POOL_POISON(block, sizeof(FreeBlock));
        if (c.newest) {
            POOL_UNPOISON(c.newest, sizeof(FreeBlock));
            c.newest->next = dropped;
            POOL_POISON(c.newest, sizeof(FreeBlock));
        } else {
            c.oldest = dropped;
        }
        c.newest = dropped;
    }
    SizeClass classes_[LargestBlock / Granule];
#else
    // A dropped block on the free list of its size, the newest first.
    struct FreeBlock {
        FreeBlock* next;
    };
    void* TakeDropped(size_t sizeClass) {
        FreeBlock* head = free_[sizeClass];
        if (head) free_[sizeClass] = head->next;
        return head;
    }
    void Drop(size_t sizeClass, void* block) noexcept { free_[sizeClass] = ::new (block) FreeBlock{free_[sizeClass]}; }
    FreeBlock* free_[LargestBlock / Granule] = {};
#endif
    static size_t ClassOf(size_t bytes) { return (bytes + Granule - 1) / Granule - 1; }
    static size_t BlockBytes(size_t bytes) { return (ClassOf(bytes) + 1) * Granule; }
    void* Carve(size_t blockBytes);
    static void* AllocatePlain(size_t bytes, size_t alignment);
    static void FreePlain(void* block, size_t alignment) noexcept;

    char* cursor_ = nullptr;   // the unused rest of the newest slab
    char* end_ = nullptr;
    std::vector<char*> slabs_;
#ifndef NDEBUG
    struct Handout {
        size_t bytes;
        size_t alignment;
    };
    void Handed(void* block, size_t bytes, size_t alignment);
    void TakenBack(void* block, size_t bytes, size_t alignment) noexcept;
    std::unordered_map<const void*, Handout> handedOut_;   // the blocks in use
#endif
};

// The program's pool for the page objects; it lives until the program ends.
BlockPool& PageObjectPool();

// A standard allocator over PageObjectPool(), for std::allocate_shared.
template <class T>
class PagePoolAllocator {
public:
    using value_type = T;

    PagePoolAllocator() noexcept = default;
    template <class U>
    PagePoolAllocator(const PagePoolAllocator<U>&) noexcept {}

    T* allocate(size_t n) {
        if (n > SIZE_MAX / sizeof(T)) throw std::bad_array_new_length();
        return static_cast<T*>(PageObjectPool().Allocate(n * sizeof(T), alignof(T)));
    }
    void deallocate(T* p, size_t n) noexcept { PageObjectPool().Free(p, n * sizeof(T), alignof(T)); }

    template <class U>
    bool operator==(const PagePoolAllocator<U>&) const noexcept {
        return true;
    }
};
