// Paste and the imports of pages place what they bring as it stands; an object
// among it that names a variable, an element or a library bitmap the project
// does not hold is told once, with its page and the object.
#include <gtest/gtest.h>

#include <functional>
#include <iostream>

#include "NamingObjectsSupport.h"
#include "PagesTestSupport.h"
#include "data/Lookups.h"
#include "data/Tables.h"
#include "dialogs/BitmapEditor.h"
#include "editor/BitmapCommands.h"
#include "editor/UndoRedo.h"
#include "definitions/DefinitionUsers.h"
#include "definitions/VariableRecords.h"
#include "editor/ClipboardCommands.h"
#include "editor/ProgramState.h"
#include "editor/ProjectCommands.h"
#include "model/cBitmap.h"
#include "model/cBitmaps.h"
#include "model/cGraph.h"
#include "platform/MessageFit.h"
#include "store/BitmapLibrary.h"
#include "store/ProjectFile.h"
#include "store/SNVTList.h"
#include "store/VariableList.h"
#include "support/TestEnvironment.h"

namespace {

const std::string kPasted = "The pasted objects name what the project does not hold:";
const std::string kImported = "Objects of the imported pages name what the project does not hold:";
const std::string kClosing = "\n\nThey were placed as they are: define what is missing, or change them.";

std::shared_ptr<cGraph> Diagram(const PagePtr& page, const std::string& variable, int16_t x, int16_t y) {
    auto graph = std::make_shared<cGraph>();
    graph->Tag(ObjectKind::Diagram);
    graph->X1(x);
    graph->Y1(y);
    graph->X2(static_cast<int16_t>(x + 60));
    graph->Y2(static_cast<int16_t>(y + 40));
    graph->Variable(variable);
    page->Add(graph);
    return graph;
}

// Marks the objects as the select tool leaves them.
void Select(const std::vector<PageObjectPtr>& objects) {
    gMarked = false;
    for (const PageObjectPtr& o : objects) {
        gAktObj = o;
        gMarked = o->Mark(true, picTemp);
    }
}

// The messages of Paste since the last call, which forgets them all.
std::vector<RecordedMessage> PasteMessages(DialogUi& ui) {
    std::vector<RecordedMessage> told;
    for (const RecordedMessage& m : ui.messages)
        if (m.title == "Paste") told.push_back(m);
    ui.messages.clear();
    return told;
}

// Update of a rename on the Variables page, Yes to both questions (the assigned
// variables and the pages).
void RenameYesYes(const std::string& oldName, const std::string& newName) {
    gVar[FindVarIndex(oldName)].Name = newName;
    RenameVarInDefinitions(oldName, newName);
    int16_t n = 0;
    RenameAssignedVars(oldName, newName, n);
    RenameVarInPages(oldName, newName);
}

// A page "Main" showing RoomTemp in a value field, an element of Arr (5) in a
// diagram and the library bitmap Pump.
struct Plant {
    DialogUi& ui = InstallDialogUi();
    std::shared_ptr<cText> field;
    std::shared_ptr<cGraph> graph;
    std::shared_ptr<cBitmap> bitmap;
    Plant() {
        ResetProgramState();
        StartWithPages({"Main", "Other"});
        gBitmaps = std::make_shared<cBitmaps>();
        LibraryEntry("Pump");
        MakeVariable("RoomTemp");
        MakeVariable("Arr", 5);
        field = ValueField(gPage, "RoomTemp", 16, 24);
        graph = Diagram(gPage, "Arr[3]", 40, 40);
        bitmap = PlacedBitmap(gPage, "Pump", 120, 8);
        StoreStartSnapshot();
    }
};

}  // namespace

