/*
 * Drives the bitmap editor window and its helper dialogs without a real user interface: a test
 * sets global state, loads an editor, calls its event handlers and compares fields, picture and
 * library. The global gBitmapMode, set before Form_Load, picks the window's role: 0 edits a placed
 * bitmap, 1 makes a new one, 2 inserts on the page, 3 edits the library, 4 imports from the
 * clipboard. Strokes change the shared picture picBitmap, and Update copies it into a gBitmaps
 * entry. Message boxes and dialogs are answered by a scripted test interface, which also records
 * the messages shown.
 */
#include <gtest/gtest.h>

#include "BitmapTestSupport.h"
#include "dialogs/BitmapSize.h"
#include "editor/BitmapCommands.h"
#include "editor/UndoRing.h"
#include "model/cLine.h"
#include "model/cLines.h"
#include "platform/ProgramError.h"
#include "store/ProjectState.h"
#include "data/Tables.h"

namespace {

// The editor works on globals that outlive a test, so the fixture replaces the ones it depends on
// before each test. gSaved starts as true so that a later false shows the tested action marked the
// project as changed.
class BitmapEditorTest : public ::testing::Test {
protected:
    void SetUp() override {
        ui = InstallBitmapTestUi();
        gBitmaps = std::make_shared<cBitmaps>();
        gSaved = true;
    }

    // The new-bitmap dialog answers with this name and size.
    void AnswerSizeDialog(const std::string& name, bool size32) {
        // Captures by value because the handler runs later, inside Form_Load or cmdNew_Click, when
        // the arguments of this call are gone. Windows other than the size dialog get 0, and so
        // does a name that BitmapSizeOK refuses, which the editor takes as a cancel.
        ui->onModal = [name, size32](const std::string& window) {
            if (window != "frmBitmapSize") return 0;
            return BitmapSizeOK(name, size32) ? 1 : 0;
        };
    }

    // Turns a bitmap pixel into view coordinates one unit inside its cell: at zoom 8, pixel 3,2 is
    // pressed at 25,17. This needs a zoom of at least 2, since at zoom 1 the added 1 would reach
    // the next pixel. The release ends the stroke, so later moves don't draw.
    static void Draw(BitmapEditor& e, int column, int row) {
        e.picEdit_MouseDown(column * e.m_Zoom + 1, row * e.m_Zoom + 1);
        e.picEdit_MouseUp();
    }

    std::shared_ptr<BitmapTestUi> ui;
};

}  // namespace

TEST_F(BitmapEditorTest, NewBitmapTakesTheSizeOfTheDialogAndJoinsTheLibraryOnUpdate) {
    for (bool size32 : {false, true}) {
        SCOPED_TRACE(size32 ? "32" : "16");
        // A fresh library for each size keeps the count of 2 and the key "00002" below true on the
        // second pass as well.
        gBitmaps = std::make_shared<cBitmaps>();
        LibraryEntry("Old", 16, {{0, 0}});
        AnswerSizeDialog("Arrow", size32);
        gBitmapMode = 1;
        BitmapEditor e;
        e.Form_Load();
        const int size = size32 ? 32 : 16;
        EXPECT_FALSE(e.unloaded);
        EXPECT_EQ(e.lblName, "New name:");
        EXPECT_TRUE(e.txtNameVisible);
        EXPECT_FALSE(e.cboNameVisible);
        EXPECT_EQ(e.txtName, "Arrow");
        EXPECT_FALSE(e.placedFieldsVisible);
        EXPECT_FALSE(e.cmdOKEnabled);
        EXPECT_TRUE(e.cmdUpdateEnabled);
        EXPECT_EQ(e.cmdDeleteCaption, "Cancel");
        EXPECT_EQ(e.fraEigenschaften, "Properties " + std::to_string(size) + "x" + std::to_string(size) + " Bitmap");
        EXPECT_EQ(picBitmap.Width(), size);
        // The window opens at zoom 8, so the view is 130 wide for a 16 pixel bitmap and 258 for a
        // 32 pixel one.
        EXPECT_EQ(e.ViewWidth(), 8 * size + 2);

        Draw(e, 3, 2);
        // The last pixel, 15,15 or 31,31, shows that both drawing and storing reach the far corner
        // of the chosen size.
        Draw(e, size - 1, size - 1);
        e.cmdUpdate_Click();

        ASSERT_EQ(gBitmaps->Count(), 2);
        // Item counts positions from 1, so the new entry behind "Old" is number 2. The directory
        // gBitmapDir checked further down counts from 0 and has the same entry in slot 1.
        BitmapPtr added = gBitmaps->Item(2L).entry;
        EXPECT_EQ(added->Name(), "Arrow");
        EXPECT_EQ(added->BiblioID(), "00002");
        EXPECT_EQ(added->XDim(), size);
        EXPECT_EQ(added->StoreWidth(), size);
        EXPECT_EQ(BlackPixels(*added),
                  (std::vector<std::string>{"3,2", std::to_string(size - 1) + "," + std::to_string(size - 1)}));
        // The window is now the library editor showing the whole library.
        EXPECT_EQ(gBitmapMode, 3);
        EXPECT_EQ(ListTexts(e), (std::vector<std::string>{"Arrow", "Old"}));
        EXPECT_EQ(SelectedName(e), "Arrow");
        EXPECT_EQ(e.lblName, "Bitmap name:");
        EXPECT_TRUE(e.cmdOKEnabled);
        EXPECT_FALSE(e.m_Changed);
        EXPECT_EQ(gBitmapDir[1].Name, "Arrow");
        EXPECT_FALSE(gSaved);
    }
}

