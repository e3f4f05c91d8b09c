// The Neuron C export as a whole: both files of fixture projects, the header,
// the preparation hooks, the file names and the error notice.
#include <gtest/gtest.h>

#include <filesystem>

#include "model/Document.h"
#include "generator/GenerationRun.h"
#include "data/ErrorLog.h"
#include "store/ProjectState.h"
#include "NeuronCTestSupport.h"

using namespace tabletest;
using namespace nctest;

namespace {

// One input array and two outputs with polling, arrays and initial values, two
// enumerations, and variables bound to the input and feeding an output.
void InputOutputProject() {
    gProject.ProgramID = "Plant01xyz";
    gProject.FileXfer = true;
    gProject.PollNV = true;
    gProject.MaxArrayBuffers = 4;
    gJump2Page0 = false;   // gRow0Invers keeps its start-up value (set)
    Row(0, 105, "SNVT_temp_p", 5, 0, 2, "signed long");
    Row(1, 95, "SNVT_switch", 0, 0, 2, "");
    Row(2, 95, "SNVT_switch.value", 0, 0, 2, "unsigned short");
    Row(3, 95, "SNVT_switch.state", 4, 1, 2, "signed short");
    // The output stands in slot 0 before the input, so the declaration order cannot simply be the
    // slot order.
    NV(0, "nvoTemp", "output", 105, "SNVT_temp_p").Polling = 30;
    tNV& sw = NV(1, "nviSwitch", "input", 95, "SNVT_switch", 2);
    sw.Polling = 10;
    sw.Init = "0";
    sw.BindInfo = "bind_info(unackd)";
    tNV& arr = NV(2, "nvoArr", "output", 105, "SNVT_temp_p", 3);
    arr.Init = "2";
    arr.Modifier = "sync";
    arr.Class = "eeprom";
    arr.SDString = "@0|3";
    gEnum[0].Name = "eMode";
    gEnum[0].ID = 42;
    gEnum[0].MaxLen = 6;
    gEnum[0].MaxEntries = 3;
    gEnum[2].Name = "eLevel";
    gEnum[2].ID = 43;
    // Slot 1 stays free between the two enumerations; a loop that ended at the first unused slot
    // would miss eLevel.
    gEnum[2].MaxLen = 4;
    gEnum[2].MaxEntries = 4;
    tVariable& a = Var(0, "SwA", 0, 0x2000);
    a.Array = 2;
    a.Bytes = 2;
    // k runs over the two elements of SwA, so SwA[0] takes nviSwitch[0].value and SwA[1] takes
    // nviSwitch[1].value.
    a.SNVTVariable = "nviSwitch[k].value";
    tVariable& b = Var(1, "SwB", 1, 0x2002);
    b.Bytes = 2;
    b.SNVTVariable = "nviSwitch[1].state";
    // The cast chooses the integer alternative; a float here would make a float constant and
    // change the generated scaling.
    b.Offset = int16_t{3};
    tVariable& o = Var(2, "Out1", 5, 0x2010);
    o.Bytes = 2;
    o.Backup = "nvoTemp";
    for (int i = 0; i < 3; ++i) gVar[i].Faktor = int16_t{1};
}

TEST(NeuronCExport, ProjectWithoutNetworkVariables) {
    const Output out = Export();
    EXPECT_EQ(out.nc, Golden("neuronc_empty.nc"));
    EXPECT_EQ(out.old, Golden("neuronc_empty.nc.old"));
    EXPECT_TRUE(gRun.NVElements.empty());
    // The initial data is written even when there is no network variable to declare.
    EXPECT_TRUE(ReadFileBytes(gWorkDir + "init.bin").size() > 0);
    EXPECT_EQ(TestUi().waitCursor, 0);
    EXPECT_TRUE(TestUi().messages.empty());
}

TEST(NeuronCExport, InputAndOutputWithPollingArraysAndInitialValues) {
    InputOutputProject();
    const Output out = Export();
    EXPECT_EQ(out.nc, Golden("neuronc_io.nc"));
    EXPECT_EQ(out.old, Golden("neuronc_io.nc.old"));
    EXPECT_TRUE(TestUi().messages.empty());

    // What the table export of the same run reads.
    EXPECT_EQ(gNV[1].DeclIndex, 1);
    EXPECT_EQ(gNV[0].DeclIndex, 3);
    EXPECT_EQ(gNV[2].DeclIndex, 4);
    // Each of the two nviSwitch elements gives three entries, the whole structure, value and
    // state, which makes 6. nvoTemp adds 1 and nvoArr 3.
    ASSERT_EQ(gRun.NVElements.size(), 10u);
    EXPECT_EQ(gRun.NVInputElementCount, 6);
    // PtrIndex counts the output elements from 0, while PropIndex is the declaration index to
    // propagate, starting at 3 for nvoTemp.
    const int16_t ptr[] = {0, 1, 2, 3}, prop[] = {3, 4, 5, 6};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(gRun.NVElements[6 + i].PtrIndex, ptr[i]);
        EXPECT_EQ(gRun.NVElements[6 + i].PropIndex, prop[i]);
    }
    EXPECT_EQ(gRun.ConstTab.size(), 4u);
}