TEST(PlacedNames, PasteOfAnObjectNamingWhatWentSinceItWasCopiedPlacesItAndSaysSo) {
    struct Case {
        const char* what;
        bool cut;                                   // else copied, staying on the page
        std::function<PageObjectPtr(Plant&)> object;
        std::function<void()> takeAway;
        std::string line;
    };
    const std::vector<Case> cases = {
        {"a variable renamed with Yes to both questions", false, [](Plant& p) { return p.field; },
         [] { RenameYesYes("RoomTemp", "Outdoor"); },
         "the Variable RoomTemp, named by the Variable of a text field at 24,32"},
        {"a deleted variable", true, [](Plant& p) { return p.field; },
         [] { DeleteVariable(FindVarIndex("RoomTemp")); },
         "the Variable RoomTemp, named by the Variable of a text field at 24,32"},
        {"an array lowered below the element", true, [](Plant& p) { return p.graph; },
         [] { gVar[FindVarIndex("Arr")].Array = 3; },
         "the element Arr[3], past the end of Arr, named by the Variable of a diagram at 48,48"},
        {"a deleted library bitmap", true, [](Plant& p) { return p.bitmap; },
         [] { gBitmaps->Delete(gBitmaps->FindByName("Pump")->BiblioID()); },
         "the Bitmap Pump, named by a bitmap at 128,16"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Plant plant;
        const PageObjectPtr object = c.object(plant);
        Select({object});
        if (c.cut) mnuEditCut_Click();
        else mnuEditCopy_Click();
        const std::string copied = TheClipboard().GetText();
        c.takeAway();
        const long before = gPage->Count();
        const int16_t pos = gUndoRing.Pos();
        plant.ui.messages.clear();
        mnuEditPaste_Click();
        // Placed as always: one more object, a snapshot, the project changed.
        ASSERT_EQ(gPage->Count(), before + 1);
        EXPECT_EQ(gPage->Item(gPage->Count())->Copy(true), copied);
        EXPECT_NE(gUndoRing.Pos(), pos);
        EXPECT_FALSE(gSaved);
        // (The repaint reports a bitmap the library lacks on its own, as ever.)
        std::vector<RecordedMessage> told = PasteMessages(plant.ui);
        ASSERT_EQ(told.size(), 1u);
        EXPECT_EQ(told[0].icon, MsgIcon::Exclamation);
        EXPECT_EQ(told[0].text, kPasted + "\n\npage \"Main\" (1):\n" + c.line + kClosing);
        // The same clipboard onto another page: told again, of that page.
        gPage = PageNamed("Other");
        gPageNr = 2;
        mnuEditPaste_Click();
        told = PasteMessages(plant.ui);
        ASSERT_EQ(told.size(), 1u);
        EXPECT_NE(told[0].text.find("page \"Other\" (2):\n" + c.line), std::string::npos);
    }
}

// The bitmap window's Ok places a bitmap (Bitmap > Paste), or gives a placed one
// another variable (Properties), as typed; a variable the project does not hold
// is named once with the bitmap's page and place. An Ok that leaves the variable
// as it was says nothing, and Undo and Redo add no message.
TEST(PlacedNames, TheBitmapWindowNamesATypedVariableTheProjectDoesNotHold) {
    struct Case {
        const char* what;
        bool paste;           // else Properties of the placed bitmap
        std::string before;   // the placed bitmap's variable before
        std::string typed;
        std::string line;     // "" when nothing is told
    };
    const std::string ghost = "the Variable Ghost, named by the Variable of a bitmap at ";
    const std::vector<Case> cases = {
        {"Paste with a held variable", true, "", "RoomTemp", ""},
        {"Paste without a variable", true, "", "", ""},
        {"Paste with a variable nothing bears", true, "", "Ghost", ghost + "40,48"},
        {"Properties to a held variable", false, "Ghost", "RoomTemp", ""},
        {"Properties to a variable nothing bears", false, "RoomTemp", "Ghost", ghost + "120,8"},
        {"Properties to an element past the array", false, "", "Arr[7]",
         "the element Arr[7], past the end of Arr, named by the Variable of a bitmap at 120,8"},
        {"Properties leaving a variable nothing bears", false, "Ghost", "Ghost", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Plant plant;
        plant.bitmap->Variable(c.before);
        plant.ui.onModal = [&c](const std::string& window) {
            if (window != "frmBitmap") return 0;
            BitmapEditor e;
            e.Form_Load();
            if (gBitmapMode == 2) e.txtXY = {"40", "48"};
            e.cboVariable = c.typed;
            e.cmdOK_Click();
            return 1;
        };
        const long before = gPage->Count();
        plant.ui.messages.clear();
        if (c.paste) {
            mnuBitmapEinfuegen_Click();
        } else {
            Select({plant.bitmap});
            mnuEditProperties_Click();
        }
        ASSERT_EQ(gPage->Count(), before + (c.paste ? 1 : 0));
        const auto placed = std::dynamic_pointer_cast<cBitmap>(c.paste ? gPage->Item(gPage->Count()) : plant.bitmap);
        ASSERT_TRUE(placed);
        EXPECT_EQ(placed->Variable(), c.typed);
        if (c.line.empty()) {
            EXPECT_EQ(plant.ui.Texts(), std::vector<std::string>{});
        } else {
            ASSERT_EQ(plant.ui.messages.size(), 1u) << ::testing::PrintToString(plant.ui.Texts());
            EXPECT_EQ(plant.ui.messages[0].title, "Bitmap");
            EXPECT_EQ(plant.ui.messages[0].icon, MsgIcon::Exclamation);
            EXPECT_EQ(plant.ui.messages[0].text,
                      "The bitmap names what the project does not hold:\n\npage \"Main\" (1):\n" + c.line +
                          "\n\nIt was placed as it is: define what is missing, or change it.");
        }
        plant.ui.messages.clear();
        UndoStep();
        RedoStep();
        EXPECT_EQ(plant.ui.Texts(), std::vector<std::string>{});
    }
}

TEST(PlacedNames, PasteFromAnotherProjectNamesEachMissingNameOnceWithItsFirstObject) {
    Plant plant;
    ValueField(gPage, "Ghost", 0, 100);   // on the page already: not the paste's
    // As the other project's editor copies them.
    std::string text;
    auto other = std::make_shared<cPages>();
    const PagePtr page = other->Add(1, "Elsewhere", 0, 0, 239, 127, 0);
    ValueField(page, "Foreign", 0, 0);
    ValueField(page, "RoomTemp", 0, 8);
    PlacedBitmap(page, "Heater", 64, 0);
    ValueField(page, "Foreign.value", 0, 16);
    Diagram(page, "RoomTemp[4]", 100, 40);
    PlacedBitmap(page, "Pump", 64, 40);
    ValueField(page, "Ghost", 0, 24);
    for (const PageObjectPtr& o : *page) text += o->Copy(false);
    TheClipboard().SetText(text);
    const long before = gPage->Count();
    plant.ui.messages.clear();
    mnuEditPaste_Click();
    EXPECT_EQ(gPage->Count(), before + 7);
    const std::vector<RecordedMessage> told = PasteMessages(plant.ui);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].text,
              kPasted + "\n\npage \"Main\" (1):\n"
                        "the Variable Foreign, named by the Variable of a text field at 8,8 and 1 more object\n"
                        "the Bitmap Heater, named by a bitmap at 72,8\n"
                        "the element RoomTemp[4], past the end of RoomTemp, named by the Variable of a diagram at "
                        "108,48\n"
                        "the Variable Ghost, named by the Variable of a text field at 8,32" +
                  kClosing);

    // Objects naming only what the project holds paste without a word.
    plant.ui.messages.clear();
    Select({plant.field, plant.graph, plant.bitmap});
    mnuEditCopy_Click();
    mnuEditPaste_Click();
    EXPECT_EQ(gPage->Count(), before + 10);
    EXPECT_TRUE(plant.ui.messages.empty());
}

