// A standing scheduler that misses one of its variables or finds it in another
// shape: Open opens the project and says so once; Import asks first; the exports
// and every download kind refuse before writing a file or opening the port, and
// so does the preparation of every generation run; Save is never refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <sstream>

#include "data/ErrorLog.h"
#include "data/Lookups.h"
#include "data/SchedulerNames.h"
#include "data/Tables.h"
#include "data/ValueEncoders.h"
#include "definitions/FieldChecks.h"
#include "definitions/SchedulerVariables.h"
#include "device/Download.h"
#include "device/DeviceLink.h"
#include "editor/ProjectCommands.h"
#include "generator/FileTransferExport.h"
#include "generator/NeuronCExport.h"
#include "store/ProjectState.h"
#include "store/VariableList.h"
#include "support/FakeSerialPort.h"
#include "support/SimulatedDisplay.h"
#include "PlantProjectSupport.h"
#include "UnfitSchedulerCases.h"

namespace {

const std::string kMending =
    "Correct or create each of these variables on the Variables page, press Update on the Schedulers page to give a "
    "value variable its target's type and length, or delete the scheduler.";

constexpr DownloadKind kEveryKind[] = {DownloadKind::All, DownloadKind::Page, DownloadKind::Init,
                                       DownloadKind::Bitmap, DownloadKind::Last};

std::string AllMessages() {
    std::string text;
    for (const RecordedMessage& m : TestUi().messages) text += "[" + m.title + "] " + m.text + "\n";
    return text;
}

// The definition tables as text.
std::string Tables() {
    std::ostringstream s;
    for (size_t i = 0; i < gVar.size(); ++i)
        if (!gVar[i].Name.empty())
            s << i << ' ' << gVar[i].Name << ' ' << gVar[i].Typ << ' ' << gVar[i].Array << ' ' << gVar[i].Bytes << ' '
              << gVar[i].Adresse << '\n';
    for (const tEnum& e : gEnum)
        if (!e.Name.empty()) s << e.Name << ' ' << e.ID << '\n';
    for (const tScheduler& sc : gScheduler)
        s << sc.Name << ' ' << sc.Variable[0] << sc.Variable[1] << sc.Variable[2] << sc.Variable[3] << '\n';
    s << gVarCount << ' ' << gEnumCount << ' ' << gSchedulerCount << ' ' << gNVCount << ' ' << gLogicCount;
    return s.str();
}

// The project's three files and the tables.
std::string State(const std::string& dir) {
    std::string s;
    for (const char* name : {"plant.mvl", "plant.lst", "plant.bib"}) s += std::string(name) + "=" + ReadFileBytes(dir + name) + "\n";
    return s + Tables();
}

}  // namespace

// The whole scheduler passes every road: no message, the exports write.
TEST(UnfitScheduler, AWholeSchedulerIsNeitherReportedNorRefused) {
    const std::string dir = unfit::SavedProject(nullptr);
    EXPECT_EQ(SchedulerBuildRefusal(), "");
    TestUi().messages.clear();
    ASSERT_TRUE(OpenProjectFile(dir + "plant.mvl"));
    FillTypeTables(false);
    EXPECT_EQ(AllMessages(), "");
    EXPECT_TRUE(ExportNeuronC(dir + "plant.nc")) << AllMessages();
    EXPECT_TRUE(std::filesystem::exists(dir + "plant.nc"));
}

