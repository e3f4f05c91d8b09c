#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "model/BlockPool.h"
#include "model/PageObjectFactory.h"
#include "model/cBitmap.h"
#include "model/cGraph.h"
#include "model/cLine.h"
#include "model/cREM.h"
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

// Drops blocks of the largest size until every block dropped before has left
// the quarantine (none is kept outside the sanitizer): all of them are taken
// before any is given back, so none of the blocks that leave the quarantine
// meanwhile is taken again.
void PassQuarantine(BlockPool& pool) {
    if (BlockPool::QuarantineBytes == 0) return;
    std::vector<void*> fill(BlockPool::QuarantineBytes / BlockPool::LargestBlock + 1);
    for (void*& p : fill) p = pool.Allocate(BlockPool::LargestBlock);
    for (void* p : fill) pool.Free(p, BlockPool::LargestBlock);
}
}  // namespace

// Blocks of every size, pooled or not, are aligned, writable in full and apart
// from each other, over several slabs; dropped blocks are handed out again (in
// a release build to the next request of their size, the newest dropped first)
// and stay apart from the blocks in use.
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
        if (BlockPool::QuarantineBytes == 0 && BlockPool::Pooled(it->bytes, it->alignment)) {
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
    PassQuarantine(pool);
    void* b = pool.Allocate(BlockPool::Granule * 2);
    EXPECT_EQ(a, b);
    pool.Free(b, BlockPool::Granule * 2);
    PassQuarantine(pool);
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
    PassQuarantine(PageObjectPool());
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

#if defined(MORVELAN_ASAN)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#ifdef NDEBUG
constexpr bool kDebugBuild = false;
#else
constexpr bool kDebugBuild = true;
#endif

// Under AddressSanitizer the page objects still come from the pool, and the
// sanitizer sees its blocks: using a dropped object, a dropped block (also once
// another was dropped after it), or a byte past those asked for is reported.
TEST(BlockPoolDeathTest, MisuseOfPooledBlocksIsCaughtUnderAddressSanitizer) {
    if (!kAddressSanitizer) GTEST_SKIP() << "built without AddressSanitizer";
    EXPECT_DEATH(
        {
            PageObjectPtr o = NewPageObject(ObjectKind::Text);
            cPageObject* const raw = o.get();
            o.reset();
            volatile int16_t tag = raw->Tag();
            (void)tag;
        },
        "use-after-poison");
    EXPECT_DEATH(
        {
            BlockPool pool;
            auto* first = static_cast<volatile char*>(pool.Allocate(40));
            void* second = pool.Allocate(40);
            pool.Free(const_cast<char*>(first), 40);
            pool.Free(second, 40);
            first[39] = 1;
        },
        "use-after-poison");
    EXPECT_DEATH(
        {
            BlockPool pool;
            auto* block = static_cast<volatile char*>(pool.Allocate(40));
            pool.Free(pool.Allocate(40), 40);   // a block dropped and handed out again is open as well
            volatile char past = block[40];     // within the 48 bytes of its class, past the 40 asked for
            (void)past;
        },
        "use-after-poison");
}

// Under AddressSanitizer a write up to 16 bytes past any pooled block is
// reported, also when the next block lies right behind it and is in use.
TEST(BlockPoolDeathTest, OverrunPastABlockIsReportedUnderAddressSanitizer) {
    if (!kAddressSanitizer) GTEST_SKIP() << "built without AddressSanitizer";
    for (size_t bytes : {size_t{1}, size_t{48}, BlockPool::LargestBlock}) {
        const size_t blockEnd = (bytes + BlockPool::Granule - 1) / BlockPool::Granule * BlockPool::Granule;
        for (size_t past : {blockEnd, blockEnd + 15}) {
            EXPECT_DEATH(
                {
                    BlockPool pool;
                    auto* block = static_cast<volatile char*>(pool.Allocate(bytes));
                    auto* next = static_cast<char*>(pool.Allocate(bytes));
                    next[0] = 1;
                    block[past] = 1;
                },
                "AddressSanitizer: use-after-poison")
                << bytes << " bytes, byte " << past;
        }
    }
}

namespace {
// The kinds of page objects with the size of the class that serves each.
struct KindSize {
    int16_t kind;
    size_t bytes;
};
const KindSize kKinds[] = {
    {ObjectKind::Line, sizeof(cLine)},       {ObjectKind::Rectangle, sizeof(cLine)},
    {ObjectKind::Clock, sizeof(cLine)},      {ObjectKind::Bitmap, sizeof(cBitmap)},
    {ObjectKind::Diagram, sizeof(cGraph)},   {ObjectKind::Bargraph, sizeof(cGraph)},
    {ObjectKind::Text, sizeof(cText)},       {ObjectKind::Remark, sizeof(cREM)},
};
}  // namespace

// Under AddressSanitizer a page object of every kind, made as a project's are,
// is watched: a write one byte past its block is reported while the next
// object of its kind lies behind it, and so is a read of a dropped object after
// the next object of its size was made (and, for a text, after 20,000 more
// were made and dropped).
TEST(BlockPoolDeathTest, PageObjectsOfEveryKindAreWatchedUnderAddressSanitizer) {
    if (!kAddressSanitizer) GTEST_SKIP() << "built without AddressSanitizer";
    for (const KindSize& k : kKinds) {
        // The object is the last part of its block (std::allocate_shared).
        EXPECT_DEATH(
            {
                PageObjectPtr o = NewPageObject(k.kind);
                PageObjectPtr next = NewPageObject(k.kind);
                reinterpret_cast<volatile char*>(o.get())[k.bytes] = 1;
            },
            "AddressSanitizer: use-after-poison")
            << "kind " << k.kind;
        EXPECT_DEATH(
            {
                PageObjectPtr o = NewPageObject(k.kind);
                cPageObject* const raw = o.get();
                o.reset();
                PageObjectPtr next = NewPageObject(k.kind);
                volatile int16_t tag = raw->Tag();
                (void)tag;
            },
            "AddressSanitizer: use-after-poison")
            << "kind " << k.kind;
    }
    EXPECT_DEATH(
        {
            PageObjectPtr o = NewPageObject(ObjectKind::Text);
            cPageObject* const raw = o.get();
            o.reset();
            for (int i = 0; i < 20000; ++i) NewPageObject(ObjectKind::Text);
            volatile int16_t tag = raw->Tag();
            (void)tag;
        },
        "AddressSanitizer: use-after-poison");
}

// A dropped block is handed out again only after QuarantineBytes of blocks were
// dropped after it (at once in a release build), the blocks dropped first
// before those dropped later under the sanitizer.
TEST(BlockPool, DroppedBlocksWaitTheirTurn) {
    BlockPool pool;
    void* a = pool.Allocate(40);
    void* b = pool.Allocate(40);
    pool.Free(a, 40);
    pool.Free(b, 40);
    if (BlockPool::QuarantineBytes != 0) {
        void* waiting = pool.Allocate(40);
        EXPECT_NE(waiting, a);
        EXPECT_NE(waiting, b);
        pool.Free(waiting, 40);
    }
    PassQuarantine(pool);
    void* first = pool.Allocate(40);
    void* second = pool.Allocate(40);
    EXPECT_EQ(first, BlockPool::QuarantineBytes == 0 ? b : a);
    EXPECT_EQ(second, BlockPool::QuarantineBytes == 0 ? a : b);
    pool.Free(first, 40);
    pool.Free(second, 40);
}

// The pool itself works the same under the sanitizer: a block dropped and
// handed out again is open for the bytes asked for.
TEST(BlockPool, BlocksHandedOutAgainAreOpenForTheirBytes) {
    for (size_t bytes : {size_t{1}, size_t{8}, size_t{40}, size_t{48}, BlockPool::LargestBlock}) {
        BlockPool pool;
        auto* p = static_cast<unsigned char*>(pool.Allocate(bytes));
        pool.Free(p, bytes);
        PassQuarantine(pool);
        auto* again = static_cast<unsigned char*>(pool.Allocate(bytes));
        ASSERT_EQ(again, p) << bytes;
        std::memset(again, 0x5A, bytes);
        EXPECT_EQ(again[bytes - 1], 0x5A);
        pool.Free(again, bytes);
    }
}

// A debug build stops at a block given back with another size or alignment
// than it was handed out with, given back twice, or never handed out, before
// any free list is touched.
TEST(BlockPoolDeathTest, WrongFreeIsCaughtInDebugBuilds) {
    if (!kDebugBuild) GTEST_SKIP() << "release build";
    EXPECT_DEATH(
        {
            BlockPool pool;
            pool.Free(pool.Allocate(40), 80);
        },
        "BlockPool: wrong size: block 0x[0-9a-f]+ freed as 80 bytes aligned to 16, handed out as 40 bytes");
    EXPECT_DEATH(
        {
            BlockPool pool;
            pool.Free(pool.Allocate(40), 48);   // the same class of blocks, still not the size asked for
        },
        "BlockPool: wrong size");
    EXPECT_DEATH(
        {
            BlockPool pool;
            pool.Free(pool.Allocate(40, 8), 40, 16);
        },
        "BlockPool: wrong size");
    EXPECT_DEATH(
        {
            BlockPool pool;
            pool.Free(pool.Allocate(600), 40);   // a plain heap block put on a free list
        },
        "BlockPool: wrong size");
    EXPECT_DEATH(
        {
            BlockPool pool;
            void* p = pool.Allocate(40);
            pool.Free(p, 40);
            pool.Free(p, 40);
        },
        "BlockPool: not in use");
    EXPECT_DEATH(
        {
            BlockPool pool;
            alignas(16) static char elsewhere[64];
            pool.Free(elsewhere, 64);
        },
        "BlockPool: not in use");
}
