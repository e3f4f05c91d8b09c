// "Last Data" sends the whole set the last generating run made ("All Data" and
// the other generating kinds, the File-Transfer export), which records it beside
// the parts; a run its generation refuses writes none of the parts. Against the
// simulated display, on a direct line and over a modem.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>

#include "data/Tables.h"
#include "device/DeviceLink.h"
#include "device/Download.h"
#include "editor/ProgramState.h"
#include "editor/ProjectCommands.h"
#include "generator/BatchGeneration.h"
#include "generator/FileTransferExport.h"
#include "generator/ImageParts.h"
#include "generator/NeuronCExport.h"
#include "store/ProjectState.h"
#include "support/FakeSerialPort.h"
#include "support/SimulatedDisplay.h"
#include "NameClashCases.h"
#include "PlantProjectSupport.h"

namespace fs = std::filesystem;

namespace {

const std::string kLimit =
    "Nothing was sent to the device: The initial data and the run-time tables need more than 61439 bytes. The "
    "run-time tables cannot be written.";

std::string AllMessages() {
    std::string text;
    for (const RecordedMessage& m : TestUi().messages) text += "[" + m.title + "] " + m.text + "\n";
    return text;
}

// The generated files a refused run must leave as they were ("" for one missing).
std::map<std::string, std::string> Generated(const std::string& dir) {
    std::map<std::string, std::string> files;
    for (const char* name : {"Page.bin", "init.bin", "bitmap.bin", "plant.nc", "plant.nc.old", "neuron.exp",
                             "neuron.exp.old", "plant.ft", PartRecordName})
        files[name] = fs::exists(dir + name) ? ReadFileBytes(dir + name) : "(missing)";
    return files;
}

// One download against a fresh display: what it left in the display's memory
// and on the line.
struct Sent {
    DeviceResult result;
    std::string flash;
    int opens = 0;
    size_t written = 0;
    size_t logged = 0;
};

Sent Send(DownloadKind kind, bool modem) {
    SimulatedDisplay display;
    display.modem = modem;
    display.restartTicks = 0;
    const auto port = InstallFakePort(&display);
    gVerbindung = modem ? 1 : 0;
    gPhone = "0815";
    Sent s;
    s.result = SendProject(kind);
    s.flash = display.flash;
    s.opens = port->opens;
    s.written = port->writes.size();
    s.logged = display.log.size();
    return s;
}

// The project's folder with its good files, and the spoilt versions.
struct Plant {
    std::string dir = plant::CopyProject();
    std::string mvl = ReadFileBytes(dir + "plant.mvl"), lst = ReadFileBytes(dir + "plant.lst");

    void Open(const std::string& project, const std::string& list) {
        WriteFileBytes(dir + "plant.mvl", project);
        WriteFileBytes(dir + "plant.lst", list);
        ASSERT_TRUE(plant::ReadProject(dir)) << AllMessages();
    }
    void Good() { Open(mvl, lst); }
    // A network variable named twice: every generation refuses the project.
    void NamedTwice() {
        clash::Cases()[0].make(dir);
        Open(mvl, ReadFileBytes(dir + "plant.lst"));
    }
    // A text of page 1 changed and an enumeration of 250 entries of 250
    // characters: the initial data go beyond the device's 61439 bytes.
    void BeyondTheLimit() {
        std::string project = mvl;
        project.replace(project.find("\"Hi\""), 4, "\"Ho\"");
        WriteFileBytes(dir + "plant.lst", lst);
        clash::InsertLine(dir, 60, "\"Big\",42,250,250,0,\"On\",\"\"");
        Open(project, ReadFileBytes(dir + "plant.lst"));
    }
};

class LastData : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        SetDeviceView(&view);
        gBaud = "9600";
        TestClock().passesPerTick = 20;   // the waits poll many times a second
    }
    void TearDown() override { SetDeviceView(nullptr); }
    bool Modem() const { return GetParam(); }

    // "Last Data" sends exactly `expected` (the display's memory after the run
    // that made the set).
    void ExpectSent(const std::string& expected) {
        const Sent last = Send(DownloadKind::Last, Modem());
        EXPECT_TRUE(last.result.Done()) << (last.result.messages.empty() ? "" : last.result.messages[0]);
        EXPECT_TRUE(last.flash == expected) << "the display's memory differs";
    }
    // "Last Data" is refused before the port, naming the part.
    void ExpectRefused(const std::string& named) {
        const Sent last = Send(DownloadKind::Last, Modem());
        EXPECT_EQ(last.result.outcome, DeviceOutcome::Refused);
        ASSERT_EQ(last.result.messages.size(), 1u);
        const std::string& m = last.result.messages[0];
        EXPECT_EQ(m.rfind("Nothing was sent to the device: ", 0), 0u) << m;
        EXPECT_NE(m.find(named), std::string::npos) << m;
        EXPECT_TRUE(m.ends_with("\"All Data\" sends a whole set.")) << m;
        EXPECT_EQ(last.opens, 0);
        EXPECT_EQ(last.written, 0u);
        EXPECT_EQ(last.logged, 0u);
    }

    QuietDeviceView view;
};

}  // namespace

