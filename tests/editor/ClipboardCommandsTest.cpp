/*
 * Runs the Edit menu commands on a page of three objects and checks the clipboard text, the page,
 * the undo ring and the saved flag after each. Objects travel as text records: copy and cut write
 * the marked ones, paste rebuilds them as new objects at the end of the page. A record holds the
 * tag, then both x values, then both y values, each followed by a tab, and ends with a line break.
 * The commands share gMarked, gAktObj and gPage, so a selection has to be made before copy, cut,
 * delete or properties can act.
 */
#include <gtest/gtest.h>

#include "CanvasTestSupport.h"
#include "editor/ClipboardCommands.h"
#include "editor/ProgramState.h"
#include "editor/Repaint.h"
#include "editor/Selection.h"
#include "platform/Platform.h"
#include "platform/ProgramError.h"
#include "support/TestEnvironment.h"

namespace {

// A rectangle with room for the paste offset, a line at the far corner without
// it, and a rectangle that stays unmarked.
struct ClipboardPage : ::testing::Test {
    void SetUp() override {
        StartEditor();
        a = AddLine(4, 10, 20, 100, 50);
        b = AddLine(3, 200, 100, 235, 125);
        c = AddLine(4, 150, 5, 160, 15);
        // Select passes picTemp to Mark, so the picture is brought up to date with the three
        // objects first.
        Update_picTemp();
    }
    // Marks the given objects as the select tool leaves them.
    void Select(std::initializer_list<PageObjectPtr> objects) {
        // Earlier marks are not taken off here, so a second call in the same test adds to them
        // unless the objects marked before are gone.
        gMarkCount = 0;
        for (const PageObjectPtr& o : objects) {
            gAktObj = o;
            gMarked = o->Mark(true, picTemp);
            ++gMarkCount;
        }
    }
    std::vector<std::string> Records() const {
        // Copy(true) gives the object's own corners, while Copy(false) applies the paste offset,
        // so these texts show where an object really lies.
        std::vector<std::string> r;
        for (const PageObjectPtr& o : *gPage) {
            r.push_back(o->ID() + ":" + o->Copy(true));
        }
        return r;
    }

    std::shared_ptr<cLine> a, b, c;
    // Object a has x 10 to 100 and y 20 to 50; adding 8 to each stays within the display.
    const std::string recordA = "4\t18\t108\t28\t58\t\r\n";    // 8 right and down
    // Moving b would give 235 + 8 = 243, beyond the last column 239, so its record keeps the old
    // corners.
    const std::string recordB = "3\t200\t235\t100\t125\t\r\n";  // no room: in place
};

}  // namespace

TEST_F(ClipboardPage, CopyGivesTheRecordsOfTheMarkedObjectsInPageOrder) {
    // Marked in reverse on purpose: the clipboard still lists a before b.
    Select({b, a});
    mnuEditCopy_Click();
    EXPECT_EQ(TheClipboard().GetText(), recordA + recordB);
    EXPECT_EQ(gPage->Count(), 3);
    EXPECT_EQ(SnapshotCount(), 0);
    EXPECT_TRUE(gSaved);

    // With nothing selected the clipboard is left empty.
    gMarked = false;
    // Both objects still carry their own marks; gMarked being false is enough for the copy to find
    // nothing.
    mnuEditCopy_Click();
    EXPECT_EQ(TheClipboard().GetText(), "");
}

TEST_F(ClipboardPage, PasteAddsUnmarkedCopiesWithNewIds) {
    Select({a});
    mnuEditCopy_Click();
    mnuEditPaste_Click();
    // The offset was applied when the record was written, not when it is pasted, so the second
    // paste lands exactly on the first, at 18, 28.
    mnuEditPaste_Click();
    EXPECT_EQ(Records(), (std::vector<std::string>{"00001:4\t10\t100\t20\t50\t\r\n", "00002:" + recordB,
                                                   "00003:4\t150\t160\t5\t15\t\r\n", "00004:4\t18\t108\t28\t58\t\r\n",
                                                   "00005:4\t18\t108\t28\t58\t\r\n"}));
    EXPECT_FALSE(gPage->Item(std::string("00004"))->IsMarked());
    // One snapshot per paste; the copy before them stored none.
    EXPECT_EQ(SnapshotCount(), 2);
    EXPECT_FALSE(gSaved);
    EXPECT_TRUE(TestUi().messages.empty());
    // The snapshot holds the page with the pasted objects in place.
    EXPECT_NE(gUndoRing.Entry(2).find("4\t18\t108\t28\t58\t\r\n4\t18\t108\t28\t58\t\r\n"), std::string::npos);
}

