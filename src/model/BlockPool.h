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
// poisoned, in a first-in, first-out quarantine shared by all sizes until
// QuarantineBytes of blocks dropped after it have joined it (16 MiB, as much as
// the fuzz runs grant the sanitizer's own quarantine: over 30,000 blocks of the
// largest size), so a use of a dropped object is reported long after it went.
// Only the bytes asked for of a block in use are open. A release build keeps
// its layout: blocks back to back, and a dropped block the first handed out
// again.
//
// A debug build, and every build under AddressSanitizer whether assertions are
// on or off (the fuzz build), checks each Free against what was handed out and
// stops with a message naming the block and the sizes before any list changes:
// a block freed with another size or alignment than it was asked for with, a
// block freed twice, and a pointer the pool never handed out (a heap or stack
// address, an address inside a block). A release build without the sanitizer
// checks nothing.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define MORVELAN_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MORVELAN_ASAN 1
#endif
#endif
// Whether each Free is checked against the blocks handed out.
#if defined(MORVELAN_ASAN) || !defined(NDEBUG)
#define MORVELAN_POOL_CHECKS 1
#include <unordered_map>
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
    // The poisoned bytes after each block, and the bytes of blocks dropped after
    // a dropped block before it can be handed out again.
    static constexpr size_t TailBytes = 16;
    static constexpr size_t QuarantineBytes = size_t{16} << 20;
#else
    static constexpr size_t TailBytes = 0;
    static constexpr size_t QuarantineBytes = 0;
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
#if defined(MORVELAN_POOL_CHECKS)
        Handed(block, bytes, alignment);
#endif
        return block;
    }
    // Takes back a block; `bytes` and `alignment` are those it was asked for with.
    void Free(void* block, size_t bytes, size_t alignment = alignof(std::max_align_t)) noexcept {
        if (!block) return;
#if defined(MORVELAN_POOL_CHECKS)
        TakenBack(block, bytes, alignment);   // stops the program on a mismatch, before any list changes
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
    // A dropped block: in the quarantine (oldest first), then on the free list
    // of its size (oldest first), poisoned all the while but for a moment while
    // its header is read or written.
    struct FreeBlock {
        FreeBlock* next;
        size_t sizeClass;
    };
    struct Queue {
        FreeBlock* oldest = nullptr;
        FreeBlock* newest = nullptr;
        void Append(FreeBlock* block) noexcept {
            POOL_UNPOISON(block, sizeof(FreeBlock));
            block->next = nullptr;
            POOL_POISON(block, sizeof(FreeBlock));
            if (newest) {
                POOL_UNPOISON(newest, sizeof(FreeBlock));
                newest->next = block;
                POOL_POISON(newest, sizeof(FreeBlock));
            } else {
                oldest = block;
            }
            newest = block;
        }
        FreeBlock* TakeOldest(size_t* sizeClass = nullptr) noexcept {
            FreeBlock* head = oldest;
            if (!head) return nullptr;
            POOL_UNPOISON(head, sizeof(FreeBlock));
            oldest = head->next;
            if (sizeClass) *sizeClass = head->sizeClass;
            POOL_POISON(head, sizeof(FreeBlock));   // Allocate opens the bytes asked for
            if (!oldest) newest = nullptr;
            return head;
        }
    };
    void* TakeDropped(size_t sizeClass) { return free_[sizeClass].TakeOldest(); }
    void Drop(size_t sizeClass, void* block) noexcept {
        POOL_UNPOISON(block, sizeof(FreeBlock));
        auto* dropped = ::new (block) FreeBlock{nullptr, sizeClass};
        POOL_POISON(block, sizeof(FreeBlock));
        quarantine_.Append(dropped);
        quarantined_ += (sizeClass + 1) * Granule;
        while (quarantined_ > QuarantineBytes) {
            size_t leaving = 0;
            FreeBlock* oldest = quarantine_.TakeOldest(&leaving);
            quarantined_ -= (leaving + 1) * Granule;
            free_[leaving].Append(oldest);
        }
    }
    Queue quarantine_;
    size_t quarantined_ = 0;   // the bytes of the blocks in the quarantine
    Queue free_[LargestBlock / Granule];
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
#if defined(MORVELAN_POOL_CHECKS)
    struct Handout {
        size_t bytes;
        size_t alignment;
    };
    void Handed(void* block, size_t bytes, size_t alignment);
    void TakenBack(void* block, size_t bytes, size_t alignment) noexcept;
    [[noreturn]] void Misuse(const char* what, const void* block, size_t bytes, size_t alignment) const noexcept;
    std::unordered_map<const void*, Handout> handedOut_;   // the blocks in use, pooled and plain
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
