#include "model/BlockPool.h"

BlockPool::~BlockPool() {
    for (char* slab : slabs_) ::operator delete(slab, std::align_val_t{Granule});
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
    }
    char* block = cursor_;
    cursor_ += blockBytes;
    return block;
}

BlockPool& PageObjectPool() {
    // Made on first use and never destroyed: objects may outlive every other
    // program-wide value.
    static BlockPool* const pool = new BlockPool;
    return *pool;
}