TEST_F(ClipboardPage, CutTakesTheObjectsOffAndPasteBringsThemBackMoved) {
    Select({a, b});
    mnuEditCut_Click();
    EXPECT_EQ(TheClipboard().GetText(), recordA + recordB);
    EXPECT_EQ(Records(), (std::vector<std::string>{"00003:4\t150\t160\t5\t15\t\r\n"}));
    EXPECT_FALSE(gMarked);
    EXPECT_FALSE(gSaved);
    EXPECT_EQ(SnapshotCount(), 1);
    // The snapshot is taken after the removal: the page's name and the values StartEditor gave it,
    // then the record of the one object left.
    EXPECT_EQ(gUndoRing.Entry(1), "0#noname,1,0,0,239,127,0#4\t150\t160\t5\t15\t\r\n");

    mnuEditPaste_Click();
    // New objects continue with 00004 and 00005; the ids 00001 and 00002 freed by the cut are not
    // used again.
    EXPECT_EQ(Records(), (std::vector<std::string>{"00003:4\t150\t160\t5\t15\t\r\n", "00004:" + recordA,
                                                   "00005:" + recordB}));
    EXPECT_EQ(SnapshotCount(), 2);

    // Cut with nothing selected empties the clipboard and changes nothing else.
    gSaved = true;
    // The pasted objects arrive unmarked, so this cut has no selection to work on.
    mnuEditCut_Click();
    EXPECT_EQ(TheClipboard().GetText(), "");
    EXPECT_EQ(gPage->Count(), 3);
    EXPECT_TRUE(gSaved);
    EXPECT_EQ(SnapshotCount(), 2);
}

TEST_F(ClipboardPage, DeleteByMenuOrKeyRemovesTheSelection) {
    // Put there to show that deleting, unlike cutting, leaves the clipboard as it was.
    TheClipboard().SetText("kept");
    Form_KeyDown(KeyDelete, 0);   // nothing selected
    mnuEditDelete_Click();
    EXPECT_EQ(gPage->Count(), 3);
    EXPECT_EQ(SnapshotCount(), 0);
    EXPECT_TRUE(gSaved);

    Select({a, c});
    Form_KeyDown(45, 0);   // any other key is ignored
    EXPECT_EQ(gPage->Count(), 3);
    Form_KeyDown(KeyDelete, 0);
    EXPECT_EQ(Records(), (std::vector<std::string>{"00002:" + recordB}));
    EXPECT_FALSE(gMarked);
    EXPECT_FALSE(gSaved);
    EXPECT_EQ(SnapshotCount(), 1);

    Select({b});
    mnuEditDelete_Click();
    EXPECT_EQ(gPage->Count(), 0);
    EXPECT_EQ(SnapshotCount(), 2);
    EXPECT_EQ(TheClipboard().GetText(), "kept");
}

TEST_F(ClipboardPage, PasteOfTextThatHoldsNoRecordsChangesNothing) {
    // These fail in different ways: no text, no record end, a kind that is not a number, a
    // coordinate that is not a number, empty fields, and commas in place of tabs. Each must give
    // one message and leave the page, the undo ring and the saved flag alone.
    const std::string texts[] = {
        "", "hello world", "Name\tValue\t\r\n", "3\t10\tten\t20\t30\t\r\n", "\t\r\n", "3,10,20,30\r\n",
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        // Cleared for each text so that the count of one below belongs to this paste.
        TestUi().messages.clear();
        TheClipboard().SetText(text);
        mnuEditPaste_Click();
        ASSERT_EQ(TestUi().messages.size(), 1u);
        EXPECT_EQ(TestUi().messages[0].text, "Error: Invalid data in clipboard");
        EXPECT_EQ(TestUi().messages[0].buttons, MsgButtons::OK);
        EXPECT_EQ(TestUi().messages[0].title, "");
        EXPECT_EQ(gPage->Count(), 3);
        EXPECT_EQ(SnapshotCount(), 0);
        EXPECT_TRUE(gSaved);
    }
    // A picture on the clipboard is no text either.
    TestUi().messages.clear();
    TheClipboard().SetPicture(picTemp);
    mnuEditPaste_Click();
    EXPECT_EQ(TestUi().Texts(), std::vector<std::string>{"Error: Invalid data in clipboard"});
}

TEST_F(ClipboardPage, RecordsOfUnknownKindsAreSkipped) {
    // The record of kind 7 brings the one message, and the records on both sides of it are still
    // pasted. Text after the last record end is ignored.
    TheClipboard().SetText(recordA + "7\t1\t2\t3\t4\t\r\n" + recordB + "trailing text");
    mnuEditPaste_Click();
    EXPECT_EQ(TestUi().Texts(), std::vector<std::string>{"Error: Invalid data in clipboard"});
    ASSERT_EQ(gPage->Count(), 5);
    // The pasted rectangle lies at 18, 28; Copy(false) adds another 8, which gives 26 and 36.
    EXPECT_EQ(gPage->Item(4L)->Copy(false), "4\t26\t116\t36\t66\t\r\n");
    EXPECT_EQ(gPage->Item(5L)->Tag(), 3);
    EXPECT_EQ(SnapshotCount(), 1);
}