TEST(NeuronCExport, TwoRunsGiveTheSameFiles) {
    InputOutputProject();
    const Output first = Export();
    // Nothing is reset between the two calls. State left over from the first run, such as
    // collected constants or elements, would show up as a difference in the second pair of files.
    const Output second = Export();
    EXPECT_EQ(first.nc, second.nc);
    EXPECT_EQ(first.old, second.old);
}

TEST(NeuronCExport, HeaderOptions) {
    struct Case {
        std::string id;
        bool fileXfer, pollNV;
        std::string head;
    } cases[] = {
        {"", false, false, "#define SCHEDULER_ENABLED\r\n"},
        {"ABCDEFGHIJ", false, true, "#pragma set_id_string \"ABCDEFGH\"\r\n#define poll_when_reset\r\n#define SCHEDULER_ENABLED\r\n"},
        {"X", true, false, "#pragma set_id_string \"X\"\r\n#define FileTransfer\r\n#define SCHEDULER_ENABLED\r\n"},
    };
    for (const Case& c : cases) {
        gProject.ProgramID = c.id;
        gProject.FileXfer = c.fileXfer;
        gProject.PollNV = c.pollNV;
        gProject.MaxArrayBuffers = 123;
        const Output out = Export();
        EXPECT_EQ(out.nc.substr(0, c.head.size()), c.head) << c.id;
        EXPECT_NE(out.nc.find("\r\n#define MaxBufferConst     123\r\n"), std::string::npos);
    }
}

TEST(NeuronCExport, InitialDataGoesToTheWorkDirectoryOrBesideTheSource) {
    const std::string work = UseFolders();
    const std::string other = TempDir() + "/";
    ASSERT_TRUE(ExportNeuronC(other + "a.nc"));
    EXPECT_NE(ReadFileBytes(work + "init.bin"), "");
    // A missing file reads as an empty string, so this shows that nothing was put beside the
    // source.
    EXPECT_EQ(ReadFileBytes(other + "init.bin"), "");

    // Without a work directory the folder of the .nc file is used.
    gWorkDir.clear();
    ASSERT_TRUE(ExportNeuronC(other + "a.nc"));
    EXPECT_NE(ReadFileBytes(other + "init.bin"), "");
}

TEST(NeuronCExport, ExistingFilesAreReplaced) {
    const std::string dir = UseFolders();
    WriteFileBytes(dir + "n.nc", std::string(100000, 'x'));
    WriteFileBytes(dir + "n.nc.old", std::string(100000, 'x'));
    ASSERT_TRUE(ExportNeuronC(dir + "n.nc"));
    // The new text must start the file, "#" for the .nc file and "const" for its twin, instead of
    // the old run of x.
    EXPECT_EQ(ReadFileBytes(dir + "n.nc").substr(0, 1), "#");
    EXPECT_EQ(ReadFileBytes(dir + "n.nc.old").substr(0, 5), "const");
}