// Over the table: Open opens and says so once; Export > NeuronC, the
// File-Transfer export and every download kind refuse with the same line before
// any file is written or the port opened (the downloads saying that nothing was
// sent); Save and Export > Variable-List are not refused.
TEST(UnfitScheduler, OpenSaysItOnceAndEveryGenerationOfTheBlockIsRefused) {
    QuietDeviceView view;
    SetDeviceView(&view);
    gBaud = "9600";
    for (const unfit::Case& c : unfit::Cases()) {
        SCOPED_TRACE(c.what);
        const std::string dir = unfit::SavedProject(&c);
        TestUi().messages.clear();
        ASSERT_TRUE(OpenProjectFile(dir + "plant.mvl"));
        FillTypeTables(false);
        ASSERT_EQ(TestUi().messages.size(), 1u) << AllMessages();
        const std::string said = TestUi().messages[0].text;
        EXPECT_EQ(said, "The project cannot be built: its schedulers miss these variables or find them in another "
                        "shape than they need:\r\n" + c.line + "\r\n\r\n" + kMending);

        const std::set<std::string> files = plant::FileNames(dir);
        const std::string refusal = "Nothing was generated: the schedulers miss these variables or find them in "
                                    "another shape than they need:\r\n" + c.line + "\r\n\r\n" + kMending;
        TestUi().messages.clear();
        EXPECT_FALSE(ExportNeuronC(dir + "plant.nc"));
        EXPECT_FALSE(ExportFileTransfer(dir + "plant.bin"));
        // The menu commands refuse before they ask for a file.
        TestUi().files = {dir + "plant.nc"};
        mnuExportNeuronC_Click();
        mnuExportFileTrans_Click();
        EXPECT_EQ(TestUi().files.size(), 1u);
        TestUi().files.clear();
        ASSERT_EQ(TestUi().messages.size(), 4u) << AllMessages();
        for (const RecordedMessage& m : TestUi().messages) EXPECT_EQ(m.text, refusal);

        TestUi().messages.clear();
        SimulatedDisplay display;
        const auto port = InstallFakePort(&display);
        const std::string notSent = "Nothing was sent to the device: the schedulers miss these variables or find "
                                    "them in another shape than they need:\r\n" + c.line + "\r\n\r\n" + kMending;
        for (DownloadKind kind : kEveryKind) {
            const DeviceResult sent = SendProject(kind);
            EXPECT_EQ(sent.outcome, DeviceOutcome::Refused);
            EXPECT_EQ(sent.messages, std::vector<std::string>{notSent});
        }
        EXPECT_EQ(port->opens, 0);
        EXPECT_EQ(AllMessages(), "");
        EXPECT_EQ(plant::FileNames(dir), files);

        // Saving stays possible, and keeps the scheduler as it stands.
        TestUi().messages.clear();
        EXPECT_TRUE(ProjectSave()) << AllMessages();
        TestUi().files = {dir + "copy.lst"};
        EXPECT_TRUE(ExportVarList()) << AllMessages();
        EXPECT_EQ(AllMessages(), "");
        EXPECT_EQ(SchedulerShapeFaultLines(SchedulerShapeFaults()), std::vector<std::string>{c.line});
    }
    SetDeviceView(nullptr);
}

// The generation runs started without an entrance (the Neuron C export itself,
// its run for an image, the download's generation) are refused by their
// preparation with the same message: no file is written, not even the temporary
// copies.
TEST(UnfitScheduler, ARunStartedWithoutAnEntranceIsRefusedByItsPreparation) {
    for (const unfit::Case& c : unfit::Cases()) {
        SCOPED_TRACE(c.what);
        const std::string dir = unfit::SavedProject(&c);
        const std::set<std::string> files = plant::FileNames(dir);
        const std::string refusal = "Nothing was generated: the schedulers miss these variables or find them in "
                                    "another shape than they need:\r\n" + c.line + "\r\n\r\n" + kMending;
        TestUi().messages.clear();
        EXPECT_FALSE(ExportNeuronC(dir + "plant.nc"));
        std::string init;
        EXPECT_FALSE(ExportNeuronC(dir + "neuron.exp", NeuronCRun::ImagePart, &init));
        EXPECT_EQ(init, "");
        std::string work = dir;
        EXPECT_FALSE(GenerateDownloadParts(work));
        EXPECT_EQ(plant::FileNames(dir), files);
        ASSERT_EQ(TestUi().messages.size(), 3u) << AllMessages();
        for (const RecordedMessage& m : TestUi().messages) {
            EXPECT_EQ(m.text, refusal);
            EXPECT_EQ(m.title, "Error in ExportNeuronC");
        }
    }
}

