// The undo ring on a full page: storing a snapshot (its text, and the names its
// objects hold that are gone already) and a step of Undo and Redo, which rebuilds
// the page and first looks whether its objects name anything gone since.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "data/Tables.h"
#include "editor/ClipboardCommands.h"
#include "editor/ProgramState.h"
#include "editor/UndoNames.h"
#include "editor/UndoRedo.h"
#include "editor/UndoRing.h"
#include "model/Document.h"
#include "model/cBitmap.h"
#include "model/cBitmaps.h"
#include "model/cGraph.h"
#include "model/cLines.h"
#include "model/cPages.h"
#include "model/cText.h"

namespace {

// 2000 variables of 4 elements, 10 library bitmaps, and one page of 200 value
// fields, 50 diagrams and 20 placed bitmaps that name them.
void FullPage() {
    ResetProgramState();
    for (int i = 0; i < 2000; ++i) {
        gVar[i].Name = "Var" + std::to_string(i);
        gVar[i].Array = 4;
    }
    gVarCount = 2000;
    gBitmaps = std::make_shared<cBitmaps>();
    for (int i = 0; i < 10; ++i) {
        auto entry = std::make_shared<cBitmap>();
        entry->Name("Bitmap" + std::to_string(i));
        entry->XDim(16);
        entry->YDim(16);
        entry->Initialize();
        gBitmaps->Add(entry);
    }
    gPages = std::make_shared<cPages>();
    gPage = gPages->Add(1, "Main", 0, 0, 239, 127, 0);
    gPageCount = 1;
    gPageNr = 1;
    for (int i = 0; i < 200; ++i) {
        auto field = std::make_shared<cText>();
        field->Tag(ObjectKind::Text);
        field->X1(static_cast<int16_t>(8 * (i % 30)));
        field->Y1(static_cast<int16_t>(8 * (i % 16)));
        field->Opt(1);
        field->Variable("Var" + std::to_string(i * 7) + "[1]");
        gPage->Add(field);
    }
    for (int i = 0; i < 50; ++i) {
        auto graph = std::make_shared<cGraph>();
        graph->Tag(ObjectKind::Diagram);
        graph->Variable("Var" + std::to_string(i * 11));
        graph->Variable2("Var" + std::to_string(i * 13));
        graph->Maximum("Var" + std::to_string(i * 17));
        gPage->Add(graph);
    }
    for (int i = 0; i < 20; ++i) {
        auto placed = std::make_shared<cBitmap>();
        placed->Tag(ObjectKind::Bitmap);
        placed->Name("Bitmap" + std::to_string(i % 10));
        placed->XDim(16);
        placed->YDim(16);
        gPage->Add(placed);
    }
}

// What storing a snapshot did before the names were kept beside it.
void BM_SnapshotText(benchmark::State& state) {
    FullPage();
    for (auto _ : state) benchmark::DoNotOptimize(UndoSnapshot(UndoKind::ObjectsChanged));
}
BENCHMARK(BM_SnapshotText);

// The names kept beside a snapshot: those its objects hold that are gone.
void BM_GoneNamesOnPage(benchmark::State& state) {
    FullPage();
    for (auto _ : state) benchmark::DoNotOptimize(GoneNamesOnPage(*gPage));
}
BENCHMARK(BM_GoneNamesOnPage);

// Storing a snapshot as every change does: both of the above.
void BM_SaveUndo(benchmark::State& state) {
    FullPage();
    for (auto _ : state) SaveUndo(UndoKind::ObjectsChanged);
}
BENCHMARK(BM_SaveUndo);

// The look at a snapshot's objects that Undo and Redo make before rebuilding.
void BM_GoneNamesOfSnapshot(benchmark::State& state) {
    FullPage();
    std::string records;
    CopyPageObjects(records, true);
    const std::vector<PageObjectPtr> objects = BuildObjects(records);
    for (auto _ : state) benchmark::DoNotOptimize(GoneNames(objects));
}
BENCHMARK(BM_GoneNamesOfSnapshot);

// Undo and Redo between two snapshots of the full page, each rebuilding it.
void BM_UndoRedo(benchmark::State& state) {
    FullPage();
    ClearUndoRing();
    SaveUndo(UndoKind::ObjectsChanged);
    SaveUndo(UndoKind::ObjectsChanged);
    SaveUndo(UndoKind::ObjectsChanged);
    for (auto _ : state) {
        UndoStep();
        RedoStep();
    }
}
BENCHMARK(BM_UndoRedo);

}  // namespace

BENCHMARK_MAIN();