TEST(PlacedNames, AMessageOfManyNamesKeepsItsPageAndItsLastLineWhenCutToTheScreen) {
    Plant plant;
    auto other = std::make_shared<cPages>();
    const PagePtr page = other->Add(1, "Elsewhere", 0, 0, 239, 127, 0);
    for (int i = 0; i < 300; ++i) ValueField(page, "Gone" + std::to_string(i), 0, static_cast<int16_t>(8 * (i % 15)));
    std::string text;
    for (const PageObjectPtr& o : *page) text += o->Copy(false);
    TheClipboard().SetText(text);
    plant.ui.messages.clear();
    mnuEditPaste_Click();
    ASSERT_EQ(plant.ui.messages.size(), 1u);
    const std::string& told = plant.ui.messages[0].text;
    EXPECT_EQ(MessageLines(told).size(), 1u + 1u + 1u + 300u + 1u + 1u);
    const std::string shown = FitMessageText(told, 30, [](const std::string&) { return 1; });
    const std::vector<std::string> lines = MessageLines(shown);
    ASSERT_LE(lines.size(), 30u);
    EXPECT_EQ(lines.front(), kPasted);
    EXPECT_EQ(lines[2], "page \"Main\" (1):");
    EXPECT_EQ(lines[3], "the Variable Gone0, named by the Variable of a text field at 8,8");
    EXPECT_EQ(lines.back(), kClosing.substr(2));
    EXPECT_NE(shown.find("more"), std::string::npos);
}