TEST_F(BitmapEditorTest, CancelledNewBitmapDialog) {
    LibraryEntry("Old", 16);
    AnswerSizeDialog("", false);   // OK with an empty name counts as cancelled
    gBitmapMode = 1;
    BitmapEditor e;
    // Loading in mode 1 opens the size dialog at once. With no usable answer the editor unloads
    // itself and puts the mode back to 3.
    e.Form_Load();
    EXPECT_TRUE(e.unloaded);   // opened for a new bitmap: nothing left to show
    EXPECT_EQ(gBitmapMode, 3);
    EXPECT_EQ(gBitmaps->Count(), 1);

    // New inside the library editor, cancelled: the window keeps what it shows.
    gBitmapMode = 3;
    BitmapEditor lib;
    lib.Form_Load();
    ui->onModal = [](const std::string&) {
        BitmapSizeCancel();
        return 0;
    };
    lib.cmdNew_Click();
    EXPECT_FALSE(lib.unloaded);
    EXPECT_EQ(gBitmapMode, 3);
    EXPECT_EQ(SelectedName(lib), "Old");
    EXPECT_TRUE(lib.cboNameVisible);
}

TEST_F(BitmapEditorTest, NewBitmapWithoutNameIsRefusedAndCancelReturnsToTheLibrary) {
    LibraryEntry("Alpha", 16, {{1, 1}});
    LibraryEntry("Beta", 32);
    gBitmapMode = 3;
    BitmapEditor e;
    e.Form_Load();
    e.SelectName(ListIndexOf(e, "Beta"));
    Draw(e, 20, 20);   // pending edits on Beta are dropped by the Cancel below
    // The same button cancels while edits are pending and deletes when there are none. The stroke
    // just drawn makes this click a cancel, so Beta is still in the library afterwards.
    e.cmdDelete_Click();
    EXPECT_FALSE(e.m_Changed);

    AnswerSizeDialog("Gamma", false);
    e.cmdNew_Click();
    EXPECT_EQ(gBitmapMode, 1);
    EXPECT_EQ(e.focus, BitmapFocus::txtName);
    // The new bitmap starts with the picture shown before, cut to its size.
    EXPECT_EQ(picBitmap.Width(), 16);

    // The name passed the dialog but can still be changed in the window, so Update checks it
    // again. A refusal adds no entry and leaves the window in new-bitmap mode, which the Cancel
    // below relies on.
    e.txtName.clear();
    e.cmdUpdate_Click();
    ASSERT_FALSE(ui->messages.empty());
    EXPECT_EQ(ui->messages.back().text, "The name of the Bitmap is necessary !");
    EXPECT_EQ(ui->messages.back().title, "Input Error");
    EXPECT_EQ(ui->messages.back().icon, MsgIcon::Exclamation);
    EXPECT_EQ(gBitmaps->Count(), 2);

    e.cmdDelete_Click();   // Cancel of the new bitmap
    EXPECT_EQ(gBitmapMode, 3);
    // Cancel goes back to the entry shown before New was clicked, not to the top of the list,
    // which would be Alpha.
    EXPECT_EQ(SelectedName(e), "Beta");
    EXPECT_EQ(picBitmap.Width(), 32);
    EXPECT_EQ(gBitmaps->Count(), 2);
    EXPECT_EQ(e.cmdDeleteCaption, "&Delete");
}

