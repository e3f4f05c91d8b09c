// The pool the page objects come from: blocks taken and given back as a
// project's objects are made and dropped.
#include <benchmark/benchmark.h>

#include <vector>

#include "model/BlockPool.h"
#include "model/PageObjectFactory.h"

namespace {
// A page's worth of blocks of the page objects' sizes taken, then given back
// in the order they were taken.
void BM_PoolTakeAndGiveBack(benchmark::State& state) {
    BlockPool pool;
    const size_t sizes[] = {96, 160, 224, 304};
    std::vector<void*> blocks(100);
    for (auto _ : state) {
        for (size_t i = 0; i < blocks.size(); ++i) blocks[i] = pool.Allocate(sizes[i % 4]);
        benchmark::DoNotOptimize(blocks.data());
        for (size_t i = 0; i < blocks.size(); ++i) pool.Free(blocks[i], sizes[i % 4]);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(blocks.size()));
}
BENCHMARK(BM_PoolTakeAndGiveBack);

// A page of 100 page objects of every kind made by the factory and dropped.
void BM_PageObjectsMadeAndDropped(benchmark::State& state) {
    const int16_t kinds[] = {ObjectKind::Line, ObjectKind::Text, ObjectKind::Bitmap, ObjectKind::Diagram,
                             ObjectKind::Remark};
    std::vector<PageObjectPtr> page(100);
    for (auto _ : state) {
        for (size_t i = 0; i < page.size(); ++i) page[i] = NewPageObject(kinds[i % 5]);
        benchmark::DoNotOptimize(page.data());
        for (PageObjectPtr& o : page) o.reset();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(page.size()));
}
BENCHMARK(BM_PageObjectsMadeAndDropped);
}  // namespace

BENCHMARK_MAIN();