// __Time1 of one element, which the scheduler's page steps through 24 switch
// points of: every kind is refused and no "init.bin" is left for "Last Data";
// mended, each kind sends exactly the parts its own run generated, and "Last
// Data" those of the mended project.
TEST(UnfitScheduler, EveryDownloadKindRefusesUntilMendedThenSendsExactly) {
    QuietDeviceView view;
    SetDeviceView(&view);
    gBaud = "9600";
    const std::string dir = unfit::SavedProject(nullptr);
    const tVariable whole = unfit::Var("__Time1");
    unfit::Reshape("__Time1", whole.Typ, 1);
    const std::set<std::string> files = plant::FileNames(dir);
    {
        SimulatedDisplay display;
        const auto port = InstallFakePort(&display);
        for (DownloadKind kind : kEveryKind) EXPECT_EQ(SendProject(kind).outcome, DeviceOutcome::Refused);
        EXPECT_EQ(port->opens, 0);
        EXPECT_TRUE(display.frames.empty());
    }
    EXPECT_EQ(plant::FileNames(dir), files);
    EXPECT_FALSE(std::filesystem::exists(dir + "init.bin"));

    unfit::Var("__Time1") = whole;
    for (DownloadKind kind : {DownloadKind::Page, DownloadKind::Bitmap, DownloadKind::Init, DownloadKind::All,
                              DownloadKind::Last}) {
        SCOPED_TRACE(static_cast<int>(kind));
        SimulatedDisplay display;
        display.restartTicks = 0;
        const auto port = InstallFakePort(&display);
        TestUi().messages.clear();
        const DeviceResult sent = SendProject(kind);
        ASSERT_TRUE(sent.Done()) << AllMessages() << (sent.messages.empty() ? "" : sent.messages[0]);
        const std::string work = GetProjectPath();
        struct Part {
            const char* file;
            DownloadKind kind;
            size_t at(size_t length) const {
                return kind == DownloadKind::Page ? 0 : kind == DownloadKind::Init ? 0xEFFF - length : 0xF000;
            }
        };
        for (const Part& part : {Part{"Page.bin", DownloadKind::Page}, Part{"init.bin", DownloadKind::Init},
                                 Part{"bitmap.bin", DownloadKind::Bitmap}}) {
            const std::string bytes = ReadFileBytes(work + part.file);
            ASSERT_FALSE(bytes.empty()) << part.file;
            const bool carried = kind == part.kind || kind == DownloadKind::All || kind == DownloadKind::Last;
            EXPECT_EQ(display.flash.substr(part.at(bytes.size()), bytes.size()),
                      carried ? bytes : std::string(bytes.size(), '\xFF'))
                << part.file;
        }
    }
    SetDeviceView(nullptr);
}

// Import > Variable-List of such a list: the question names the line; No changes
// no file and no table; Yes takes the list, which then stands as after Open.
TEST(UnfitScheduler, ImportAsksFirstAndNoChangesNothing) {
    for (const unfit::Case& c : unfit::Cases()) {
        SCOPED_TRACE(c.what);
        const std::string spoilt = unfit::SavedProject(&c);
        const std::string dir = unfit::SavedProject(nullptr);
        TestUi().messages.clear();
        ASSERT_TRUE(OpenProjectFile(dir + "plant.mvl"));
        FillTypeTables(false);
        ASSERT_EQ(AllMessages(), "");
        const std::string before = State(dir);
        const std::string question =
            "With it the project cannot be built: its schedulers miss these variables or find them in another shape "
            "than they need:\r\n" + c.line + "\r\n\r\nDo you want to replace the definitions all the same ?\r\n" + kMending;
        TestUi().files = {spoilt + "plant.lst"};
        TestUi().answers = {MsgResult::No};
        EXPECT_FALSE(ImportVarList());
        ASSERT_EQ(TestUi().messages.size(), 1u) << AllMessages();
        EXPECT_EQ(TestUi().messages[0].text, question);
        EXPECT_EQ(TestUi().messages[0].buttons, MsgButtons::YesNo);
        EXPECT_EQ(State(dir), before);

        TestUi().files = {spoilt + "plant.lst"};
        TestUi().answers = {MsgResult::Yes};
        EXPECT_TRUE(ImportVarList());
        EXPECT_EQ(TestUi().messages.size(), 2u) << AllMessages();
        EXPECT_EQ(SchedulerShapeFaultLines(SchedulerShapeFaults()), std::vector<std::string>{c.line});
        const std::string taken = Tables();
        OpenProjectFile(spoilt + "plant.mvl");
        EXPECT_EQ(Tables(), taken);
    }
}