TEST_F(BitmapEditorTest, LibraryListIsSortedWithoutHiddenEntriesAndStartsAtTheFirstEntry) {
    LibraryEntry("zeta", 16, {{0, 0}});
    LibraryEntry("#Deleted#Old", 16);
    LibraryEntry("Alpha", 32);
    LibraryEntry("Alpha", 16);   // a second entry of the same name
    gBitmapMode = 3;
    BitmapEditor e;
    e.Form_Load();
    EXPECT_EQ(ListTexts(e), (std::vector<std::string>{"Alpha", "Alpha", "zeta"}));
    // The list is sorted, but its data value still leads to the library: the first "Alpha" was
    // added third, after "zeta" and the hidden entry. Hidden entries therefore keep their place in
    // the numbering.
    EXPECT_EQ(e.cboName[0].data, 3);
    // The opening selection follows library order, not list order, so "zeta" is shown although it
    // is listed last.
    EXPECT_EQ(SelectedName(e), "zeta");
    EXPECT_EQ(picBitmap.Rows()[0].substr(0, 3), "#..");
    EXPECT_FALSE(e.placedFieldsVisible);
    EXPECT_TRUE(e.swatchesVisible);
    EXPECT_TRUE(e.cmdOKEnabled);
    EXPECT_FALSE(e.cmdUpdateEnabled);

    // Either "Alpha" loads the first of them in library order.
    e.SelectName(1);
    EXPECT_EQ(e.m_Bitmap->Index(), "00003");
    EXPECT_EQ(picBitmap.Width(), 32);
    EXPECT_EQ(e.fraEigenschaften, "Properties 32x32 Bitmap");
}

TEST_F(BitmapEditorTest, EditedPixelsAreStoredByUpdateOnlyAndOnlyPureBlackCounts) {
    // These pointers refer to the library entries themselves, so BlackPixels on them reads what is
    // stored, while picBitmap holds what is being edited.
    BitmapPtr a = LibraryEntry("A", 16, {{5, 5}});
    BitmapPtr b = LibraryEntry("B", 16);
    gBitmapMode = 3;
    BitmapEditor e;
    e.Form_Load();
    ASSERT_EQ(SelectedName(e), "A");

    // Cancel paints the stored bitmap again.
    Draw(e, 1, 1);
    EXPECT_TRUE(e.m_Changed);
    EXPECT_FALSE(e.cmdOKEnabled);
    EXPECT_FALSE(e.cmdNewEnabled);
    e.cmdDelete_Click();
    EXPECT_EQ(BlackPixels(*a), (std::vector<std::string>{"5,5"}));
    EXPECT_EQ(picBitmap.GetPixel(1, 1), 0xFFFFFF);

    // Update stores: white erases, a dark grey pixel stays clear.
    Draw(e, 1, 1);
    e.lblWhite_Click();
    EXPECT_EQ(e.lblColorSelection, BitmapWhite);
    Draw(e, 5, 5);
    // Written straight into the picture because the two swatches offer just black and white. The
    // value is one step from black in each channel, and 2,2 must still be missing from the stored
    // pixels.
    picBitmap.SetPixel(2, 2, 0x010101);
    e.cmdUpdate_Click();
    EXPECT_EQ(BlackPixels(*a), (std::vector<std::string>{"1,1"}));
    EXPECT_FALSE(e.m_Changed);

    // Changing the bitmap with edits pending asks, and only its buttons answer
    // (Escape and its close box do nothing); No drops them, Yes stores them.
    e.lblBlack_Click();
    Draw(e, 7, 7);
    // The answer has to be queued first, because SelectName asks the question before it returns.
    // After either answer the change of bitmap goes ahead, so the stroke at 9,9 lands on B.
    ui->answers.push_back(MsgResult::No);
    e.SelectName(ListIndexOf(e, "B"));
    ASSERT_FALSE(ui->messages.empty());
    EXPECT_EQ(ui->messages.back().text, "Save changes ?");
    EXPECT_EQ(ui->messages.back().title, "Edit Bitmap");
    EXPECT_EQ(ui->messages.back().buttons, MsgButtons::YesNo);
    EXPECT_EQ(ui->messages.back().icon, MsgIcon::Question);
    EXPECT_EQ(ui->messages.back().escape, MsgEscape::Ignored);
    EXPECT_EQ(BlackPixels(*a), (std::vector<std::string>{"1,1"}));
    Draw(e, 9, 9);
    ui->answers.push_back(MsgResult::Yes);
    e.SelectName(ListIndexOf(e, "A"));
    EXPECT_EQ(BlackPixels(*b), (std::vector<std::string>{"9,9"}));
    EXPECT_EQ(BlackPixels(*a), (std::vector<std::string>{"1,1"}));
}

