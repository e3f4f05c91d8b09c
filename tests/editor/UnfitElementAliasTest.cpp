// Element aliases that name no element of an array, read from a list: Open and
// both imports name each once, every generation run refuses them before a file
// is written, and a save keeps them as they were read.
#include <gtest/gtest.h>

#include <set>

#include "data/Tables.h"
#include "device/Download.h"
#include "editor/ProjectCommands.h"
#include "generator/FileTransferExport.h"
#include "generator/NeuronCExport.h"
#include "store/ElementAliases.h"
#include "store/SNVTList.h"
#include "store/TypeTables.h"
#include "store/VariableList.h"
#include "support/TestEnvironment.h"
#include "PlantProjectSupport.h"
#include "UnfitAliasCases.h"

namespace {

using unfitalias::kMending;

std::string AllMessages() {
    std::string text;
    for (const RecordedMessage& m : TestUi().messages) text += "[" + m.title + "] " + m.text + "\n";
    return text;
}

// Reads the folder's own SNVT list before the project and fills the type tables after it; the
// result is that of OpenProjectFile alone.
bool Open(const std::string& dir) {
    gSNVTFile = dir + "SNVT.lst";
    ReadSNVTList();
    const bool opened = OpenProjectFile(dir + "boiler.mvl");
    FillTypeTables(false);
    return opened;
}

// The whole text expected when a list with one unfit alias is read; `list` is the full path and
// `line` has the form UnfitElementAliasLines returns.
std::string Notice(const std::string& list, const std::string& line) {
    return "The definitions read with the variable list " + list +
           " hold element aliases that name no element of an array, and no build takes them:\r\n" + line +
           "\r\n\r\n" + kMending;
}

// The messages that say `text`.
size_t Saying(const std::string& text) {
    // Each comparison adds 0 or 1, and only an identical text counts, not one that merely contains
    // it.
    size_t n = 0;
    for (const RecordedMessage& m : TestUi().messages) n += m.text == text;
    return n;
}

// Shape and address in one string, so that a single comparison shows whether a save changed the
// alias. The name must stand in the variable table, as its index is used directly.
std::string Record(const std::string& name) {
    const tVariable& v = gVar[static_cast<size_t>(FindVarIndex(name))];
    return v.Name + " " + std::to_string(v.Typ) + " " + std::to_string(v.Array) + " " + std::to_string(v.Bytes) +
           " " + std::to_string(v.Adresse);
}

}  // namespace

// The control for the table below: the same example without added records must open silently and
// export.
TEST(UnfitElementAlias, TheExampleItselfIsNeitherNamedNorRefused) {
    const std::string dir = unfitalias::Project(nullptr);
    TestUi().messages.clear();
    ASSERT_TRUE(Open(dir));
    EXPECT_EQ(AllMessages(), "");
    EXPECT_EQ(UnfitElementAliasLines(), std::vector<std::string>{});
    EXPECT_TRUE(ExportNeuronC(dir + "boiler.nc")) << AllMessages();
}

