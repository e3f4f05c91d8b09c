// The generator and the project files on a large project: the batch build's
// generation, the file-transfer export, and writing and reading the project's
// three files.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

#include "editor/EditorState.h"
#include "editor/ProgramState.h"
#include "editor/ProjectStartup.h"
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
#include "data/Lookups.h"
#include "editor/ProjectCommands.h"
#include "store/ProjectState.h"
#include "data/Tables.h"
#include "store/VariableList.h"

namespace fs = std::filesystem;

namespace {

// Says nothing, answers nothing; counts the messages so a benchmark can tell that
// its run went wrong.
class QuietUi : public Ui {
public:
    int messages = 0;
    std::string last;
    MsgResult MsgBox(const std::string& text, MsgButtons buttons, MsgIcon, const std::string&) override {
        ++messages;
        last = text;
        return DefaultAnswer(buttons);
    }
    std::optional<std::string> FileOpen(const FileDialogSpec&) override { return std::nullopt; }
    std::optional<std::string> FileSave(const FileDialogSpec&) override { return std::nullopt; }
    std::optional<int32_t> ChooseColor(int32_t) override { return std::nullopt; }
    void SetWaitCursor(bool) override {}
    int RunModal(const std::string&) override { return 0; }
    void DoEvents() override {}
};

std::shared_ptr<QuietUi> gQuiet;
std::string gFolder;   // the project's folder, with a trailing "/"

// The SNVT rows the network variables use: a scalar and a structure.
void FillSNVTRows() {
    auto row = [](int slot, int16_t id, const std::string& name, int16_t idType, int16_t offs, int16_t len,
                  const std::string& type) {
        tSNVT& r = gSNVT[static_cast<size_t>(slot)];
        r.TypeID = id;
        r.Name = name;
        r.IDType = idType;
        r.Offs = offs;
        r.Len = len;
        r.Type = type;
        r.Array = 1;
        r.ScaleInc = 1;
    };
    row(0, 105, "SNVT_temp_p", 5, 0, 2, "signed long");
    row(1, 95, "SNVT_switch", 0, 0, 2, "");
    row(2, 95, "SNVT_switch.value", 0, 0, 2, "unsigned short");
    row(3, 95, "SNVT_switch.state", 4, 1, 2, "signed short");
}

std::string Numbered(const char* prefix, int k) {
    std::string name = prefix;
    name += std::to_string(k);
    return name;
}
std::string VarName(int k) { return Numbered("Var", k); }

// 2000 variables (the 49 internal ones first), 62 network variables with a
// variable bound to each, 500 operations, 10 schedulers.
void BuildDefinitions() {
    FillSNVTRows();
    int slot = InitInternalVariables();
    // The variables that every scheduler works with.
    auto add = [&](const std::string& name, int16_t typ) {
        tVariable& v = gVar[static_cast<size_t>(slot++)];
        v.Name = name;
        v.Typ = typ;
        v.Laenge = 5;
        v.Array = 1;
        v.Bytes = GetTypeSize(typ, 5);
        v.Faktor = int16_t{1};
        v.Offset = int16_t{0};
    };
    for (int s = 1; s <= MaxSchedulers; ++s) {
        const std::string n = std::to_string(s);
        add("__Time" + n, 34);
        add("__Date" + n, 35);
        add("__Weekday" + n, 0);
        for (int k = 1; k <= 4; ++k) add("__VarScheduler" + n + "_" + std::to_string(k), 1);
        for (int k = 1; k <= 4; ++k) add("__Activate" + n + "_" + std::to_string(k), 0);
    }
    const int first = slot;
    const int16_t types[] = {0, 1, 5, 8, 4, 16};
    for (int k = 0; slot < MaxVars; ++slot, ++k) {
        tVariable& v = gVar[static_cast<size_t>(slot)];
        v.Name = VarName(k);
        v.Typ = types[k % 6];
        v.Laenge = v.Typ == 16 ? 8 : 5;
        v.Array = 1;
        v.Bytes = static_cast<int16_t>(GetTypeSize(v.Typ, v.Laenge));
        v.Faktor = int16_t{1};
        v.Offset = int16_t{0};
        v.MemoryLocation = k % 10 == 9 ? 1 : 0;
        if (k % 50 == 0 && v.Typ != 16) {   // 40 history arrays
            v.Array = 10;
            v.Bytes = static_cast<int16_t>(v.Bytes * 10);
            v.SavingCycle = 16;
        }
    }
    gVarCount = MaxVars;
    for (int n = 0; n < MaxNVs; ++n) {
        tNV& nv = gNV[static_cast<size_t>(n)];
        const bool input = n % 2 == 0;
        const bool sw = n % 4 >= 2;
        nv.Name = std::string(input ? "nvi" : "nvo") + (sw ? "Switch" : "Temp") + std::to_string(n);
        nv.IO = input ? "input" : "output";
        nv.TypeID = sw ? 95 : 105;
        nv.Type = sw ? "SNVT_switch" : "SNVT_temp_p";
        nv.Array = 1;
        tVariable& v = gVar[static_cast<size_t>(first + 1 + 2 * n)];   // scalar, not text
        if (input)
            v.SNVTVariable = nv.Name + (sw ? ".value" : "");
        else
            v.Backup = nv.Name + (sw ? ".state" : "");
    }
    for (int k = 0; k < MaxLogics; ++k) {
        tLogic& op = gLogic[static_cast<size_t>(k)];
        op.Name = Numbered("Op", k);
        op.Logic = k % 2 == 0;
        op.CompareRelation = static_cast<int16_t>(op.Logic ? k % 7 : k % 6);
        const int base = 400 + (k % 200) * 6;   // numeric variables
        op.InVars[0] = VarName(base + 1);
        op.InVars[1] = VarName(base + 2);
        op.Result = VarName(base + 3);
    }
    for (int s = 0; s < MaxSchedulers; ++s) {
        gScheduler[static_cast<size_t>(s)].Name = Numbered("Scheduler", s + 1);
        for (int j = 0; j < 4; ++j) gScheduler[static_cast<size_t>(s)].Variable[static_cast<size_t>(j)] =
            VarName(1700 + s * 4 + j);
    }
    gSchedulerCount = MaxSchedulers;
    PlaceVariables();
}

// 100 library bitmaps (a quarter of them 32 pixels) and 200 pages of 30 objects:
// lines and boxes, texts (static, showing a variable, linking to the next page),
// bargraphs, a diagram and bitmaps.
void BuildPages() {
    gBitmaps = std::make_shared<cBitmaps>();
    for (int b = 0; b < 100; ++b) {
        auto bitmap = std::make_shared<cBitmap>();
        bitmap->Name(Numbered("Bmp", b));
        const int16_t size = b % 4 == 3 ? 32 : 16;
        bitmap->XDim(size);
        bitmap->YDim(size);
        bitmap->Initialize();
        for (int i = 0; i < size; ++i) bitmap->SetPixel(i, (i * 7 + b) % size, 1);
        gBitmaps->Add(bitmap);
    }
    gPages = std::make_shared<cPages>();
    for (int p = 0; p < 200; ++p) {
        PagePtr page = gPages->Add(static_cast<int16_t>(p + 1), Numbered("Page", p + 1), 0, 0, 239, 127, 5);
        if (p == 0) gPage = page;
        for (int o = 0; o < 30; ++o) {
            const int16_t x = static_cast<int16_t>((o % 6) * 40), y = static_cast<int16_t>((o / 6) * 24);
            const std::string var = VarName(400 + (p * 30 + o) % 1200);
            PageObjectPtr object;
            if (o < 8) {
                auto line = std::make_shared<cLine>();
                line->Tag(static_cast<int16_t>(o % 2 == 0 ? 3 : 4));
                line->X1(x);
                line->Y1(y);
                line->X2(static_cast<int16_t>(x + 30));
                line->Y2(static_cast<int16_t>(y + 20));
                object = line;
            } else if (o < 24) {
                auto text = std::make_shared<cText>();
                text->Tag(ObjectKind::Text);
                text->X1(x);
                text->Y1(y);
                text->Text(Numbered("T", o));
                if (o == 8) {
                    text->Opt(192);   // a link to the next page
                    text->Adresse(Numbered("Page", (p + 1) % 200 + 1));
                } else if (o % 2 == 0) {
                    text->Opt(1);
                    text->Variable(var);
                    text->VLen(5);
                }
                object = text;
            } else if (o < 27) {
                auto bar = std::make_shared<cGraph>();
                bar->Tag(ObjectKind::Bargraph);
                bar->Typ(3);
                bar->X1(x);
                bar->Y1(y);
                bar->X2(static_cast<int16_t>(x + 10));
                bar->Y2(static_cast<int16_t>(y + 20));
                bar->Variable(var);
                bar->Maximum("Constant");
                bar->Minimum("Constant");
                bar->Max(100);
                object = bar;
            } else if (o == 27) {
                auto diagram = std::make_shared<cGraph>();
                diagram->Tag(ObjectKind::Diagram);
                diagram->X1(x);
                diagram->Y1(y);
                diagram->X2(static_cast<int16_t>(x + 60));
                diagram->Y2(static_cast<int16_t>(y + 40));
                diagram->Variable(var);
                diagram->Maximum("Constant");
                diagram->Minimum("Constant");
                diagram->Max(1000);
                diagram->Zeit("Constant");
                diagram->iZeit(10);
                diagram->Anzahl("Constant");
                diagram->iAnzahl(50);
                object = diagram;
            } else {
                auto bitmap = std::make_shared<cBitmap>();
                bitmap->Name(Numbered("Bmp", (p + o) % 100));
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
    gPageCount = 200;
}

// The project in memory and saved in a folder of its own, once.
void PrepareProject() {
    if (!gFolder.empty()) return;
    gQuiet = std::make_shared<QuietUi>();
    ThePlatform().ui = gQuiet;
    const fs::path root = fs::temp_directory_path() / ("morvelan_bench_" + std::to_string(::getpid()));
    fs::create_directories(root / "program");
    fs::create_directories(root / "project");
    ThePlatform().info.folder = (root / "program").string();
    ResetProgramState();
    WriteCharGenerator((root / "program" / "char.cg").string());
    gFolder = (root / "project").string() + "/";
    BuildDefinitions();
    BuildPages();
    gProjectFile = gFolder + "plant.mvl";
    gWorkDir = gFolder;
    if (!ProjectSave()) std::fprintf(stderr, "The project could not be saved: %s\n", gQuiet->last.c_str());
    std::atexit([] {
        std::error_code ec;
        fs::remove_all(fs::path(gFolder).parent_path().parent_path(), ec);
    });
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

// The batch build's generation: the temporary save and reload, "iVars.h", the
// initial data and both Neuron C files.
void BM_BatchGeneration(benchmark::State& state) {
    PrepareProject();
    gCmdLine = gProjectFile;
    gQuiet->messages = 0;
    for (auto _ : state) {
        const int status = GenerateBatchFiles(gProjectFile);
        if (status != 0 || !Quiet(state)) {
            state.SkipWithError(("status " + std::to_string(status) + ": " + FirstLoggedError()).c_str());
            break;
        }
    }
    gCmdLine.clear();
}
BENCHMARK(BM_BatchGeneration)->Unit(benchmark::kMillisecond);

// The whole batch build after the program's load step: the project's library,
// variable list and project file read, then the generation above.
void BM_BatchBuild(benchmark::State& state) {
    PrepareProject();
    gQuiet->messages = 0;
    for (auto _ : state) {
        const int status = BuildBatchProject(gProjectFile);
        if (status != 0 || !Quiet(state)) {
            state.SkipWithError(("status " + std::to_string(status) + ": " + gQuiet->last).c_str());
            break;
        }
    }
    gCmdLine.clear();
}
BENCHMARK(BM_BatchBuild)->Unit(benchmark::kMillisecond);

// The file-transfer export: the Neuron C files again, the page, initial-data and
// bitmap images, the run-time tables and the 64 KB join. The large project's page
// and initial data together are larger than the device's 61439 bytes, so every run
// makes all parts and then refuses the join (one message), which is the whole work
// of an export but the writing of the 64 KB.
void BM_FileTransferExport(benchmark::State& state) {
    PrepareProject();
    for (auto _ : state) {
        gQuiet->messages = 0;
        const bool written = ExportFileTransfer(gFolder + "plant.bin");
        const bool refusedJoin = !written && gQuiet->messages == 1 &&
                                 gQuiet->last.find("need more than the 61439 bytes") != std::string::npos;
        if (!written && !refusedJoin) {
            state.SkipWithError(("stopped: " + gQuiet->last + " " + FirstLoggedError()).c_str());
            break;
        }
    }
}
BENCHMARK(BM_FileTransferExport)->Unit(benchmark::kMillisecond);

// Save: the project file, the variable list and the bitmap library, with backups.
void BM_ProjectWrite(benchmark::State& state) {
    PrepareProject();
    gQuiet->messages = 0;
    for (auto _ : state) {
        if (!ProjectSave() || !Quiet(state)) break;
    }
}
BENCHMARK(BM_ProjectWrite)->Unit(benchmark::kMillisecond);

// Open: the bitmap library, the variable list and the project file.
void BM_ProjectRead(benchmark::State& state) {
    PrepareProject();
    gQuiet->messages = 0;
    for (auto _ : state) {
        if (!OpenProjectFile(gProjectFile) || !Quiet(state)) break;
    }
}
BENCHMARK(BM_ProjectRead)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