TEST_F(BitmapEditorTest, DrawingFollowsTheZoomAndStaysInsideThePicture) {
    LibraryEntry("A", 16);
    gBitmapMode = 3;
    BitmapEditor e;
    e.Form_Load();
    // At zoom 8, C++ integer division truncates -3 / 8 to 0 but gives -1 for -9 / 8, which matches
    // the results expected here: the first press hits pixel 0 and the later move is outside. On
    // the right, 8 * 15 + 7 = 127 is the last unit of column 15 and 128 already lies beyond it.
    e.picEdit_MouseDown(-3, -3);   // less than one step outside: the first pixel
    e.picEdit_MouseMove(8 * 15 + 7, 0);
    e.picEdit_MouseMove(8 * 16, 0);   // beyond the right edge: nothing
    e.picEdit_MouseMove(-9, 8);       // a whole step outside: nothing
    e.picEdit_MouseUp();
    e.picEdit_MouseMove(8 * 4, 8 * 4);   // no button down: nothing
    // Columns 1 to 14 stay clear although the mouse went from one edge to the other: a move paints
    // the pixel it reports and draws no line from the previous one.
    EXPECT_EQ(picBitmap.Rows()[0], "#..............#");
    // A clear row 1 shows that the move to -9,8 was dropped and not pulled back to column 0.
    EXPECT_EQ(picBitmap.Rows()[1], "................");
    EXPECT_EQ(picBitmap.Rows()[4], "................");

    // Zoom: "+" stops at 16 for a 16 pixel bitmap, "-" goes down to 1.
    std::vector<int> zooms;
    for (int i = 0; i < 3; ++i) {
        e.cmdPlus_Click();
        zooms.push_back(e.m_Zoom);
    }
    for (int i = 0; i < 5; ++i) {
        e.cmdMinus_Click();
        zooms.push_back(e.m_Zoom);
    }
    // Zoom starts at 8 and doubles or halves. Three plus clicks give 16 and then stay there; five
    // minus clicks give 8, 4, 2, 1 and 1 again.
    EXPECT_EQ(zooms, (std::vector<int>{16, 16, 16, 8, 4, 2, 1, 1}));
    EXPECT_FALSE(e.cmdMinusEnabled);
    // At zoom 1 view coordinates equal bitmap pixels, so the press is made directly; Draw would
    // hit 4,4.
    e.picEdit_MouseDown(3, 3);
    EXPECT_EQ(picBitmap.GetPixel(3, 3), 0);
}

TEST_F(BitmapEditorTest, DeleteRemovesTheShownEntryByItsKey) {
    LibraryEntry("A", 16);
    LibraryEntry("B", 16);
    BitmapPtr c = LibraryEntry("C", 16);
    gBitmapMode = 3;
    BitmapEditor e;
    e.Form_Load();
    ASSERT_EQ(SelectedName(e), "A");
    // No edits are pending, so this click deletes where it would otherwise cancel.
    e.cmdDelete_Click();
    EXPECT_TRUE(ui->messages.empty());   // no confirmation
    EXPECT_EQ(gBitmaps->Count(), 2);
    EXPECT_EQ(ListTexts(e), (std::vector<std::string>{"B", "C"}));
    EXPECT_EQ(SelectedName(e), "B");
    // The directory closes the gap, moving B from slot 1 to slot 0. C, added third, is now at
    // position 2 but keeps its key, which is why entries must be found by key and not by position.
    EXPECT_EQ(gBitmapDir[0].Name, "B");
    EXPECT_FALSE(gSaved);

    // With a key beyond the positions that are left, Update still finds "C".
    e.SelectName(ListIndexOf(e, "C"));
    Draw(e, 4, 4);
    e.cmdUpdate_Click();
    EXPECT_EQ(BlackPixels(*c), (std::vector<std::string>{"4,4"}));
    // B is now first and must stay clear, which shows that the stroke went to C alone.
    EXPECT_TRUE(BlackPixels(*gBitmaps->Item(1L).entry).empty());

    e.cmdDelete_Click();
    EXPECT_EQ(ListTexts(e), (std::vector<std::string>{"B"}));
    e.cmdDelete_Click();   // one left: nothing happens
    EXPECT_EQ(gBitmaps->Count(), 1);
    EXPECT_EQ(ListTexts(e), (std::vector<std::string>{"B"}));
}

