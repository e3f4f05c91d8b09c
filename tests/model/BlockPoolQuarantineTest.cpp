// What the sanitizer sees of the pool's dropped blocks. These tests use the
// pool alone, so they run twice: in test_model, and in test_model_ndebug,
// built with assertions off as the fuzz build is (what these show must not
// hang on assertions).
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "model/BlockPool.h"

#if defined(MORVELAN_ASAN)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif

namespace {
// As many later objects of one size as a stale pointer must stay reported for.
constexpr int kLaterObjects = 20000;

const size_t kSizes[] = {1, 40, BlockPool::LargestBlock};
}  // namespace

// A dropped block stays poisoned and is not handed out again while 20,000 later
// objects of its size are made and dropped, nor while as many are kept; the
// quarantine holds at least QuarantineBytes before the first comes back.
TEST(BlockPoolQuarantine, DroppedBlockWaitsBehindManyLaterObjects) {
#if !defined(MORVELAN_ASAN)
    // The quarantine and the poisoning exist only under the sanitizer.
    GTEST_SKIP() << "built without AddressSanitizer";
#else
    static_assert(BlockPool::QuarantineBytes >= (size_t{16} << 20));
    for (size_t bytes : kSizes) {
        BlockPool pool;
        void* dropped = pool.Allocate(bytes);
        pool.Free(dropped, bytes);
        std::vector<void*> kept;
        for (int i = 0; i < kLaterObjects; ++i) {
            void* p = pool.Allocate(bytes);
            ASSERT_NE(p, dropped) << bytes << " bytes, object " << i;
            if (i % 2) {
                kept.push_back(p);
            } else {
                pool.Free(p, bytes);
            }
        }
        EXPECT_TRUE(__asan_address_is_poisoned(dropped)) << bytes;
        for (void* p : kept) pool.Free(p, bytes);
    }
#endif
}

// A read through a pointer to a dropped block is reported after 20,000 later
// objects of its size were made and dropped.
TEST(BlockPoolQuarantineDeathTest, StaleReadIsReportedAfterManyLaterObjects) {
    if (!kAddressSanitizer) GTEST_SKIP() << "built without AddressSanitizer";
    for (size_t bytes : kSizes) {
        EXPECT_DEATH(
            {
                BlockPool pool;
                auto* stale = static_cast<volatile char*>(pool.Allocate(bytes));
                pool.Free(const_cast<char*>(stale), bytes);
                for (int i = 0; i < kLaterObjects; ++i) pool.Free(pool.Allocate(bytes), bytes);
                volatile char read = stale[bytes - 1];
                (void)read;
            },
            "AddressSanitizer: use-after-poison")
            << bytes << " bytes";
    }
}

// A block given back a second time stops the program with a message, whether it
// still waits in the quarantine, has left it for the free list, or was given
// back after others of its size came and went; so does a block of a slab that
// was never handed out. Its list never loops.
TEST(BlockPoolQuarantineDeathTest, SecondFreeIsReported) {
    if (!kAddressSanitizer) GTEST_SKIP() << "built without AddressSanitizer";
    const char* const message = "BlockPool: not in use \\(freed twice, or never handed out\\): block 0x[0-9a-f]+ freed as 40";
    EXPECT_DEATH(
        {
            BlockPool pool;
            void* p = pool.Allocate(40);
            pool.Free(p, 40);
            pool.Free(p, 40);
        },
        message);
    EXPECT_DEATH(
        {
            BlockPool pool;
            void* p = pool.Allocate(40);
            pool.Free(p, 40);
            for (int i = 0; i < 100; ++i) pool.Free(pool.Allocate(40), 40);
            pool.Free(p, 40);
        },
        message);
    EXPECT_DEATH(
        {
            BlockPool pool;
            void* p = pool.Allocate(40);
            pool.Free(p, 40);
            std::vector<void*> fill(BlockPool::QuarantineBytes / BlockPool::LargestBlock + 1);
            for (void*& f : fill) f = pool.Allocate(BlockPool::LargestBlock);
            for (void* f : fill) pool.Free(f, BlockPool::LargestBlock);   // p leaves the quarantine
            pool.Free(p, 40);
        },
        message);
    EXPECT_DEATH(
        {
            BlockPool pool;
            auto* p = static_cast<char*>(pool.Allocate(40));
            pool.Free(p + 48 + BlockPool::TailBytes, 40);   // the next block of the slab, never handed out
        },
        "BlockPool: not in use");
}

// A free of a pointer the pool never handed out (a heap block, a stack buffer,
// an address inside a block) or of a block with another size than its own
// stops the program at that free, naming the block and both sizes, before the
// pool puts anything on a list: without the check the foreign address would be
// handed out again, and a wrong size would poison the block behind it (which
// is in use) or leave part of the block open.
TEST(BlockPoolQuarantineDeathTest, ForeignPointerOrWrongSizeIsReportedAtTheFree) {
    if (!kAddressSanitizer) GTEST_SKIP() << "built without AddressSanitizer";
    const char* const notInUse = "BlockPool: not in use \\(freed twice, or never handed out\\): block 0x[0-9a-f]+ ";
    struct Case {
        const char* what;
        void (*misuse)(BlockPool&);
        std::string report;
    };
    const Case cases[] = {
        {"a heap block",
         [](BlockPool& pool) { pool.Free(::operator new(64), 64); },
         std::string(notInUse) + "freed as 64 bytes aligned to 16\n"},
        {"a stack buffer",
         [](BlockPool& pool) {
             alignas(16) char buffer[64] = {};
             pool.Free(buffer, 64);
         },
         std::string(notInUse) + "freed as 64 bytes aligned to 16\n"},
        {"inside a block",
         [](BlockPool& pool) { pool.Free(static_cast<char*>(pool.Allocate(100)) + 32, 40); },
         std::string(notInUse) + "freed as 40 bytes aligned to 16, 32 bytes inside block 0x[0-9a-f]+, "
                                 "handed out as 100 bytes aligned to 16\n"},
        {"a 40-byte block freed as 100",
         [](BlockPool& pool) {
             void* block = pool.Allocate(40);
             void* next = pool.Allocate(40);
             static_cast<char*>(next)[0] = 1;
             pool.Free(block, 100);
         },
         "BlockPool: wrong size: block 0x[0-9a-f]+ freed as 100 bytes aligned to 16, handed out as 40 bytes aligned to 16\n"},
        {"a 100-byte block freed as 40",
         [](BlockPool& pool) { pool.Free(pool.Allocate(100), 40); },
         "BlockPool: wrong size: block 0x[0-9a-f]+ freed as 40 bytes aligned to 16, handed out as 100 bytes aligned to 16\n"},
        {"a pooled block freed as a plain one",
         [](BlockPool& pool) { pool.Free(pool.Allocate(40), 40, 64); },
         "BlockPool: wrong size: block 0x[0-9a-f]+ freed as 40 bytes aligned to 64, handed out as 40 bytes aligned to 16\n"},
    };
    for (const Case& c : cases) {
        // The statement goes on after the free only if the free said nothing:
        // then the child ends well and the death test fails.
        EXPECT_DEATH(
            {
                BlockPool pool;
                c.misuse(pool);
                std::exit(0);
            },
            c.report)
            << c.what;
    }
}
