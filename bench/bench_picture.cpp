// Painting on the page picture and the zoomed copy the canvas shows.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/Picture.h"

namespace {
// A full page of text: 16 rows of 30 characters on the large display.
void BM_TextPage(benchmark::State& state) {
    Picture page(240, 128);
    std::string row;
    for (int i = 0; i < 30; ++i) row += static_cast<char>('A' + i % 26);
    for (auto _ : state) {
        for (int y = 0; y < 128; y += 8) page.Text(1, y, row, 0, 8);
        benchmark::DoNotOptimize(page.Pixels().data());
    }
    state.SetItemsProcessed(state.iterations() * 16 * 30);
}
BENCHMARK(BM_TextPage);

// The same text in the inverting mode with 6-pixel cells (the small display).
void BM_TextPageInverted(benchmark::State& state) {
    Picture page(240, 128);
    page.SetInvert(true);
    const std::string row(40, 'W');
    for (auto _ : state) {
        for (int y = 0; y < 128; y += 8) page.Text(1, y, row, 0, 6);
        benchmark::DoNotOptimize(page.Pixels().data());
    }
    state.SetItemsProcessed(state.iterations() * 16 * 40);
}
BENCHMARK(BM_TextPageInverted);

// The page picture copied to the canvas at zoom 2 (240x128 to 480x256).
void BM_ScaledCopy(benchmark::State& state) {
    Picture page(240, 128);
    page.Circle(120, 64, 50, 0);
    page.Box(10, 10, 100, 60, 0, true);
    Picture canvas;
    for (auto _ : state) {
        page.CopyScaledTo(canvas, 2);
        benchmark::DoNotOptimize(canvas.Pixels().data());
    }
    state.SetBytesProcessed(state.iterations() * 480 * 256 * 4);
}
BENCHMARK(BM_ScaledCopy);

// Shapes as a repaint draws them.
void BM_Shapes(benchmark::State& state) {
    Picture page(240, 128);
    for (auto _ : state) {
        page.Clear(0xFFFFFF);
        for (int i = 0; i < 20; ++i) {
            page.Line(i, 0, 239 - i, 127, 0);
            page.Box(i * 5, i * 3, i * 5 + 40, i * 3 + 30, 0);
            page.Circle(120, 64, i * 3, 0);
        }
        benchmark::DoNotOptimize(page.Pixels().data());
    }
}
BENCHMARK(BM_Shapes);
}  // namespace

BENCHMARK_MAIN();