TEST_F(BitmapEditorTest, InsertPlacesTheChosenLibraryBitmapOnThePage) {
    StartWithOnePage();
    LibraryEntry("Small", 16);
    LibraryEntry("Big", 32);
    // gVar is global, so old variables are cleared first; otherwise they could turn up in the list
    // compared below.
    for (tVariable& v : gVar) v = tVariable{};
    gVar[0].Name = "Count";
    gVar[0].Typ = 0;
    gVar[0].Array = 1;
    gVar[1].Name = "Table";
    gVar[1].Typ = 0;
    // More than one element keeps "Table" out of the list, even though its type is the same as
    // that of "Count".
    gVar[1].Array = 4;
    gVar[2].Name = "Level";
    gVar[2].Typ = 8;   // Float: not offered
    gVar[2].Array = 1;
    gVar[3].Name = "Mode";
    gVar[3].Typ = 40;   // an enumeration
    gVar[3].Array = 1;
    gAktObj = std::make_shared<cLine>();   // the current object is no bitmap
    gBitmapMode = 2;
    BitmapEditor e;
    e.Form_Load();
    EXPECT_EQ(e.cboVariableList, (std::vector<std::string>{"Count", "Mode"}));
    EXPECT_TRUE(e.placedFieldsVisible);
    EXPECT_FALSE(e.swatchesVisible);
    EXPECT_FALSE(e.picEditEnabled);
    // Opening selects a name, which in this mode also frees the library buttons.
    EXPECT_TRUE(e.cmdNewEnabled);
    EXPECT_TRUE(e.cmdOKEnabled);
    EXPECT_EQ(e.txtXY[0], "0");
    // Insert mode starts at the first name of the sorted list, unlike the library editor, which
    // would start with "Small", the first entry added.
    EXPECT_EQ(SelectedName(e), "Big");

    // A position out of range keeps the window open.
    e.txtXY[0] = "240";
    e.cmdOK_Click();
    EXPECT_FALSE(e.unloaded);
    EXPECT_EQ(ui->messages.back().text, "Width must be between\n\r0 and 239 .");
    EXPECT_EQ(ui->messages.back().icon, MsgIcon::Critical);
    EXPECT_EQ(gPage->Count(), 0);

    e.txtXY[0] = "10";
    e.txtXY[1] = "20";
    e.txtValue = "3";
    e.cboVariable = "Typed";   // a name not in the list is stored as typed
    e.cmdOK_Click();
    EXPECT_TRUE(e.unloaded);
    ASSERT_EQ(gPage->Count(), 1);
    auto placed = std::dynamic_pointer_cast<cBitmap>(gPage->Item(1L));
    ASSERT_TRUE(placed);
    // Two numberings meet here: the ID belongs to the object on the page, the first one, while
    // Index is the library key of "Big", the second entry.
    EXPECT_EQ(placed->ID(), "00001");
    EXPECT_EQ(placed->Name(), "Big");
    EXPECT_EQ(placed->Tag(), 6);
    EXPECT_EQ(placed->X1(), 10);
    EXPECT_EQ(placed->Y1(), 20);
    // The far corner is the position plus the size of the library bitmap: 10 + 32 = 42 across and
    // 20 + 32 = 52 down.
    EXPECT_EQ(placed->X2(), 42);
    EXPECT_EQ(placed->Y2(), 52);
    EXPECT_EQ(placed->Index(), "00002");
    EXPECT_EQ(placed->Value(), 3);
    EXPECT_EQ(placed->Variable(), "Typed");
    EXPECT_FALSE(gSaved);
}

TEST_F(BitmapEditorTest, PropertiesOfAPlacedBitmapFollowANewlyChosenLibraryBitmap) {
    StartWithOnePage();
    LibraryEntry("Small", 16);
    LibraryEntry("Big", 32);
    auto placed = std::make_shared<cBitmap>();
    placed->XDim(16);
    placed->YDim(16);
    placed->X1(5);
    placed->Y1(6);
    placed->Name("Gone");   // not in the library: the first listed name is offered
    placed->Value(7);
    placed->Variable("Count");
    gPage->Add(placed);
    // The page and gAktObj share one object, so OK in mode 0 changes it in place and the page
    // count stays at 1.
    gAktObj = placed;
    gBitmapMode = 0;
    BitmapEditor e;
    e.Form_Load();
    EXPECT_EQ(SelectedName(e), "Big");
    EXPECT_EQ(e.txtXY[0], "5");
    EXPECT_EQ(e.txtValue, "7");
    EXPECT_EQ(e.cboVariable, "Count");
    EXPECT_FALSE(e.cmdDeleteEnabled);
    e.SelectName(ListIndexOf(e, "Small"));
    EXPECT_FALSE(e.cmdDeleteEnabled);   // the buttons stay in mode 0
    e.cmdOK_Click();
    EXPECT_TRUE(e.unloaded);
    EXPECT_EQ(placed->Name(), "Small");
    // The corner is worked out again from the new choice: 5 + 16 = 21. Keeping the size of "Big",
    // offered on opening, would have given 37.
    EXPECT_EQ(placed->X2(), 21);
    EXPECT_EQ(placed->Index(), "00001");
    EXPECT_EQ(gPage->Count(), 1);
}

