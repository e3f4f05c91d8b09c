#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "model/BlockPool.h"
#include "model/PageObjectFactory.h"
#include "model/cText.h"

namespace {
struct Block {
    unsigned char* p;
    size_t bytes;
    size_t alignment;
    unsigned char mark;
};

bool Aligned(const void* p, size_t alignment) { return reinterpret_cast<uintptr_t>(p) % alignment == 0; }

// Checks that no block's bytes were written by another and that no two blocks
// share a byte.
void ExpectApartAndIntact(std::vector<Block> blocks) {
    for (const Block& b : blocks)
        for (size_t i = 0; i < b.bytes; ++i) ASSERT_EQ(b.p[i], b.mark) << b.bytes << " bytes, byte " << i;
    std::sort(blocks.begin(), blocks.end(), [](const Block& a, const Block& b) { return a.p < b.p; });
    for (size_t i = 1; i < blocks.size(); ++i)
        ASSERT_LE(blocks[i - 1].p + blocks[i - 1].bytes, blocks[i].p) << "blocks overlap";
}
}  // namespace

// Blocks of every size, pooled or not, are aligned, writable in full and apart
// from each other, over several slabs; dropped blocks are handed out again to
// the next request of their size, the newest dropped first, and stay apart
// from the blocks in use.
TEST(BlockPool, BlocksAreAlignedApartAndReused) {
    BlockPool pool;
    std::vector<Block> blocks;
    unsigned char mark = 1;
    auto take = [&](size_t bytes, size_t alignment) {
        auto* p = static_cast<unsigned char*>(pool.Allocate(bytes, alignment));
        EXPECT_TRUE(Aligned(p, std::max(alignment, BlockPool::Granule))) << bytes;
        std::memset(p, mark, bytes);
        blocks.push_back({p, bytes, alignment, mark});
        mark = static_cast<unsigned char>(mark % 250 + 1);
    };
    // Every pooled size, some larger ones, a stricter alignment; three rounds
    // take more than one slab.
    const size_t plain = alignof(std::max_align_t);
    for (int round = 0; round < 3; ++round) {
        for (size_t bytes = 1; bytes <= BlockPool::LargestBlock + 40; ++bytes) take(bytes, plain);
        take(4096, plain);
        take(48, 64);
    }
    ExpectApartAndIntact(blocks);

    std::vector<Block> dropped;
    std::vector<Block> kept;
    for (size_t i = 0; i < blocks.size(); ++i) (i % 2 ? dropped : kept).push_back(blocks[i]);
    for (const Block& b : dropped) pool.Free(b.p, b.bytes, b.alignment);
    blocks = kept;
    for (auto it = dropped.rbegin(); it != dropped.rend(); ++it) {
        take(it->bytes, it->alignment);
        if (BlockPool::Pooled(it->bytes, it->alignment)) {
            EXPECT_EQ(blocks.back().p, it->p) << it->bytes;
        }
    }
    ExpectApartAndIntact(blocks);
    for (const Block& b : blocks) pool.Free(b.p, b.bytes, b.alignment);
}

// Sizes in one class of Granule bytes share their blocks; a block dropped in
// one class is not handed out for another.
TEST(BlockPool, SizesShareBlocksWithinTheirClassOnly) {
    BlockPool pool;
    void* a = pool.Allocate(17);
    pool.Free(a, 17);
    void* b = pool.Allocate(BlockPool::Granule * 2);
    EXPECT_EQ(a, b);
    pool.Free(b, BlockPool::Granule * 2);
    void* c = pool.Allocate(BlockPool::Granule * 3);
    EXPECT_NE(c, a);
    void* d = pool.Allocate(BlockPool::Granule + 1);
    EXPECT_EQ(d, a);
    pool.Free(c, BlockPool::Granule * 3);
    pool.Free(d, BlockPool::Granule + 1);
    pool.Free(nullptr, 16);   // nothing to take back
}

namespace {
int gAlive = 0;
struct Counted {
    Counted() { ++gAlive; }
    ~Counted() { --gAlive; }
    double payload[5] = {};
};
}  // namespace

// Shared objects made with the pool's allocator are built and destroyed as
// make_shared's are; the block goes back only when the last weak reference
// lets go, and the next object of that type takes it.
TEST(BlockPool, AllocatorServesSharedObjects) {
    gAlive = 0;
    auto first = std::allocate_shared<Counted>(PagePoolAllocator<Counted>{});
    std::weak_ptr<Counted> watch = first;
    Counted* const place = first.get();
    EXPECT_EQ(gAlive, 1);
    first.reset();
    EXPECT_EQ(gAlive, 0);
    auto second = std::allocate_shared<Counted>(PagePoolAllocator<Counted>{});
    EXPECT_NE(second.get(), place);   // the first block is still held by the weak reference
    watch.reset();
    auto third = std::allocate_shared<Counted>(PagePoolAllocator<Counted>{});
    EXPECT_EQ(third.get(), place);
    EXPECT_EQ(gAlive, 2);

    // A page object through the same allocator keeps its texts.
    auto text = std::allocate_shared<cText>(PagePoolAllocator<cText>{});
    text->Text(std::string(40, 'w'));
    text->Variable("Var7");
    EXPECT_EQ(text->Text(), std::string(40, 'w'));
    EXPECT_EQ(text->Variable(), "Var7");
}

// With AddressSanitizer the page objects come from the plain heap, so a use of
// a dropped object is still caught.
TEST(BlockPoolDeathTest, UseOfADroppedPageObjectIsCaughtUnderAddressSanitizer) {
    if (!kAddressSanitizer) GTEST_SKIP() << "built without AddressSanitizer";
    EXPECT_DEATH(
        {
            PageObjectPtr o = NewPageObject(ObjectKind::Text);
            cPageObject* const raw = o.get();
            o.reset();
            volatile int16_t tag = raw->Tag();
            (void)tag;
        },
        "heap-use-after-free");
}
