// The generator and the project files on the largest projects: Open, Save, the
// batch build, the file-transfer export and the repaint of a full page, on a
// project at every limit (and with a quarter and a half of its objects, to show
// how the cost grows) and on the largest project that still fits the device.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>

#include "definitions/SchedulerVariables.h"
#include "editor/EditorState.h"
#include "editor/ProgramState.h"
#include "editor/ProjectStartup.h"
#include "editor/Repaint.h"
#include "generator/BatchGeneration.h"
#include "generator/CharGenerator.h"
#include "generator/FileTransferExport.h"
#include "model/cBitmap.h"
#include "model/cBitmaps.h"
#include "model/cGraph.h"
#include "model/cLine.h"
#include "model/cLines.h"
#include "model/cPages.h"
#include "model/cText.h"
#include "platform/Platform.h"
#include "data/ErrorLog.h"
#include "store/InternalVariables.h"
#include "data/DisplaySettings.h"
#include "data/Lookups.h"
#include "editor/ProjectCommands.h"
#include "store/ProjectState.h"
#include "store/SNVTList.h"
#include "store/TypeTables.h"
#include "data/Tables.h"
#include "store/VariableList.h"

namespace fs = std::filesystem;

namespace {

// Says nothing, answers nothing; counts the messages so a benchmark can tell that
// its run went wrong.
class QuietUi : public Ui {
public:
    int messages = 0;
    std::string first, last;
    MsgResult MsgBox(const std::string& text, MsgButtons buttons, MsgIcon, const std::string&, MsgEscape,
                     MsgDefault) override {
        if (messages++ == 0) first = text;
        last = text;
        return DefaultAnswer(buttons);
    }
    // The open dialog chooses this file ("" cancels).
    std::string opened;
    std::optional<std::string> FileOpen(const FileDialogSpec&) override {
        if (opened.empty()) return std::nullopt;
        return opened;
    }
    std::optional<std::string> FileSave(const FileDialogSpec&) override { return std::nullopt; }
    std::optional<int32_t> ChooseColor(int32_t) override { return std::nullopt; }
    void SetWaitCursor(bool) override {}
    int RunModal(const std::string&) override { return 0; }
    void DoEvents() override {}
};

std::shared_ptr<QuietUi> gQuiet;
std::string gFolder;   // the project's folder, with a trailing "/"

// What a benchmark project holds. Every project has the full definition tables
// of a project at the limits unless the shape says fewer.
struct Shape {
    const char* name;
    int variables;        // in use, the internal and the schedulers' ones included
    int operations;
    int enumerations;
    int libraryBitmaps;
    int pages;
    int objectsPerPage;
};

// The largest project a user can make: every table full, 201 pages of 100
// objects, 200 library bitmaps.
constexpr Shape kMaximal{"maximal", MaxVars, MaxLogics, MaxEnums, 200, 201, 100};
// The same with a quarter and a half of the objects on every page.
constexpr Shape kQuarter{"quarter", MaxVars, MaxLogics, MaxEnums, 200, 201, 25};
constexpr Shape kHalf{"half", MaxVars, MaxLogics, MaxEnums, 200, 201, 50};
// The largest project whose page and initial data still fit the device's 61439
// bytes, so that the file-transfer export writes its join.
constexpr Shape kFits64K{"fits64k", 1000, 250, 50, 80, 48, 50};

// The SNVT list of the benchmarks' program folder, where Open and the batch
// build look for it: the types the network variables use (a scalar and a
// structure) after 796 other types, so that the lookups search a table as full
// as a real list (800 rows).
std::string SNVTListText() {
    std::string text;
    auto type = [&](int id, const std::string& name, int fields, const std::string& body) {
        text += "Type ID: " + std::to_string(id) + "\nName: " + name + "\nCmt: benchmark\nFmt: %d\nLen: 2\nFlds: " +
                std::to_string(fields) + "\n" + body + "\n";
    };
    auto field = [](int offset, int size) {
        return "Range: 0,FFFF\nScale: 1,0,0\nOffset: " + std::to_string(offset) + "\nSize: " + std::to_string(size) +
               "\nUnits: none\n";
    };
    for (int k = 0; k < MaxSNVTs - 4; ++k)
        type(200 + k, "SNVT_other" + std::to_string(k), 1, "Type: unsigned long\n" + field(0, 2));
    type(105, "SNVT_temp_p", 1, "Type: signed long\n" + field(0, 2));
    type(95, "SNVT_switch", 2,
         "Type: struct of 2 fields\n  value is unsigned short\n" + field(0, 1) +
             "  state is signed short\n" + field(1, 1));
    return text;
}

std::string Numbered(const char* prefix, int k) {
    std::string name = prefix;
    name += std::to_string(k);
    return name;
}
std::string VarName(int k) { return Numbered("Var", k); }

// The user variables cycle through these types; every seventh is of an
// enumeration's type instead.
constexpr int16_t kTypes[] = {0, 1, 5, 8, 4, 16};
// The schedulers' three enumerations take the first slots.
constexpr int kSchedulerEnums = 3;
int16_t TypeOfUserVariable(int k, const Shape& shape) {
    if (k % 7 == 6 && shape.enumerations > kSchedulerEnums)
        return static_cast<int16_t>(FirstEnumID + kSchedulerEnums + (k / 7) % (shape.enumerations - kSchedulerEnums));
    return kTypes[k % 6];
}
// A user variable of a numeric type from 0, 1, 5 or 8 (k % 6 < 4, k % 7 != 6).
int ScalarVariable(int n) {
    int k = n;
    while (k % 6 >= 4 || k % 7 == 6) ++k;
    return k;
}

// The variables (the internal ones first, then the schedulers' own, then user
// variables of every kind, 40 of them history arrays), the enumerations, 62
// network variables each bound to a numeric scalar variable, the operations on
// numeric variables and the 10 schedulers.
void BuildDefinitions(const Shape& shape) {
    int slot = InitInternalVariables();
    // The schedulers with the enumerations and variables Schedulers > New makes.
    gVarCount = static_cast<int16_t>(slot);
    for (int s = 1; s <= MaxSchedulers; ++s) {
        gScheduler[static_cast<size_t>(s - 1)].Name = Numbered("Scheduler", s);
        CreateSchedulerVars(static_cast<int16_t>(s));
    }
    gSchedulerCount = MaxSchedulers;
    slot = gVarCount;
    for (int e = kSchedulerEnums; e < shape.enumerations; ++e) {
        tEnum& en = gEnum[static_cast<size_t>(e)];
        en.Name = Numbered("Enum", e);
        en.ID = static_cast<int16_t>(FirstEnumID + e);
        en.MaxLen = 8;
        en.MaxEntries = static_cast<int16_t>(4 + e % 5);
        for (int j = 0; j < en.MaxEntries; ++j) en.Entry.Set(static_cast<size_t>(j), "State" + std::to_string(j));
    }
    gEnumCount = static_cast<int16_t>(std::max(0, shape.enumerations - 1));
    for (int k = 0; slot < shape.variables; ++slot, ++k) {
        tVariable& v = gVar[static_cast<size_t>(slot)];
        v.Name = VarName(k);
        v.Typ = TypeOfUserVariable(k, shape);
        v.Laenge = v.Typ == 16 ? 8 : 5;
        v.Array = 1;
        v.Bytes = static_cast<int16_t>(GetTypeSize(v.Typ, v.Laenge));
        v.Faktor = int16_t{1};
        v.Offset = int16_t{0};
        v.MemoryLocation = k % 10 == 9 ? 1 : 0;
        if (k % 50 == 0 && v.Typ != 16) {   // 40 history arrays at the most
            v.Array = 10;
            v.Bytes = static_cast<int16_t>(v.Bytes * 10);
            v.SavingCycle = 16;
        }
    }
    gVarCount = static_cast<int16_t>(shape.variables);
    for (int n = 0; n < MaxNVs; ++n) {
        tNV& nv = gNV[static_cast<size_t>(n)];
        const bool input = n % 2 == 0;
        const bool sw = n % 4 >= 2;
        nv.Name = std::string(input ? "nvi" : "nvo") + (sw ? "Switch" : "Temp") + std::to_string(n);
        nv.IO = input ? "input" : "output";
        nv.TypeID = sw ? 95 : 105;
        nv.Type = sw ? "SNVT_switch" : "SNVT_temp_p";
        nv.Array = 1;
        // Bound variables are plain scalars apart from the history arrays (k % 50).
        int k = ScalarVariable(1 + 3 * n);
        while (k % 50 == 0) k = ScalarVariable(k + 1);
        tVariable& v = *std::find_if(gVar.begin(), gVar.end(), [&](const tVariable& x) { return x.Name == VarName(k); });
        if (input)
            v.SNVTVariable = nv.Name + (sw ? ".value" : "");
        else
            v.Backup = nv.Name + (sw ? ".state" : "");
    }
    const int numericSpan = (shape.variables - 200) / 2;
    for (int k = 0; k < shape.operations; ++k) {
        tLogic& op = gLogic[static_cast<size_t>(k)];
        op.Name = Numbered("Op", k);
        op.Logic = k % 2 == 0;
        op.CompareRelation = static_cast<int16_t>(op.Logic ? k % 7 : k % 6);
        const int base = 200 + (k * 3) % numericSpan;
        op.InVars[0] = VarName(ScalarVariable(base));
        op.InVars[1] = VarName(ScalarVariable(base + 1));
        op.Result = VarName(ScalarVariable(base + 2));
    }
    // Their targets assigned as Update on the Schedulers page does: the value
    // variables take the targets' types.
    for (int s = 0; s < MaxSchedulers; ++s) {
        std::array<std::string, 4> targets;
        for (size_t j = 0; j < 4; ++j) targets[j] = VarName(ScalarVariable(100 + s * 8 + static_cast<int>(j) * 2));
        SchedulerUpdate(static_cast<int16_t>(s), targets);
    }
    PlaceVariables();
}

// The library (one bitmap in twelve 32 pixels, the rest 16: as many tiles as
// the device numbers) and the pages.
// Every ten objects of a page are two lines, a box, five texts (static, showing
// a variable; the first of a page links to the next page), a bargraph (the
// first of a page a diagram) and a placed bitmap.
void BuildPages(const Shape& shape) {
    gBitmaps = std::make_shared<cBitmaps>();
    for (int b = 0; b < shape.libraryBitmaps; ++b) {
        auto bitmap = std::make_shared<cBitmap>();
        bitmap->Name(Numbered("Bmp", b));
        const int16_t size = b % 12 == 11 ? 32 : 16;
        bitmap->XDim(size);
        bitmap->YDim(size);
        bitmap->Initialize();
        for (int i = 0; i < size; ++i) bitmap->SetPixel(i, (i * 7 + b) % size, 1);
        gBitmaps->Add(bitmap);
    }
    const int userVariables = shape.variables - 200;
    gPages = std::make_shared<cPages>();
    for (int p = 0; p < shape.pages; ++p) {
        PagePtr page = gPages->Add(static_cast<int16_t>(p + 1), Numbered("Page", p + 1), 0, 0, 239, 127, 5);
        if (p == 0) gPage = page;
        for (int o = 0; o < shape.objectsPerPage; ++o) {
            const int16_t x = static_cast<int16_t>((o % 10) * 24), y = static_cast<int16_t>((o / 10) % 10 * 12);
            const std::string var = VarName(ScalarVariable((p * shape.objectsPerPage + o) % userVariables));
            PageObjectPtr object;
            const int kind = o % 10;
            if (kind < 3) {
                auto line = std::make_shared<cLine>();
                line->Tag(static_cast<int16_t>(kind == 2 ? 4 : 3));
                line->X1(x);
                line->Y1(y);
                line->X2(static_cast<int16_t>(x + 20));
                line->Y2(static_cast<int16_t>(y + 10));
                object = line;
            } else if (kind < 8) {
                auto text = std::make_shared<cText>();
                text->Tag(ObjectKind::Text);
                text->X1(x);
                text->Y1(y);
                text->Text(Numbered("T", o));
                if (o == 3) {
                    text->Opt(192);   // a link to the next page
                    text->Adresse(Numbered("Page", (p + 1) % shape.pages + 1));
                } else if (o % 2 == 0) {
                    text->Opt(1);
                    text->Variable(var);
                    text->VLen(5);
                }
                object = text;
            } else if (kind == 8) {
                auto graph = std::make_shared<cGraph>();
                graph->X1(x);
                graph->Y1(y);
                graph->Variable(var);
                graph->Maximum("Constant");
                graph->Minimum("Constant");
                if (o == 8) {
                    graph->Tag(ObjectKind::Diagram);
                    graph->X2(static_cast<int16_t>(x + 60));
                    graph->Y2(static_cast<int16_t>(y + 40));
                    graph->Max(1000);
                    graph->Zeit("Constant");
                    graph->iZeit(10);
                    graph->Anzahl("Constant");
                    graph->iAnzahl(50);
                } else {
                    graph->Tag(ObjectKind::Bargraph);
                    graph->Typ(3);
                    graph->X2(static_cast<int16_t>(x + 10));
                    graph->Y2(static_cast<int16_t>(y + 10));
                    graph->Max(100);
                }
                object = graph;
            } else {
                auto bitmap = std::make_shared<cBitmap>();
                bitmap->Name(Numbered("Bmp", (p + o) % std::max(1, shape.libraryBitmaps)));
                bitmap->XDim(16);
                bitmap->YDim(16);
                bitmap->X1(x);
                bitmap->Y1(y);
                bitmap->Variable(var);
                bitmap->Value(1);
                object = bitmap;
            }
            page->Add(object);
        }
    }
    gPageCount = static_cast<int16_t>(shape.pages);
}

fs::path gRoot;         // the benchmarks' folder: the program's folder and one per project
std::string gKeepFolder;   // where the projects stay after the run ("" = a temporary folder)

// The program as it starts, with the SNVT list read (the start clears the SNVT
// table, and without its rows no binding is generated).
void FreshProgramState() {
    ResetProgramState();
    FillTypeTables(!gEnglish);
    gSNVTFile = DefaultSNVTFile();
    ReadSNVTList({}, false);
}

void PrepareProgram() {
    if (!gRoot.empty()) return;
    gQuiet = std::make_shared<QuietUi>();
    ThePlatform().ui = gQuiet;
    // MORVELAN_BENCH_FOLDER or --save-projects keeps the projects there (to time
    // the batch build as a whole program on them); otherwise they go to a
    // temporary folder.
    if (const char* keep = std::getenv("MORVELAN_BENCH_FOLDER"); gKeepFolder.empty() && keep) gKeepFolder = keep;
    gRoot = !gKeepFolder.empty() ? fs::path(gKeepFolder)
                                 : fs::temp_directory_path() / ("morvelan_bench_" + std::to_string(::getpid()));
    fs::create_directories(gRoot / "program");
    ThePlatform().info.folder = (gRoot / "program").string();
    std::ofstream((gRoot / "program" / "SNVT.LST").string(), std::ios::binary) << SNVTListText();
    FreshProgramState();
    if (gQuiet->messages != 0) std::fprintf(stderr, "The SNVT list was not read: %s\n", gQuiet->last.c_str());
    WriteCharGenerator((gRoot / "program" / "char.cg").string());
    if (gKeepFolder.empty())
        std::atexit([] {
            std::error_code ec;
            fs::remove_all(gRoot, ec);
        });
}

// The project of that shape built in memory and saved through the store's
// writers in a folder of its own (once); returns its project file.
std::string SavedProject(const Shape& shape) {
    static std::map<std::string, std::string> saved;
    PrepareProgram();
    if (auto it = saved.find(shape.name); it != saved.end()) return it->second;
    FreshProgramState();
    const fs::path folder = gRoot / shape.name;
    fs::create_directories(folder);
    gFolder = folder.string() + "/";
    BuildDefinitions(shape);
    BuildPages(shape);
    gProjectFile = gFolder + "plant.mvl";
    gWorkDir = gFolder;
    if (!ProjectSave()) std::fprintf(stderr, "The project could not be saved: %s\n", gQuiet->last.c_str());
    return saved[shape.name] = gProjectFile;
}

// The first line of the error log ("" when nothing was logged).
std::string FirstLoggedError() {
    std::ifstream in(ErrorLogPath(), std::ios::binary);
    std::string line;
    std::getline(in, line);
    return line;
}

// Ends the benchmark with the first message of a run that should have been silent.
bool Quiet(benchmark::State& state) {
    if (gQuiet->messages == 0) return true;
    state.SkipWithError(("message: " + gQuiet->last + " " + FirstLoggedError()).c_str());
    return false;
}

// Opens the saved project of that shape, as the editor's Open does.
bool OpenShape(benchmark::State& state, const Shape& shape) {
    const std::string file = SavedProject(shape);
    FreshProgramState();
    gQuiet->messages = 0;
    gFolder = fs::path(file).parent_path().string() + "/";
    if (OpenProjectFile(file) && Quiet(state)) return true;
    state.SkipWithError(("open: " + gQuiet->last).c_str());
    return false;
}

// The batch build's generation on the project read: the temporary save and
// reload, "iVars.h", the initial data and both Neuron C files.
void BM_BatchGeneration(benchmark::State& state, const Shape& shape) {
    if (!OpenShape(state, shape)) return;
    gCmdLine = gProjectFile;
    for (auto _ : state) {
        const int status = GenerateBatchFiles(gProjectFile);
        if (status != 0 || !Quiet(state)) {
            state.SkipWithError(("status " + std::to_string(status) + ": " + FirstLoggedError()).c_str());
            break;
        }
    }
    gCmdLine.clear();
}

// The whole batch build after the program's load step: the project's library,
// variable list and project file read, then the generation above.
void BM_BatchBuild(benchmark::State& state, const Shape& shape) {
    const std::string file = SavedProject(shape);
    FreshProgramState();
    gQuiet->messages = 0;
    for (auto _ : state) {
        const int status = BuildBatchProject(file);
        if (status != 0 || !Quiet(state)) {
            state.SkipWithError(("status " + std::to_string(status) + ": " + gQuiet->last + " " +
                                 FirstLoggedError()).c_str());
            break;
        }
    }
    gCmdLine.clear();
}

// The file-transfer export: the Neuron C files again, the page, initial-data and
// bitmap images, the run-time tables and the 64 KB join. A project whose page and
// initial data are larger than the device's 61439 bytes gets every part made and
// then the join refused (one message): the whole work but the writing of the join.
void BM_FileTransferExport(benchmark::State& state, const Shape& shape, bool joins) {
    if (!OpenShape(state, shape)) return;
    for (auto _ : state) {
        gQuiet->messages = 0;
        const bool written = ExportFileTransfer(gFolder + "plant.bin");
        const bool refusedJoin = !written && gQuiet->messages == 1 &&
                                 gQuiet->last.find("need more than the 61439 bytes") != std::string::npos;
        if (written != joins || (!written && !refusedJoin) || (written && gQuiet->messages != 0)) {
            state.SkipWithError(("unexpected: " + std::to_string(gQuiet->messages) + " " + gQuiet->first + " " + FirstLoggedError()).c_str());
            break;
        }
    }
}

// Save: the project file, the variable list and the bitmap library, with backups.
void BM_ProjectWrite(benchmark::State& state, const Shape& shape) {
    if (!OpenShape(state, shape)) return;
    for (auto _ : state) {
        if (!ProjectSave() || !Quiet(state)) break;
    }
}

// Open: the bitmap library, the variable list and the project file.
void BM_ProjectRead(benchmark::State& state, const Shape& shape) {
    const std::string file = SavedProject(shape);
    FreshProgramState();
    gQuiet->messages = 0;
    for (auto _ : state) {
        if (!OpenProjectFile(file) || !Quiet(state)) {
            state.SkipWithError(("open: " + gQuiet->last).c_str());
            break;
        }
    }
}

// The editor's repaint of a page: every object painted, the link tree rebuilt
// and the picture copied enlarged to the canvas.
void BM_Repaint(benchmark::State& state, const Shape& shape) {
    if (!OpenShape(state, shape)) return;
    gPage = gPages->Item(2L);
    for (auto _ : state) {
        Update_picTemp();
        benchmark::DoNotOptimize(picEdit.Pixels().data());
    }
    state.SetItemsProcessed(state.iterations() * gPage->Count());
}

// Import > "Variable-List..." and "Bitmap-Library..." of the project's own files:
// the file read aside, the pages searched for what it would drop (nothing here, so
// nothing is asked), then taken. Beside them the reading in place the imports did
// before they read aside.
void BM_ImportVarList(benchmark::State& state, const Shape& shape) {
    if (!OpenShape(state, shape)) return;
    gQuiet->opened = gVarListFile;
    for (auto _ : state)
        if (!ImportVarList() || !Quiet(state)) {
            state.SkipWithError(("import: " + gQuiet->last).c_str());
            break;
        }
    gQuiet->opened.clear();
}

void BM_ReadVarListInPlace(benchmark::State& state, const Shape& shape) {
    if (!OpenShape(state, shape)) return;
    for (auto _ : state) {
        ReadVarList(gVarListFile, false);
        if (!Quiet(state)) break;
    }
}

void BM_ImportBitmap(benchmark::State& state, const Shape& shape) {
    if (!OpenShape(state, shape)) return;
    gQuiet->opened = gBiblioFile;
    for (auto _ : state)
        if (!ImportBitmap() || !Quiet(state)) {
            state.SkipWithError(("import: " + gQuiet->last).c_str());
            break;
        }
    gQuiet->opened.clear();
}

#define SHAPE_BENCHMARK(fn, shape, ...) \
    BENCHMARK_CAPTURE(fn, shape, k##shape __VA_OPT__(,) __VA_ARGS__)->Unit(benchmark::kMillisecond)

SHAPE_BENCHMARK(BM_ProjectRead, Maximal);
SHAPE_BENCHMARK(BM_ProjectWrite, Maximal);
SHAPE_BENCHMARK(BM_BatchBuild, Maximal);
SHAPE_BENCHMARK(BM_BatchGeneration, Maximal);
SHAPE_BENCHMARK(BM_FileTransferExport, Maximal, false);
SHAPE_BENCHMARK(BM_Repaint, Maximal);
SHAPE_BENCHMARK(BM_ImportVarList, Maximal);
SHAPE_BENCHMARK(BM_ReadVarListInPlace, Maximal);
SHAPE_BENCHMARK(BM_ImportBitmap, Maximal);
SHAPE_BENCHMARK(BM_BatchBuild, Quarter);
SHAPE_BENCHMARK(BM_BatchBuild, Half);
SHAPE_BENCHMARK(BM_ProjectRead, Fits64K);
SHAPE_BENCHMARK(BM_ProjectWrite, Fits64K);
SHAPE_BENCHMARK(BM_BatchBuild, Fits64K);
SHAPE_BENCHMARK(BM_FileTransferExport, Fits64K, true);

// Saves every benchmark project in the folder and ends: what the batch build is
// timed on as a whole program (bench/process_figures.py).
int SaveProjects(const std::string& folder) {
    gKeepFolder = folder;
    PrepareProgram();
    for (const Shape* shape : {&kMaximal, &kQuarter, &kHalf, &kFits64K}) {
        gQuiet->messages = 0;
        const std::string file = SavedProject(*shape);
        if (gQuiet->messages != 0 || !fs::exists(file)) {
            std::fprintf(stderr, "%s: not saved: %s\n", shape->name, gQuiet->last.c_str());
            return 1;
        }
        std::printf("%s\n", file.c_str());
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string save = "--save-projects=";
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]).starts_with(save)) return SaveProjects(std::string(argv[i]).substr(save.size()));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