TEST_F(BitmapEditorTest, PlacedFieldsTakeDigitsAndStepWithinTheirLimits) {
    // Form_Load is not called, since these handlers need no more than the text fields and the
    // message box.
    BitmapEditor e;
    // The handler returns the key to let it through and 0 to swallow it. Code 8 is backspace,
    // which must pass or typing could not be corrected. A minus is swallowed because X and Y start
    // at 0.
    EXPECT_EQ(e.txtXY_KeyPress(0, '7'), '7');
    EXPECT_EQ(e.txtXY_KeyPress(0, 8), 8);
    EXPECT_EQ(e.txtXY_KeyPress(0, '-'), 0);
    EXPECT_EQ(e.txtXY_KeyPress(1, 'a'), 0);

    struct Step {
        const char* before;
        int which;   // 0 X down, 1 X up, 2 Y up, 3 value down, 4 value up
        const char* after;
    };
    // X stays within 0 to 239, Y stops at 127 and the value runs from -1 to 255; a step at a limit
    // changes nothing. Text that is no number counts as 0 after a message: up gives "1" and value
    // down gives "-1". X down from 0 is already at its limit, so "abc" is left as it was.
    const Step steps[] = {{"0", 0, "0"},     {"239", 1, "239"}, {"238", 1, "239"}, {"127", 2, "127"},
                          {"-1", 3, "-1"},   {"0", 3, "-1"},    {"255", 4, "255"}, {"abc", 4, "1"},
                          {"abc", 3, "-1"},  {"abc", 1, "1"},   {"abc", 0, "abc"}};
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string(s.before) + " " + std::to_string(s.which));
        ui->messages.clear();
        // Both coordinates get the starting text, so a row works whether it steps X or Y; the
        // result is then read from the field that was stepped.
        e.txtXY = {s.before, s.before};
        e.txtValue = s.before;
        switch (s.which) {
        case 0: e.spnXY_DownClick(0); break;
        case 1: e.spnXY_UpClick(0); break;
        case 2: e.spnXY_UpClick(1); break;
        case 3: e.spnValue_DownClick(); break;
        case 4: e.spnValue_UpClick(); break;
        }
        const std::string result = s.which <= 1 ? e.txtXY[0] : s.which == 2 ? e.txtXY[1] : e.txtValue;
        EXPECT_EQ(result, s.after);
        EXPECT_EQ(ui->messages.size(), std::string(s.before) == "abc" ? 1u : 0u);
    }

    e.txtXY[1] = "";
    // True means the field may be left. An empty field counts as 0 and is filled in, while a
    // refused value returns false and, as checked for Y, puts the focus back on the field.
    EXPECT_TRUE(e.txtXY_LostFocus(1));
    EXPECT_EQ(e.txtXY[1], "0");
    e.txtXY[1] = "128";
    EXPECT_FALSE(e.txtXY_LostFocus(1));
    EXPECT_EQ(ui->messages.back().text, "Heigth must be between\n\r0 und 127 .");
    EXPECT_EQ(ui->messages.back().title, "");
    EXPECT_EQ(e.focus, BitmapFocus::txtY1);
    // A number this large gets a different message from one that is merely beyond the limit, such
    // as the 128 above.
    e.txtXY[0] = "99999";
    EXPECT_FALSE(e.txtXY_LostFocus(0));
    EXPECT_EQ(ui->messages.back().text, "Wrong value");
}

