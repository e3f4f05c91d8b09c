#pragma once
// Memory for objects that are made and dropped by the ten thousand (the page
// objects of a project): blocks of one size come from a free list of that size,
// fresh ones are cut from large slabs, and a dropped block goes back on its
// list for the next object of its size. Slabs are given back only when the
// pool itself goes. One thread at a time.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <vector>

class BlockPool {
public:
    // Blocks are whole multiples of Granule bytes and aligned to it.
    static constexpr size_t Granule = 16;
    // Larger blocks, and blocks that need a stricter alignment, come from the
    // plain heap.
    static constexpr size_t LargestBlock = 512;
    static constexpr size_t SlabBytes = 64 * 1024;

    BlockPool() = default;
    BlockPool(const BlockPool&) = delete;
    BlockPool& operator=(const BlockPool&) = delete;
    ~BlockPool();

    void* Allocate(size_t bytes, size_t alignment = alignof(std::max_align_t)) {
        if (!Pooled(bytes, alignment)) return AllocatePlain(bytes, alignment);
        FreeBlock*& head = free_[ClassOf(bytes)];
        if (FreeBlock* block = head) {
            head = block->next;
            return block;
        }
        return Carve((ClassOf(bytes) + 1) * Granule);
    }
    // Takes back a block; `bytes` and `alignment` are those it was asked for with.
    void Free(void* block, size_t bytes, size_t alignment = alignof(std::max_align_t)) noexcept {
        if (!block) return;
        if (!Pooled(bytes, alignment)) return FreePlain(block, alignment);
        FreeBlock*& head = free_[ClassOf(bytes)];
        head = ::new (block) FreeBlock{head};
    }

    // Whether blocks of that size and alignment come from the pool.
    static bool Pooled(size_t bytes, size_t alignment) {
        return bytes != 0 && bytes <= LargestBlock && alignment <= Granule;
    }

private:
    struct FreeBlock {
        FreeBlock* next;
    };
    static size_t ClassOf(size_t bytes) { return (bytes + Granule - 1) / Granule - 1; }
    void* Carve(size_t blockBytes);
    static void* AllocatePlain(size_t bytes, size_t alignment);
    static void FreePlain(void* block, size_t alignment) noexcept;

    FreeBlock* free_[LargestBlock / Granule] = {};
    char* cursor_ = nullptr;   // the unused rest of the newest slab
    char* end_ = nullptr;
    std::vector<char*> slabs_;
};

// Whether the program is built with AddressSanitizer: the page objects then
// come from the plain heap, so that a use after free is still caught.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kAddressSanitizer = true;
#else
inline constexpr bool kAddressSanitizer = false;
#endif
#else
inline constexpr bool kAddressSanitizer = false;
#endif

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