TEST(NeuronCExport, PreparationRunsFirstAndAFailureWritesNothing) {
    const std::string dir = UseFolders();
    std::vector<std::string> calls;
    gGenerationHooks.SaveTempProject = [&] {
        calls.push_back("save");
        return true;
    };
    gGenerationHooks.ReloadTempProject = [&] {
        calls.push_back("reload");
        return true;
    };
    ASSERT_TRUE(ExportNeuronC(dir + "a.nc"));
    // The project has to be saved before it is reloaded, since the reload works on what was saved.
    EXPECT_EQ(calls, (std::vector<std::string>{"save", "reload"}));

    struct Case {
        bool saveOk;
        // In the first case saving fails and the reload must not be called; in the second the
        // reload raises an error, which the export has to turn into a false result instead of
        // letting it escape.
        bool reloadThrows;
    } cases[] = {{false, false}, {true, true}};
    for (const Case& c : cases) {
        TestUi().messages.clear();
        calls.clear();
        const std::string d = UseFolders();
        gGenerationHooks.SaveTempProject = [&] { return c.saveOk; };
        gGenerationHooks.ReloadTempProject = [&]() -> bool {
            calls.push_back("reload");
            if (c.reloadThrows) RaiseError(err::FileNotFound);
            return true;
        };
        gCmdLine = "/batch/plant.mvl";   // the stop is reported in batch mode too
        EXPECT_FALSE(ExportNeuronC(d + "a.nc"));
        EXPECT_EQ(ReadFileBytes(d + "a.nc"), "");
        EXPECT_EQ(ReadFileBytes(d + "a.nc.old"), "");
        EXPECT_EQ(ReadFileBytes(d + "init.bin"), "");
        // One call if saving succeeded, none otherwise.
        EXPECT_EQ(calls.size(), c.saveOk ? 1u : 0u);
        ASSERT_FALSE(TestUi().messages.empty());
        EXPECT_EQ(TestUi().messages.back().title, "Error in ExportNeuronC");
        EXPECT_NE(TestUi().messages.back().text.find("Nothing was generated"), std::string::npos);
    }
}

TEST(NeuronCExport, ErrorNoticeOnceAndNotInBatchMode) {
    // An event log whose companion variables are missing is logged by the
    // initial-data image of the run.
    tVariable& h = Var(0, "Hist", 1, 0x2000);
    h.Array = 4;
    h.Bytes = 8;
    // Cycle 18 makes Hist an event log, which needs companion variables for its time and its
    // index; none is defined here.
    h.SavingCycle = 18;
    Export();
    ASSERT_TRUE(gErrorsLogged);
    // The notice names the log by its full path.
    const std::string notice = "Errors occured. Please see File ERROR.TXT for details.\n" + ErrorLogPath();
    // The whole list is compared, so a second notice or any other message would fail too.
    EXPECT_EQ(TestUi().Texts(), std::vector<std::string>{notice});

    TestUi().messages.clear();
    const std::string dir = UseFolders();
    // The errors are logged as before; only the closing notice is left to the caller.
    ExportNeuronC(dir + "b.nc", NeuronCRun::ImagePart);   // a caller that announces it itself
    EXPECT_TRUE(TestUi().messages.empty());

    gCmdLine = "/batch/plant.mvl";
    Export();
    // Batch mode silences the notice but not the log, so the flag still tells that something went
    // wrong.
    EXPECT_TRUE(gErrorsLogged);
    EXPECT_TRUE(TestUi().messages.empty());
}