TEST_F(BitmapEditorTest, ClipboardImportRoundsToASquareBitmapSize) {
    struct Case {
        int w, h;
        int size;
        bool cutMessage;
    };
    // The longer side decides the square: up to 16 gives 16, anything larger gives 32, and above
    // 32 the picture is also cut with a message. So 17x17 becomes 32, and 40x10 is cut in width
    // but filled up in height.
    const Case cases[] = {{40, 40, 32, true}, {10, 10, 16, false}, {17, 17, 32, false}, {40, 10, 32, true},
                          {16, 16, 16, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        gBitmaps = std::make_shared<cBitmaps>();
        ui->messages.clear();
        Picture pic(c.w, c.h);
        pic.SetPixel(0, 0, 0x000000);
        pic.SetPixel(1, 0, 0x202020);   // dark grey: not black
        pic.SetPixel(2, 0, 0x0000FF);
        pic.SetPixel(c.w - 1, c.h - 1, 0);
        TheClipboard().SetPicture(pic);
        // The dialog answers with the 16 pixel size in every case, yet 17x17 and larger pictures
        // end up at 32: for an import the name comes from the dialog and the size from the
        // picture.
        AnswerSizeDialog("Clip", false);
        gBitmapMode = 4;
        BitmapEditor e;
        e.Form_Load();
        EXPECT_EQ(ui->messages.empty() ? std::string() : ui->messages.back().text,
                  c.cutMessage ? "Bitmap/Icon is to large, cutting anything larger than 32x32 Pixels." : "");
        if (c.cutMessage) {
            EXPECT_EQ(ui->messages.back().title, "Import Bitmap");
        }
        EXPECT_TRUE(e.m_Changed);
        EXPECT_EQ(picBitmap.Width(), c.size);
        EXPECT_EQ(picBitmap.Height(), c.size);
        // Until Update the imported colours stay in the picture.
        EXPECT_EQ(picBitmap.GetPixel(2, 0), 0x0000FF);
        e.cmdUpdate_Click();
        ASSERT_EQ(gBitmaps->Count(), 1);
        BitmapPtr entry = gBitmaps->Item(1L).entry;
        EXPECT_EQ(entry->Name(), "Clip");
        EXPECT_EQ(entry->XDim(), c.size);
        EXPECT_EQ(entry->YDim(), c.size);
        std::vector<std::string> expected{"0,0"};
        // The corner pixel survives only if it lies inside the square. For 10x10 it is stored at
        // 9,9; for 40x10 it was at 39,9 and is cut off. The grey and coloured pixels are missing
        // in each case because Update keeps pure black alone.
        if (c.w <= 32 && c.h <= 32) expected.push_back(std::to_string(c.w - 1) + "," + std::to_string(c.h - 1));
        EXPECT_EQ(BlackPixels(*entry), expected);
    }
}

TEST_F(BitmapEditorTest, ImportIntoALibraryBitmapKeepsTheEntrySize) {
    BitmapPtr a = LibraryEntry("A", 16, {{0, 0}});
    gBitmapMode = 3;
    BitmapEditor e;
    e.Form_Load();
    // This check needs an empty clipboard, so it has to come before the picture is set below.
    e.cmdImportClip_Click();
    EXPECT_EQ(ui->messages.back().text, "No Bitmap in clipboard !");
    EXPECT_FALSE(e.m_Changed);

    Picture pic(32, 32);
    // One pixel lies inside the 16 pixel entry and one outside, to show what Update cuts. The
    // picture may grow to 32 while it is edited, but the existing entry keeps its size, so 20,20
    // is lost on storing.
    pic.SetPixel(3, 3, 0);
    pic.SetPixel(20, 20, 0);
    TheClipboard().SetPicture(pic);
    e.cmdImportClip_Click();
    EXPECT_TRUE(e.m_Changed);
    EXPECT_EQ(picBitmap.Width(), 32);
    e.cmdUpdate_Click();
    EXPECT_EQ(a->XDim(), 16);
    EXPECT_EQ(BlackPixels(*a), (std::vector<std::string>{"3,3"}));
    EXPECT_EQ(picBitmap.Width(), 16);   // the view shows what was stored
}

TEST_F(BitmapEditorTest, FileImportFailureLeavesThePictureAndCancelDoesNothing) {
    LibraryEntry("A", 16, {{0, 0}});
    gBitmapMode = 3;
    BitmapEditor e;
    e.Form_Load();
    // No file name has been queued yet, so the file dialog reports a cancel and no message
    // follows.
    e.cmdImportFile_Click();   // cancelled
    ASSERT_EQ(ui->fileDialogs.size(), 1u);
    EXPECT_EQ(ui->fileDialogs[0].title, "Bitmap import");
    EXPECT_EQ(ui->fileDialogs[0].filter, "Bitmap (*.bmp)|*.bmp|Icon (*.ico)|*.ico|all files (*.*)|*.*");
    EXPECT_TRUE(ui->messages.empty());

    // Stands in for the file reader and fails on each call, so no real file is needed. The editor
    // has to catch the raised error and show its text in a message box.
    SetPictureFileReader([](const std::string&) -> Picture { RaiseError(err::FileNotFound); });
    ui->files.push_back(std::string("/nowhere/x.bmp"));
    e.cmdImportFile_Click();
    // The path is remembered even though reading the file failed.
    EXPECT_EQ(gBitmapImportFile, "/nowhere/x.bmp");
    EXPECT_EQ(ui->messages.back().text, "File not found");
    EXPECT_FALSE(e.m_Changed);
    EXPECT_EQ(picBitmap.GetPixel(0, 0), 0);
    // The reader is set globally, so it is put back here; otherwise later file imports would fail
    // as well.
    SetPictureFileReader(nullptr);
}

TEST_F(BitmapEditorTest, EmptyLibraryOpensWithoutASelection) {
    StartWithOnePage();
    for (int16_t mode : {int16_t(0), int16_t(2), int16_t(3)}) {
        SCOPED_TRACE(mode);
        gBitmapMode = mode;
        BitmapEditor e;
        e.Form_Load();
        // An index of -1 means that nothing is selected. Delete and OK must both cope with that:
        // OK still closes the window, and even insert mode places nothing on the page.
        EXPECT_EQ(e.cboNameIndex, -1);
        e.cmdDelete_Click();
        e.cmdOK_Click();
        EXPECT_TRUE(e.unloaded);
    }
    EXPECT_EQ(gPage->Count(), 0);
}

TEST_F(BitmapEditorTest, NewBitmapDialogChecksTheName) {
    LibraryEntry("Arrow", 16);
    LibraryEntry("#Deleted#Star", 16);
    LibraryEntry(std::string(32, 'x'), 16);
    struct Case {
        std::string name;
        bool size32;
        bool accepted;
        std::string stored;
    };
    // Hidden entries still reserve their names, and the comparison is case-sensitive, so "arrow"
    // is accepted beside "Arrow". Forty x's are refused because, cut to 32, they match the entry
    // added above.
    const Case cases[] = {{"Arrow", false, false, ""},
                          {"#Deleted#Star", false, false, ""},
                          {std::string(40, 'x'), false, false, ""},   // equal once cut to 32
                          {"arrow", true, true, "arrow"},
                          {"Wheel", false, true, "Wheel"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui->messages.clear();
        gBitmapForm = BitmapFormFields{};
        // A marker value that a refused name must leave in place, so the dialog may write its
        // fields only after the check has passed.
        gBitmapForm.NewName = "before";
        EXPECT_EQ(BitmapSizeOK(c.name, c.size32), c.accepted);
        if (c.accepted) {
            EXPECT_EQ(gBitmapForm.NewName, c.stored);
            EXPECT_EQ(gBitmapForm.XDim, c.size32 ? 32 : 16);
            EXPECT_EQ(gBitmapForm.YDim, gBitmapForm.XDim);
            EXPECT_TRUE(ui->messages.empty());
        } else {
            EXPECT_EQ(gBitmapForm.NewName, "before");
            ASSERT_EQ(ui->messages.size(), 1u);
            EXPECT_EQ(ui->messages[0].text, "Bitmap with this name already exists !\r\nPlease change the name.");
            EXPECT_EQ(ui->messages[0].title, "Bitmapname exists");
            EXPECT_EQ(ui->messages[0].icon, MsgIcon::Exclamation);
        }
    }
    gBitmapForm.XDim = 32;
    BitmapSizeCancel();
    // Cancel clears the name and leaves the size alone, so an empty NewName is what tells a cancel
    // from an accepted dialog.
    EXPECT_EQ(gBitmapForm.NewName, "");
    EXPECT_EQ(gBitmapForm.XDim, 32);
}

TEST_F(BitmapEditorTest, OpenersSetTheModeThenRepaintAndRecordASnapshot) {
    StartWithOnePage();
    std::vector<int> modes;
    // Notes the mode at the moment each editor would open. The window itself never runs here, so
    // the opener must have set the mode beforehand.
    ui->onModal = [&modes](const std::string& window) {
        if (window == "frmBitmap") modes.push_back(gBitmapMode);
        return 0;
    };
    mnuBitmapNeu_Click();
    mnuBitmapEinfuegen_Click();
    mnuEditBitmap_Click();
    mnuBitmapImportierenClipboard_Click();   // no picture: a message, nothing opened
    EXPECT_EQ(ui->messages.back().text, "No bitmap in clipboard");
    TheClipboard().SetPicture(Picture(4, 4));
    mnuBitmapImportierenClipboard_Click();
    // Five calls give four modes, because the clipboard import without a picture stops at its
    // message.
    EXPECT_EQ(modes, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(gUndoRing.Entry(gUndoRing.Newest()).substr(0, 2), "0#");
    int snapshots = 0;
    for (const std::string& s : gUndoRing.Entries()) snapshots += s.empty() ? 0 : 1;
    // Counts the filled slots of the undo ring: one snapshot for each window that opened and none
    // for the refused import. The ring must hold no older snapshots when the test starts.
    EXPECT_EQ(snapshots, 4);
}