TEST_F(ClipboardPage, APasteThatFailsKeepsWhatItAddedAndShowsIt) {
    // A kind that is not a number stops the paste, unlike an unknown number. The first record is
    // already on the page and the last one is never reached, so the count goes from 3 to 4.
    TheClipboard().SetText(recordA + "x\t1\t2\t3\t4\t\r\n" + recordB);
    mnuEditPaste_Click();
    EXPECT_EQ(TestUi().Texts(), std::vector<std::string>{"Error: Invalid data in clipboard"});
    ASSERT_EQ(gPage->Count(), 4);
    EXPECT_EQ(gPage->Item(4L)->ID(), "00004");
    // Shown and recorded like any paste.
    EXPECT_EQ(SnapshotCount(), 1);
    EXPECT_NE(gUndoRing.Entry(1).find("4\t18\t108\t28\t58\t\r\n"), std::string::npos);
    // Display 18, 28 doubled is canvas 36, 56.
    EXPECT_EQ(picEdit.GetPixel(36, 56), 0);   // the pasted rectangle's corner on the canvas
    EXPECT_FALSE(gSaved);
}

TEST_F(ClipboardPage, RecordsEndedByTabLineFeedArePastedToo) {
    TheClipboard().SetText("4\t18\t108\t28\t58\t\n3\t200\t235\t100\t125\t\r\n10\tbad");
    mnuEditPaste_Click();
    EXPECT_TRUE(TestUi().messages.empty());
    ASSERT_EQ(gPage->Count(), 5);
    // The short line end is accepted when reading, but the object writes its record with the full
    // one again.
    EXPECT_EQ(gPage->Item(4L)->Copy(true), "4\t18\t108\t28\t58\t\r\n");
    EXPECT_EQ(gPage->Item(5L)->Copy(true), recordB);
}

TEST_F(ClipboardPage, PasteObjectsRebuildsRecordsWithoutRepaintOrSnapshot) {
    std::string none;
    // Empty text adds nothing and brings no message at this level; the single message expected
    // below comes from the record of kind 7.
    PasteObjects(none);
    EXPECT_EQ(gPage->Count(), 3);
    // This record has no coordinates at all, yet it is skipped and does not fail, because its kind
    // is rejected first.
    std::string records = recordA + "7\t\r\n" + recordB;
    PasteObjects(records);
    EXPECT_EQ(gPage->Count(), 5);
    EXPECT_EQ(TestUi().Texts(), std::vector<std::string>{"Error: Invalid data in clipboard"});
    EXPECT_EQ(SnapshotCount(), 0);
    // A failure passes to the caller; the records before it stay added.
    std::string broken = recordB + "3\tx\t\r\n" + recordA;
    EXPECT_THROW(PasteObjects(broken), ProgramError);
    // Five objects plus the record ahead of the broken one; the record after it is not added.
    EXPECT_EQ(gPage->Count(), 6);
}

TEST(ClipboardCommands, CopyImageGivesThePagePictureOfTheDisplaysSize) {
    for (int16_t version : {0, 1}) {
        ResetProgramState();
        StartEditor(version);
        auto line = AddLine(4, 5, 5, 20, 20);
        gAktObj = line;
        gMarked = line->Mark(true, picTemp);
        // Repainted after marking, so the picture to be copied has to show the handles too.
        Update_picTemp();
        mnuEditCopyBM_Click();
        const auto picture = TheClipboard().GetPicture();
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->Width(), version == 0 ? 240 : 128);
        EXPECT_EQ(picture->Height(), version == 0 ? 128 : 64);
        EXPECT_EQ(*picture, picTemp);
        // The rectangle starts at 5, 5, so a black pixel at 2, 2 can only belong to a handle. The
        // position is in display pixels, not doubled as on the canvas.
        EXPECT_EQ(picture->GetPixel(2, 2), 0);   // a handle of the marked rectangle
    }
}

TEST_F(ClipboardPage, PropertiesOpenTheObjectsDialogAndStoreASnapshot) {
    // Nothing selected: nothing opens.
    mnuEditProperties_Click();
    picEdit_DblClick();
    EXPECT_TRUE(TestUi().modalWindows.empty());
    EXPECT_EQ(SnapshotCount(), 0);

    Select({a});
    mnuEditProperties_Click();
    EXPECT_EQ(TestUi().modalWindows, std::vector<std::string>{"frmPaintObject"});
    EXPECT_EQ(SnapshotCount(), 1);
    EXPECT_FALSE(gSaved);

    // A bitmap opens the bitmap editor on its properties, also by double click.
    AddLibraryBitmap("Arrow", 16);
    gTool = 6;
    // Canvas 301, 151 is display 150, 75, so the bitmap of 16 reaches to 166, 91. The click below
    // falls on 159, 85.
    Gesture(301, 151, 301, 151);
    auto bitmap = gPage->Item(4L);
    ASSERT_EQ(bitmap->Tag(), 6);
    // Set to something other than 0, so that the check after the double click proves the mode was
    // changed.
    gBitmapMode = 3;
    Click(319, 171);   // inside the bitmap
    ASSERT_EQ(gAktObj, bitmap);
    picEdit_DblClick();
    EXPECT_EQ(TestUi().modalWindows, (std::vector<std::string>{"frmPaintObject", "frmBitmap"}));
    EXPECT_EQ(gBitmapMode, 0);
    // One from the first properties dialog, one from placing the bitmap and one from the double
    // click; the plain click adds none.
    EXPECT_EQ(SnapshotCount(), 3);
}