TEST(UnfitElementAlias, OpenNamesItOnceAndEveryGenerationIsRefusedBeforeAFileIsWritten) {
    QuietDeviceView view;
    SetDeviceView(&view);
    for (const unfitalias::Case& c : unfitalias::Cases()) {
        SCOPED_TRACE(c.what);
        const std::string dir = unfitalias::Project(&c);
        const std::string line = unfitalias::Line(c, dir);
        TestUi().messages.clear();
        ASSERT_TRUE(Open(dir));
        ASSERT_EQ(TestUi().messages.size(), 1u) << AllMessages();
        EXPECT_EQ(TestUi().messages[0].text, Notice(dir + "boiler.lst", line));
        const std::string alias = line.substr(0, line.find(" ("));
        const std::string read = Record(alias);

        // Taken after Open, so that a file left by any of the refused runs below would show as a
        // difference.
        const std::set<std::string> files = plant::FileNames(dir);
        const std::string refusal =
            "Nothing was generated: these element aliases name no element of an array:\r\n" + line + "\r\n\r\n" + kMending;
        TestUi().messages.clear();
        EXPECT_FALSE(ExportNeuronC(dir + "boiler.nc"));
        std::string init;
        EXPECT_FALSE(ExportNeuronC(dir + "neuron.exp", NeuronCRun::ImagePart, &init));
        EXPECT_FALSE(ExportFileTransfer(dir + "boiler.bin"));
        std::string work = dir;
        EXPECT_FALSE(GenerateDownloadParts(work));
        // The menu commands refuse before they ask for a file.
        TestUi().files = {dir + "boiler.nc"};
        mnuExportNeuronC_Click();
        mnuExportFileTrans_Click();
        // A file question would have used up the queued name; one still waiting shows that neither
        // command asked.
        EXPECT_EQ(TestUi().files.size(), 1u);
        TestUi().files.clear();
        // One refusal each from the two Neuron C runs, the file transfer export, the download's
        // generation and the two menu commands.
        ASSERT_EQ(TestUi().messages.size(), 6u) << AllMessages();
        for (const RecordedMessage& m : TestUi().messages) EXPECT_EQ(m.text, refusal);
        EXPECT_EQ(plant::FileNames(dir), files);

        // Saving stays possible and keeps the alias as it was read, its shape and address.
        TestUi().messages.clear();
        EXPECT_TRUE(ProjectSave()) << AllMessages();
        EXPECT_EQ(Record(alias), read);
        // Read again (the writer puts the aliases last: the line moves), it is named once.
        ASSERT_TRUE(Open(dir));
        ASSERT_EQ(UnfitElementAliasLines().size(), 1u);
        const std::string again = UnfitElementAliasLines()[0];
        EXPECT_EQ(again.substr(0, again.find(" (")), alias);
        // The save may change the line number, so only the alias before it and the reason from ":
        // " on are compared.
        EXPECT_EQ(again.substr(again.find(": ")), line.substr(line.find(": ")));
        // The messages were last cleared before the save, so this also shows that the save said
        // nothing. The empty brackets are the notice's empty title.
        EXPECT_EQ(AllMessages(), "[] " + Notice(dir + "boiler.lst", again) + "\n");
        EXPECT_EQ(Record(alias), read);
    }
    // The view is a local of this test, so the pointer to it is taken back before it goes out of
    // scope.
    SetDeviceView(nullptr);
}

TEST(UnfitElementAlias, BothImportsNameItOnce) {
    for (const unfitalias::Case& c : unfitalias::Cases()) {
        SCOPED_TRACE(c.what);
        const std::string spoilt = unfitalias::Project(&c);
        const std::string line = unfitalias::Line(c, spoilt);
        // The notice names the list the aliases were read from, in the spoilt folder, not that of
        // the project open at the time.
        const std::string notice = Notice(spoilt + "boiler.lst", line);

        const std::string dir = unfitalias::Project(nullptr);
        ASSERT_TRUE(Open(dir));
        TestUi().messages.clear();
        TestUi().files = {spoilt + "boiler.lst"};
        TestUi().answers = {MsgResult::Yes, MsgResult::Yes};
        EXPECT_TRUE(ImportVarList());
        EXPECT_EQ(Saying(notice), 1u) << AllMessages();
        EXPECT_EQ(UnfitElementAliasLines(), std::vector<std::string>{line});

        // A new project and cleared messages keep the list import's notice out of the count for
        // the project import.
        ASSERT_TRUE(ProjectNew());
        TestUi().messages.clear();
        TestUi().files = {spoilt + "boiler.mvl"};
        TestUi().answers = {MsgResult::Yes, MsgResult::Yes, MsgResult::Yes};
        ImportProject();
        // The file picked was boiler.mvl, yet the notice names the boiler.lst beside it, where the
        // definitions come from.
        EXPECT_EQ(Saying(notice), 1u) << AllMessages();
    }
}