// "All Data", then another run, then "Last Data": either the display holds what
// the last whole-set run left, byte for byte, or "Last Data" is refused with
// the port never opened. A refused run leaves every part and Neuron C file as
// it was.
TEST_P(LastData, SendsTheLastWholeSetOrIsRefused) {
    struct Case {
        const char* what;
        std::function<void(Plant&)> run;
        bool refusedRun;     // the run writes nothing
        const char* named;   // "Last Data" refused naming this part; nullptr: it sends
    };
    const std::vector<Case> cases = {
        {"Export > NeuronC", [](Plant& p) { EXPECT_TRUE(ExportNeuronC(p.dir + "plant.nc")) << AllMessages(); }, false,
         "init.bin is no longer the part the last whole set made"},
        {"Export > NeuronC refused",
         [](Plant& p) {
             p.NamedTwice();
             EXPECT_FALSE(ExportNeuronC(p.dir + "plant.nc"));
         },
         true, nullptr},
        {"the batch build, exit 0",
         [](Plant& p) {
             EXPECT_EQ(GenerateBatchFiles(p.dir + "plant.mvl"), 0) << AllMessages();
             gCmdLine.clear();
         },
         false, "init.bin is no longer"},
        {"the batch build, exit 1",
         [](Plant& p) {
             p.NamedTwice();
             EXPECT_EQ(GenerateBatchFiles(p.dir + "plant.mvl"), 1);
             gCmdLine.clear();
         },
         true, nullptr},
        {"File-Transfer refused by the limit",
         [](Plant& p) {
             p.BeyondTheLimit();
             EXPECT_FALSE(ExportFileTransfer(p.dir + "plant.ft"));
             EXPECT_NE(AllMessages().find("need more than 61439 bytes"), std::string::npos) << AllMessages();
         },
         true, nullptr},
        {"\"All Data\" refused by the limit",
         [this](Plant& p) {
             p.BeyondTheLimit();
             const Sent all = Send(DownloadKind::All, Modem());
             EXPECT_EQ(all.result.messages, std::vector<std::string>{kLimit});
             EXPECT_EQ(all.opens, 0);
             EXPECT_EQ(all.written, 0u);
         },
         true, nullptr},
        {"bitmap.bin deleted", [](Plant& p) { fs::remove(p.dir + "bitmap.bin"); }, false, "bitmap.bin is missing"},
        {"Page.bin edited by hand",
         [](Plant& p) {
             std::string page = ReadFileBytes(p.dir + "Page.bin");
             page[10] ^= 0x20;
             WriteFileBytes(p.dir + "Page.bin", page);
         },
         false, "Page.bin is no longer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Plant p;
        p.Good();
        const Sent all = Send(DownloadKind::All, Modem());
        ASSERT_TRUE(all.result.Done()) << AllMessages();
        TestUi().messages.clear();
        const auto before = Generated(p.dir);
        c.run(p);
        if (c.refusedRun) {
            EXPECT_EQ(Generated(p.dir), before);
        }
        TestUi().messages.clear();
        if (c.named) {
            ExpectRefused(c.named);
        } else {
            ExpectSent(all.flash);
        }
    }
}

// The File-Transfer export makes a whole set too: "Last Data" then sends the
// parts its image holds.
TEST_P(LastData, SendsTheSetOfTheFileTransferExport) {
    Plant p;
    p.Good();
    ASSERT_TRUE(Send(DownloadKind::All, Modem()).result.Done()) << AllMessages();
    // Another set: page 1 changed.
    std::string project = p.mvl;
    project.replace(project.find("\"Hi\""), 4, "\"Ho\"");
    p.Open(project, p.lst);
    ASSERT_TRUE(ExportFileTransfer(p.dir + "plant.ft")) << AllMessages();
    const std::string image = ReadFileBytes(p.dir + "plant.ft");
    const std::string page = ReadFileBytes(p.dir + "Page.bin"), init = ReadFileBytes(p.dir + "init.bin");
    const size_t bitmap = std::min<size_t>(ReadFileBytes(p.dir + "bitmap.bin").size(), 0x1000);
    const Sent last = Send(DownloadKind::Last, Modem());
    ASSERT_TRUE(last.result.Done());
    // The pages up to the initial data, the initial data, the bitmaps (their fill cut at 0xFFFF).
    const size_t initAt = 0xEFFF - init.size();
    EXPECT_TRUE(last.flash.compare(0, std::min(page.size(), initAt), image, 0, std::min(page.size(), initAt)) == 0);
    EXPECT_TRUE(last.flash.compare(initAt, init.size(), image, initAt, init.size()) == 0);
    EXPECT_TRUE(last.flash.compare(0xF000, bitmap, image, 0xF000, bitmap) == 0);
}

// "Page Data" after "All Data" makes and records a whole set of its own:
// "Last Data" sends its three parts; after a restart it still does, and is
// refused after an Export > NeuronC.
TEST_P(LastData, SendsThePartsOfPageDataAndKeepsThemOverARestart) {
    Plant p;
    p.Good();
    const Sent all = Send(DownloadKind::All, Modem());
    ASSERT_TRUE(all.result.Done()) << AllMessages();
    const std::string allPage = ReadFileBytes(p.dir + "Page.bin");
    std::string project = p.mvl;
    project.replace(project.find("\"Hi\""), 4, "\"Ho\"");
    p.Open(project, p.lst);
    ASSERT_TRUE(Send(DownloadKind::Page, Modem()).result.Done()) << AllMessages();
    ASSERT_NE(ReadFileBytes(p.dir + "Page.bin"), allPage);
    // What "All Data" would send of the three parts "Page Data" made.
    std::string expected = SimulatedDisplay{}.flash;
    for (const auto& [name, at] : {std::pair{"Page.bin", size_t{0}}, std::pair{"init.bin", size_t{1}},
                                   std::pair{"bitmap.bin", size_t{0xF000}}}) {
        const std::string bytes = ReadFileBytes(p.dir + name);
        expected.replace(at == 1 ? 0xEFFF - bytes.size() : at, bytes.size(), bytes);
    }
    const Sent last = Send(DownloadKind::Last, Modem());
    ASSERT_TRUE(last.result.Done());
    for (size_t a = 0; a < expected.size(); ++a)
        if (last.flash[a] != expected[a] && last.flash[a] != ' ') {
            ADD_FAILURE() << "the memory differs at address " << a;
            break;
        }
    const std::string sent = last.flash;

    // A restart: every program-wide value back to its start, the project opened again.
    ResetProgramState();
    SetDeviceView(&view);
    gBaud = "9600";
    TestClock().passesPerTick = 20;
    ASSERT_TRUE(plant::ReadProject(p.dir)) << AllMessages();
    ExpectSent(sent);
    ASSERT_TRUE(ExportNeuronC(p.dir + "plant.nc")) << AllMessages();
    ExpectRefused("init.bin is no longer");
}

// A project beyond the 61439 bytes is refused on every generating kind with the
// one message, before the port is opened or a number dialled; its files stay as
// they were. Mended, each kind sends exactly its parts.
TEST_P(LastData, AProjectBeyondTheLimitIsRefusedOnEveryGeneratingKind) {
    const DownloadKind kinds[] = {DownloadKind::All, DownloadKind::Page, DownloadKind::Init, DownloadKind::Bitmap};
    Plant p;
    p.Good();
    ASSERT_TRUE(Send(DownloadKind::All, Modem()).result.Done()) << AllMessages();
    p.BeyondTheLimit();
    const auto before = Generated(p.dir);
    for (DownloadKind kind : kinds) {
        SCOPED_TRACE(static_cast<int>(kind));
        TestUi().messages.clear();
        const Sent s = Send(kind, Modem());
        EXPECT_EQ(s.result.outcome, DeviceOutcome::Refused);
        EXPECT_EQ(s.result.messages, std::vector<std::string>{kLimit});
        EXPECT_EQ(AllMessages(), "");
        EXPECT_EQ(s.opens, 0);
        EXPECT_EQ(s.written, 0u);
        EXPECT_EQ(s.logged, 0u);
        EXPECT_EQ(s.flash, SimulatedDisplay{}.flash);
        EXPECT_EQ(Generated(p.dir), before);
    }
    p.Good();
    for (DownloadKind kind : kinds) {
        SCOPED_TRACE(static_cast<int>(kind));
        const Sent s = Send(kind, Modem());
        ASSERT_TRUE(s.result.Done()) << AllMessages();
        std::string expected = SimulatedDisplay{}.flash;
        const std::string page = ReadFileBytes(p.dir + "Page.bin"), init = ReadFileBytes(p.dir + "init.bin"),
                          bitmap = ReadFileBytes(p.dir + "bitmap.bin");
        if (kind == DownloadKind::All || kind == DownloadKind::Page) expected.replace(0, page.size(), page);
        if (kind == DownloadKind::All || kind == DownloadKind::Init) expected.replace(0xEFFF - init.size(), init.size(), init);
        if (kind == DownloadKind::All || kind == DownloadKind::Bitmap) expected.replace(0xF000, bitmap.size(), bitmap);
        for (size_t a = 0; a < expected.size(); ++a)
            if (s.flash[a] != expected[a] && !(s.flash[a] == ' ' && expected[a] == SimulatedDisplay{}.flash[a])) {
                ADD_FAILURE() << "the memory differs at address " << a;
                break;
            }
    }
}

INSTANTIATE_TEST_SUITE_P(Line, LastData, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Modem" : "Direct"; });
