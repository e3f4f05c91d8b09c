// The batch build's generation on a project read from its folder: the files it
// writes, and the exit status with the messages of the steps that went wrong.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "editor/ProjectStartup.h"
#include "editor/UndoRing.h"
#include "generator/BatchGeneration.h"
#include "generator/NeuronCExport.h"
#include "model/Document.h"
#include "platform/Platform.h"
#include "model/cLines.h"
#include "store/ReaderMessages.h"
#include "data/Tables.h"
#include "store/VariableList.h"
#include "PlantProjectSupport.h"

namespace fs = std::filesystem;

namespace {

const std::string kNotice = "Errors occured. Please see File ERROR.TXT for details.";

// The project in its folder, read in a batch build.
std::string BatchProject() {
    const std::string dir = plant::CopyProject();
    gCmdLine = dir + "plant.mvl";
    EXPECT_TRUE(plant::ReadProject(dir));
    return dir;
}

TEST(BatchGeneration, WritesTheHeaderAndBothNeuronCFiles) {
    const std::string dir = BatchProject();
    const auto before = plant::FileNames(dir);
    EXPECT_EQ(GenerateBatchFiles(dir + "plant.mvl"), 0);
    EXPECT_TRUE(TestUi().messages.empty());

    std::set<std::string> added;
    for (const std::string& name : plant::FileNames(dir))
        if (!before.count(name)) added.insert(name);
    EXPECT_EQ(added, (std::set<std::string>{"iVars.h", "plant.nc", "plant.nc.old", "init.bin", "plant.mv$",
                                            "plant.ls$", "plant.bi$"}));
    const std::string header = ReadFileBytes(dir + "iVars.h");
    EXPECT_EQ(header.substr(0, 8), "#define ");
    EXPECT_EQ(std::count(header.begin(), header.end(), '\n'), 3 * 49);   // the built-in internal variables
    const std::string nc = ReadFileBytes(dir + "plant.nc");
    EXPECT_EQ(nc.substr(0, 34), "#pragma set_id_string \"PLANT-01\"\r\n");
    EXPECT_NE(nc.find("SNVT_temp_p  nvoTemp ;"), std::string::npos);
    EXPECT_NE(ReadFileBytes(dir + "plant.nc.old"), "");
}

TEST(BatchGeneration, NeuronCFileBesideAProjectInAFolderWithADot) {
    const std::string dir = plant::CopyProject();
    const std::string folder = dir + "v1.2/";
    fs::create_directory(folder);
    for (const char* name : {"plant.mvl", "plant.lst", "plant.bib", "SNVT.lst"}) fs::rename(dir + name, folder + name);
    gCmdLine = folder + "plant.mvl";
    ASSERT_TRUE(OpenProjectFile(folder + "plant.mvl"));
    EXPECT_EQ(GenerateBatchFiles(folder + "plant.mvl"), 0);
    EXPECT_NE(ReadFileBytes(folder + "plant.nc"), "");
    EXPECT_NE(ReadFileBytes(folder + "iVars.h"), "");
}

TEST(BatchGeneration, AnyStepThatWentWrongFailsTheBuildWithItsMessage) {
    struct Case {
        std::string what;
        std::function<void(const std::string& dir)> spoil;   // after the project was read
        std::string message;
    };
    const Case cases[] = {
        {"header not writable", [](const std::string& dir) { fs::create_directory(dir + "iVars.h"); },
         "Error in Export-Define"},
        {"Neuron C file not writable", [](const std::string& dir) { fs::create_directory(dir + "plant.nc"); },
         "Error in ExportNeuronC"},
        {"variable list missing", [](const std::string& dir) {
             fs::remove(dir + "plant.lst");
             ReadVarList(dir + "plant.lst", false);
         }, "File not found"},
        {"generation error logged", [](const std::string&) {
             // An event log without its companion variables.
             for (tVariable& v : gVar)
                 if (v.Name == "Level") {
                     v.Array = 4;
                     v.Bytes = 8;
                     v.SavingCycle = 18;
                 }
         }, kNotice},
        {"temporary save fails", [](const std::string& dir) { fs::create_directory(dir + "plant.mv$"); },
         "Nothing was generated"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string dir = BatchProject();
        c.spoil(dir);
        TestUi().messages.clear();
        EXPECT_EQ(GenerateBatchFiles(dir + "plant.mvl"), 1);
        bool found = false;
        for (const RecordedMessage& m : TestUi().messages)
            found = found || m.title == c.message || m.text.find(c.message) != std::string::npos;
        EXPECT_TRUE(found) << (TestUi().messages.empty() ? "no message" : TestUi().messages[0].text);
        EXPECT_TRUE(TakeHeldBatchMessages().empty());
    }
}

TEST(BatchGeneration, AFailedTemporarySaveGeneratesNothing) {
    const std::string dir = BatchProject();
    fs::create_directory(dir + "plant.mv$");
    EXPECT_EQ(GenerateBatchFiles(dir + "plant.mvl"), 1);
    EXPECT_FALSE(fs::exists(dir + "plant.nc"));
    EXPECT_FALSE(fs::exists(dir + "plant.nc.old"));
    EXPECT_FALSE(fs::exists(dir + "init.bin"));
}

// The temporary copy saved, then spoilt before it is read back: nothing is
// generated and the build fails with the message. The batch build lets go of its
// pages before reading the copy (they would otherwise be in memory twice); the
// editor keeps them until the copy has been read, so a failure leaves them as
// they were.
TEST(BatchGeneration, ACopyThatCannotBeReadBackGeneratesNothing) {
    struct Case {
        std::string what;
        std::function<void(const std::string& copy)> spoil;
    };
    const Case cases[] = {
        {"copy gone", [](const std::string& copy) { fs::remove(copy); }},
        {"copy emptied", [](const std::string& copy) { WriteFileBytes(copy, ""); }},
        {"copy without pages", [](const std::string& copy) { WriteFileBytes(copy, "\"Version 1.9.135 1.4\"\r\n"); }},
        {"copy in place of a folder", [](const std::string& copy) {
             fs::remove(copy);
             fs::create_directory(copy);
         }},
    };
    for (const Case& c : cases)
        for (const bool batch : {true, false}) {
            SCOPED_TRACE(c.what + (batch ? ", batch build" : ", editor"));
            const std::string dir = BatchProject();
            if (!batch) gCmdLine.clear();
            const std::weak_ptr<cLines> page = gPage;
            ASSERT_FALSE(page.expired());
            gGenerationHooks.SaveTempProject = [&] {
                const bool saved = ProjectGenerationHooks().SaveTempProject();
                c.spoil(dir + "plant.mv$");
                return saved;
            };
            TestUi().messages.clear();
            if (batch)
                EXPECT_EQ(GenerateBatchFiles(dir + "plant.mvl"), 1);
            else
                EXPECT_FALSE(ExportNeuronC(dir + "plant.nc", NeuronCRun::Export));
            ResetGenerationHooks();
            bool found = false;
            for (const RecordedMessage& m : TestUi().messages)
                found = found || m.text.find("could not be read back. Nothing was generated.") != std::string::npos;
            EXPECT_TRUE(found) << (TestUi().messages.empty() ? "no message" : TestUi().messages[0].text);
            EXPECT_FALSE(fs::exists(dir + "plant.nc"));
            EXPECT_FALSE(fs::exists(dir + "init.bin"));
            EXPECT_EQ(page.expired(), batch);
            if (!batch) {
                EXPECT_EQ(gPage, page.lock());
            }
            TakeHeldBatchMessages();
        }
}

// The batch build has no Undo: its start, the project it reads and the temporary
// copy it reads back leave the undo ring empty. The editor's start and Open still
// record the page shown.
TEST(BatchGeneration, TheBatchBuildTakesNoUndoSnapshot) {
    const auto recorded = [] {
        return std::count_if(gUndoRing.Entries().begin(), gUndoRing.Entries().end(),
                             [](const std::string& e) { return !e.empty(); });
    };
    const std::string dir = plant::CopyProject();
    // The start reads its default library from the program folder.
    fs::copy_file(std::string(MORVELAN_RESOURCES) + "/Init.bib", TheProgram().folder + "/Init.bib");
    EXPECT_EQ(RunBatch(dir + "plant.mvl"), 0) << (TestUi().messages.empty() ? "" : TestUi().messages[0].text);
    EXPECT_TRUE(fs::exists(dir + "plant.nc"));
    EXPECT_EQ(recorded(), 0);

    gCmdLine.clear();
    LoadProgramState("");
    EXPECT_EQ(recorded(), 1);
    gUndoRing.Clear();
    ASSERT_TRUE(plant::ReadProject(dir));
    EXPECT_EQ(recorded(), 1);
}

}  // namespace