// The Variables page mends: a missing variable is created in the shape the
// scheduler needs (and only in it), a wrong shape is set right; the scheduler
// variables' Initialize 0 passes, so their comment can be changed.
TEST(UnfitScheduler, TheVariablesPageCreatesAndRepairsInTheRightShape) {
    unfit::SavedProject(nullptr);
    const int16_t activate = FindVarIndex("__Activate1_2");
    const tVariable whole = gVar[static_cast<size_t>(activate)];
    gVar[static_cast<size_t>(activate)].Name.clear();
    const int16_t free = activate;
    EXPECT_NE(SchedulerVariableUpdateRefusal(-1, "__Activate1_2", 0, 1, 24), "");
    EXPECT_NE(SchedulerVariableUpdateRefusal(-1, "__Activate1_2", whole.Typ, 1, 1), "");
    EXPECT_EQ(SchedulerVariableUpdateRefusal(-1, "__Activate1_2", whole.Typ, 1, 24), "");
    // Another variable does not take the name.
    EXPECT_NE(SchedulerVariableUpdateRefusal(FindVarIndex("Level"), "__Activate1_2", whole.Typ, 1, 24), "");
    gVar[static_cast<size_t>(free)] = whole;

    unfit::Reshape("__Time1", 34, 1);
    EXPECT_NE(SchedulerVariableUpdateRefusal(FindVarIndex("__Time1"), "__Time1", 32, 5, 24), "");
    EXPECT_EQ(SchedulerVariableUpdateRefusal(FindVarIndex("__Time1"), "__Time1", 34, 5, 24), "");
    unfit::Reshape("__Time1", 34, 24);
    EXPECT_NE(SchedulerVariableUpdateRefusal(FindVarIndex("__Time1"), "__Time1", 34, 5, 1), "");

    // The Initialize New gives them passes the check of any of their comments.
    for (const char* comment : {"generated by Scheduler", "mine"})
        for (const auto& [entry, name] : {std::pair{11, "__Time1"}, std::pair{14, "__Date1"},
                                          std::pair{14, "__SchedulerHolidays"}}) {
            const CheckSpec spec = InitCheckSpec(entry, name, comment);
            EXPECT_EQ(CheckValueFailure(spec.typeName, spec.low, spec.high, "0"), "") << name << ' ' << comment;
            EXPECT_NE(CheckValueFailure(spec.typeName, spec.low, spec.high, "x"), "") << name << ' ' << comment;
        }
    const CheckSpec plain = InitCheckSpec(11, "Start", "mine");
    EXPECT_NE(CheckValueFailure(plain.typeName, plain.low, plain.high, "0"), "");
}

// Update on the Schedulers page names each target that names no variable once,
// with the alias of an element written with brackets; the targets are stored.
TEST(UnfitScheduler, UpdateNamesTargetsThatNameNoVariable) {
    unfit::SavedProject(nullptr);
    const std::array<std::string, 4> targets = {"Temp", "Arr[3]", "Nobody", ""};
    SchedulerUpdate(0, targets);
    EXPECT_EQ(gScheduler[0].Variable[1], "Arr[3]");
    EXPECT_EQ(SchedulerTargetNotice(0, targets),
              "Scheduler1 keeps these targets, which name no variable; the device's scheduler sets nothing through "
              "them:\r\nArr[3] (an element is named by its alias Arr<3>)\r\nNobody");
    EXPECT_EQ(SchedulerTargetNotice(0, {"Temp", "", "", ""}), "");
}

// A value variable left at another length than its Text target's (as a list saved
// before the length followed the target holds it), or than the element of its
// element-alias target's base, opens as unfit; Update on the Schedulers page mends
// it, and the scheduler's block then tells the device the element's size.
TEST(UnfitScheduler, UpdateGivesAValueVariableItsTextTargetsLength) {
    const std::vector<std::pair<std::string, int16_t>> mended = {
        {"__VarScheduler1_2 of another length than its Text target", 20},
        {"__VarScheduler1_2 of another length than the base of its element-alias Text target", 8}};
    for (const auto& [what, length] : mended) {
        SCOPED_TRACE(what);
        const std::vector<unfit::Case> cases = unfit::Cases();
        const auto c = std::find_if(cases.begin(), cases.end(), [&](const unfit::Case& k) { return k.what == what; });
        ASSERT_NE(c, cases.end());
        const std::string dir = unfit::SavedProject(&*c);
        TestUi().messages.clear();
        ASSERT_TRUE(OpenProjectFile(dir + "plant.mvl"));
        FillTypeTables(false);
        EXPECT_EQ(SchedulerShapeFaultLines(SchedulerShapeFaults()), std::vector<std::string>{c->line});
        const tScheduler& s = gScheduler[0];
        SchedulerUpdate(0, {s.Variable[0], s.Variable[1], s.Variable[2], s.Variable[3]});
        EXPECT_EQ(SchedulerBuildRefusal(), "");
        EXPECT_EQ(unfit::Var("__VarScheduler1_2").Laenge, length);
        EXPECT_EQ(unfit::Var("__VarScheduler1_2").Bytes, 24 * length);
        EXPECT_EQ(GetSchedulerVarSize(0, 1), length);
    }
}