TEST(PlacedNames, ImportMorvelanFileTellsWhatItsPagesNameThatTheProjectLacks) {
    const std::string dir = TempDir();
    const std::string file = dir + "/other.mvl";
    {
        // The other project: its pages name Boiler, Flow[2] and the bitmap Burner.
        Plant plant;
        gPage->Clear();
        ValueField(gPage, "Boiler", 8, 8);
        ValueField(gPage, "RoomTemp", 8, 16);
        ValueField(PageNamed("Other"), "Flow[2]", 16, 8);
        PlacedBitmap(PageNamed("Other"), "Burner", 64, 64);
        ValueField(PageNamed("Other"), "Boiler", 16, 16);
        ASSERT_TRUE(SaveProjectFile(file));
    }
    Plant plant;
    MakeVariable("Flow", 2);   // Flow[2] lies past its end
    gSaved = true;
    plant.ui.messages.clear();
    plant.ui.files = {file};
    ASSERT_TRUE(ImportMorvelan());
    // The pages are the file's, as always.
    ASSERT_EQ(gPages->Count(), 2);
    EXPECT_EQ(PageNamed("Main")->Count(), 2);
    EXPECT_EQ(PageNamed("Other")->Count(), 3);
    ASSERT_EQ(plant.ui.messages.size(), 1u);
    EXPECT_EQ(plant.ui.messages[0].title, "Import Morvelan");
    EXPECT_EQ(plant.ui.messages[0].text,
              kImported +
                  "\n\npage \"Main\" (1):\n"
                  "the Variable Boiler, named by the Variable of a text field at 8,8\n\n"
                  "page \"Other\" (2):\n"
                  "the element Flow[2], past the end of Flow, named by the Variable of a text field at 16,8\n"
                  "the Variable Boiler, named by the Variable of a text field at 16,16\n"
                  "the Bitmap Burner, named by a bitmap at 64,64" +
                  kClosing);

    // Once the project holds them, the same file imports without a word.
    MakeVariable("Boiler");
    gVar[FindVarIndex("Flow")].Array = 3;
    LibraryEntry("Burner");
    gSaved = true;
    plant.ui.messages.clear();
    plant.ui.files = {file};
    ASSERT_TRUE(ImportMorvelan());
    EXPECT_TRUE(plant.ui.messages.empty());
}

TEST(PlacedNames, ImportProjectTellsOnlyOfThePagesItBrings) {
    const std::string dir = TempDir();
    {
        // A project whose own list lacks Lost, which its page names.
        Plant plant;
        MakeVariable("Lost");
        gPage->Clear();
        ValueField(gPage, "Lost", 8, 8);
        ValueField(gPage, "RoomTemp", 8, 16);
        ASSERT_TRUE(SaveProjectFile(dir + "/other.mvl"));
        DeleteVariable(FindVarIndex("Lost"));
        ASSERT_TRUE(WriteVarList(dir + "/other.lst"));
        ASSERT_TRUE(SaveBitmapBibliothek(dir + "/other.bib"));
    }
    Plant plant;
    ValueField(gPage, "Ghost", 0, 100);   // the project's own page names what it lacks
    gSaved = true;
    plant.ui.messages.clear();
    plant.ui.files = {dir + "/other.mvl"};
    ImportProject();
    ASSERT_TRUE(PageNamed("Main_I"));
    EXPECT_EQ(PageNamed("Main_I")->Count(), 2);
    std::vector<RecordedMessage> told;
    for (const RecordedMessage& m : plant.ui.messages)
        if (m.title == "Project import") told.push_back(m);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].text, kImported + "\n\npage \"Main_I\" (3):\n"
                                        "the Variable Lost, named by the Variable of a text field at 8,8" +
                                kClosing);
}

TEST(PlacedNames, TheStoredProjectsPasteAndImportIntoThemselvesWithoutAWord) {
    const std::string fixtures = std::string(MORVELAN_FIXTURES);
    const std::pair<std::string, std::string> forms[] = {
        {std::string(MORVELAN_EXAMPLES) + "/boiler", "boiler.mvl"},
        {fixtures + "/generator/plant", "plant.mvl"},
    };
    int form = 0;
    for (const auto& [folder, project] : forms) {
        SCOPED_TRACE(project);
        ResetProgramState();
        DialogUi& ui = InstallDialogUi();
        const std::string dir = CopyStoredForm(folder, ++form);
        ASSERT_TRUE(OpenProjectFile(dir + project));
        ui.messages.clear();
        // Every page's objects copied and pasted onto the page itself.
        long objects = 0;
        for (const PagePtr& page : *gPages) {
            gPage = page;
            gPageNr = page->PageNum();
            const std::vector<PageObjectPtr> all(page->begin(), page->end());
            objects += static_cast<long>(all.size());
            Select(all);
            mnuEditCopy_Click();
            for (const PageObjectPtr& o : all) o->Mark(false, picTemp);
            gMarked = false;
            if (!all.empty()) mnuEditPaste_Click();
            EXPECT_EQ(page->Count(), static_cast<long>(2 * all.size())) << page->Name();
        }
        // The project imported into itself.
        const long pages = gPages->Count();
        ui.answers = {MsgResult::No};
        ui.files = {dir + project};
        EXPECT_TRUE(ImportMorvelan());
        EXPECT_EQ(gPages->Count(), pages);
        std::cout << "[ stored   ] " << project << ": " << pages << " pages, " << objects
                  << " objects pasted and imported\n";
        for (const RecordedMessage& m : ui.messages)
            if (m.icon != MsgIcon::Question) ADD_FAILURE() << m.title << ": " << m.text;
    }
}