TEST(NeuronCExport, UnwritableFileIsReportedAndTheTwinStillWritten) {
    const std::string dir = UseFolders();
    // A folder of the same name makes opening the .nc file fail, while the .nc.old path stays
    // free.
    std::filesystem::create_directory(dir + "taken.nc");   // a folder in the way
    // The result is still true: a file that cannot be written is reported by message, unlike a
    // failed preparation or too many elements, which return false.
    ASSERT_TRUE(ExportNeuronC(dir + "taken.nc"));
    ASSERT_EQ(TestUi().messages.size(), 1u);
    EXPECT_EQ(TestUi().messages[0].title, "Error in ExportNeuronC");
    EXPECT_EQ(TestUi().messages[0].icon, MsgIcon::Critical);
    EXPECT_NE(ReadFileBytes(dir + "taken.nc.old"), "");

    TestUi().messages.clear();
    gCmdLine = "/batch/plant.mvl";
    ExportNeuronC(dir + "taken.nc");
    EXPECT_TRUE(TestUi().messages.empty());
}

TEST(NeuronCExport, TooManyElementsRefuseTheExport) {
    Row(0, 7, "SNVT_big", 1, 0, 2, "unsigned long");
    // Each output brings at least its 100 values, so the 21 outputs below come to 2100 elements or
    // more.
    gSNVT[0].Array = 100;   // a member array of 100 values
    for (int s = 0; s < 21; ++s) NV(s, "nvo" + std::to_string(s), "output", 7, "SNVT_big");
    const std::string dir = UseFolders();
    EXPECT_FALSE(ExportNeuronC(dir + "big.nc"));
    // The count is checked before either file gets any content, so no half-written source is left.
    EXPECT_EQ(ReadFileBytes(dir + "big.nc"), "");
    EXPECT_EQ(ReadFileBytes(dir + "big.nc.old"), "");
    EXPECT_TRUE(gErrorsLogged);
    ASSERT_FALSE(TestUi().messages.empty());
    EXPECT_EQ(TestUi().messages[0].title, "Error in ExportNeuronC");
}

TEST(NeuronCExport, ProposedFileName) {
    struct Case {
        std::string project, proposal;
    } cases[] = {
        {"/home/u/plant.mvl", "/home/u/plant.nc"},
        {"/home/u/v1.2/plant.mvl", "/home/u/v1.2/plant.nc"},
        {"/home/u/v1.2/plant", "/home/u/v1.2/plant.nc"},
        {"noname", "noname.nc"},
        {"C:\\Proj.d\\a.b.mvl", "C:\\Proj.d\\a.b.nc"},
    };
    // Only the part from the last dot of the file name is replaced: "a.b.mvl" becomes "a.b.nc",
    // and the dot in the folder "v1.2" does not count as the start of an extension.
    for (const Case& c : cases) EXPECT_EQ(NeuronCFileName(c.project), c.proposal) << c.project;
}

TEST(NeuronCExport, MenuCommand) {
    const std::string dir = UseFolders();
    // The proposed name comes from the project file: plant.mvl gives plant.nc in the same folder.
    gProjectFile = dir + "plant.mvl";
    // A chosen name ending in ".mvl" writes ".nc"; in capitals it stays.
    TestUi().files.push_back(dir + "out.mvl");
    mnuExportNeuronC_Click();
    ASSERT_EQ(TestUi().fileDialogs.size(), 1u);
    const FileDialogSpec& dialog = TestUi().fileDialogs[0];
    EXPECT_EQ(dialog.title, "NeuronC-Export to");
    EXPECT_EQ(dialog.filter, "NeuronC-Export (*.nc)|*.nc|All files (*.*)|*.*");
    EXPECT_EQ(dialog.fileName, dir + "plant.nc");
    EXPECT_TRUE(dialog.overwritePrompt);
    // The generated text must not land in out.mvl, the extension of a project file, so both
    // outputs take their names from out.nc.
    EXPECT_NE(ReadFileBytes(dir + "out.nc"), "");
    EXPECT_NE(ReadFileBytes(dir + "out.nc.old"), "");

    TestUi().files.push_back(dir + "OUT.MVL");
    mnuExportNeuronC_Click();
    EXPECT_NE(ReadFileBytes(dir + "OUT.MVL"), "");

    // Cancelling ends the command silently.
    TestUi().files.push_back(std::nullopt);
    mnuExportNeuronC_Click();
    EXPECT_TRUE(TestUi().messages.empty());
}

}  // namespace
