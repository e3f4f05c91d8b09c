/*
 * Plays the user on the bitmap editor window, its new-bitmap dialog, the large picture window and
 * the main window's bitmap entries. A test puts the opening mode into gBitmapMode and then
 * constructs frmBitmap, which acts on it at once and may ask for the new-bitmap dialog from its
 * constructor, so the scripted answer must be in place beforehand. Clicks change a working picture
 * first; the library entry takes it over on Update, and Cancel drops it. Results are read from the
 * global library gBitmaps, the page, or the written file, with black pixels listed as
 * "column,row".
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QToolBar>
#include <filesystem>

#include "editor/BitmapTestSupport.h"
#include "dialogs/BitmapLarge.h"
#include "dialogs/ui/frmBitmap.h"
#include "dialogs/ui/frmBitmapLarge.h"
#include "dialogs/ui/frmBitmapSize.h"
#include "editor/ui/frmMorvelan.h"
#include "model/cLines.h"
#include "data/Tables.h"

namespace {

// The library is a global, so each test gets an empty one; otherwise names and counts would carry
// over from the test before.
class BitmapWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ui = InstallBitmapTestUi();
        gBitmaps = std::make_shared<cBitmaps>();
    }

    // The new-bitmap dialog is filled in and confirmed through its controls.
    void AnswerSizeWindow(const QString& name, bool size32) {
        // The name is captured by value because the answer runs later, when a window asks for the
        // dialog. Choice 0 is the 32 x 32 bitmap and choice 1 the 16 x 16 one; windows of other
        // names get 0, as if cancelled.
        ui->onModal = [name, size32](const std::string& window) {
            if (window != "frmBitmapSize") return 0;
            frmBitmapSize d;
            d.txtName->setText(name);
            d.optGroesse[size32 ? 0 : 1]->setChecked(true);
            d.cmdOK->click();
            return d.result();
        };
    }

    // A press and release on the view over a bitmap pixel.
    static void ClickPixel(frmBitmap& w, int column, int row) {
        // Skips the one-pixel frame and goes two pixels into the cell, clear of its edge. At a
        // zoom of 8, column 2 and row 3 give the point 19, 27, inside the cell that starts at 17,
        // 25.
        const QPointF at(column * w.form.m_Zoom + 1 + 2, row * w.form.m_Zoom + 1 + 2);
        QMouseEvent press(QEvent::MouseButtonPress, at, w.picEdit->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(w.picEdit, &press);
        // A release event names the button that went up, but its set of buttons still held is
        // empty.
        QMouseEvent release(QEvent::MouseButtonRelease, at, w.picEdit->mapToGlobal(at), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(w.picEdit, &release);
    }

    // Kept so the tests can queue file names, set answers and read the messages shown.
    std::shared_ptr<BitmapTestUi> ui;
};

}  // namespace

TEST_F(BitmapWindowTest, NewBitmapDialogOpensEmptyWithSixteenAndHandsOverItsChoice) {
    frmBitmapSize d;
    EXPECT_EQ(d.windowTitle().toStdString(), "New Bitmap");
    EXPECT_EQ(d.txtName->text().toStdString(), "");
    EXPECT_TRUE(d.optGroesse[1]->isChecked());
    EXPECT_EQ(d.optGroesse[0]->text().toStdString(), "32 x 32 Bitmap");
    EXPECT_EQ(d.lblGroesse->text().toStdString(), "Please select the Bitmap-Size:");

    // A name already in the library is refused: one message, no result, and the typed name stays
    // for correction.
    LibraryEntry("Taken", 16);
    d.txtName->setText("Taken");
    d.cmdOK->click();
    EXPECT_EQ(d.result(), 0);
    EXPECT_EQ(ui->messages.size(), 1u);
    EXPECT_EQ(d.txtName->text().toStdString(), "Taken");

    frmBitmapSize cancel;
    // Filled beforehand, so that the empty name after the close proves that Cancel clears it.
    gBitmapForm.NewName = "x";
    cancel.reject();   // the frame's close counts as Cancel
    EXPECT_EQ(gBitmapForm.NewName, "");
}

TEST_F(BitmapWindowTest, NewLibraryBitmapDrawnInTheWindowAndStoredByUpdate) {
    for (bool size32 : {false, true}) {
        SCOPED_TRACE(size32);
        // Without a new library the second round would meet the "Star" of the first, a name
        // already taken.
        gBitmaps = std::make_shared<cBitmaps>();
        ui->modalWindows.clear();
        AnswerSizeWindow("Star", size32);
        gBitmapMode = 1;
        frmBitmap w;
        EXPECT_EQ(ui->modalWindows, (std::vector<std::string>{"frmBitmapSize"}));
        EXPECT_EQ(w.windowTitle().toStdString(), "Properties Bitmap");
        EXPECT_EQ(w.txtName->text().toStdString(), "Star");
        EXPECT_FALSE(w.txtName->isHidden());
        EXPECT_TRUE(w.cboName->isHidden());
        EXPECT_TRUE(w.txtXY[0]->isHidden());
        // A new bitmap counts as pending until Update: OK is off and the delete button serves as
        // Cancel.
        EXPECT_FALSE(w.cmdOK->isEnabled());
        EXPECT_EQ(w.cmdDelete->text().toStdString(), "Cancel");
        const int size = size32 ? 32 : 16;
        // Eight screen pixels for each bitmap pixel plus the frame on both sides: 130 for size 16,
        // 258 for size 32.
        EXPECT_EQ(w.picEdit->width(), 8 * size + 2);

        ClickPixel(w, 2, 3);
        w.cmdUpdate->click();
        ASSERT_EQ(gBitmaps->Count(), 1);
        // Library positions start at 1.
        BitmapPtr entry = gBitmaps->Item(1L).entry;
        EXPECT_EQ(entry->Name(), "Star");
        EXPECT_EQ(entry->XDim(), size);
        EXPECT_EQ(BlackPixels(*entry), (std::vector<std::string>{"2,3"}));
        // Once stored, the name moves from the text box to the list, and the delete button gets
        // its own meaning back.
        EXPECT_FALSE(w.cboName->isHidden());
        EXPECT_EQ(w.cboName->currentText().toStdString(), "Star");
        EXPECT_EQ(w.lblName->text().toStdString(), "Bitmap name:");
        EXPECT_TRUE(w.cmdOK->isEnabled());
        EXPECT_EQ(w.cmdDelete->text().toStdString(), "&Delete");
    }
}

TEST_F(BitmapWindowTest, EditsReachTheLibraryThroughUpdateAndOkNeverThroughCancelOrClose) {
    // The window opens on "A", the first name, so the clicks below are aimed at this entry.
    BitmapPtr a = LibraryEntry("A", 16);
    LibraryEntry("B", 16);
    gBitmapMode = 3;
    {
        frmBitmap w;
        // This click is undone by Cancel before the window is shown; the next one is used to try
        // each way out.
        ClickPixel(w, 1, 1);
        EXPECT_FALSE(w.cmdOK->isEnabled());
        w.cmdDelete->click();   // Cancel
        // While edits are pending, Close is off, and neither Escape nor the
        // window's close box closes the window: Update or Cancel must come first.
        w.show();
        ClickPixel(w, 2, 2);
        EXPECT_FALSE(w.cmdCancel->isEnabled());
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(&w, &escape);
        // close() returns false when the window refuses its close event.
        EXPECT_FALSE(w.close());
        w.form.cmdCancel_Click();   // the handler refuses as well
        EXPECT_TRUE(w.isVisible());
        EXPECT_FALSE(w.form.unloaded);
        EXPECT_TRUE(w.form.m_Changed);
        w.cmdDelete->click();   // Cancel
        EXPECT_TRUE(w.cmdCancel->isEnabled());
        w.cmdCancel->click();   // Close
        EXPECT_TRUE(w.form.unloaded);
        EXPECT_FALSE(w.isVisible());
        // Neither the pixel at 1,1 nor the one at 2,2 has reached the entry, as both were
        // cancelled.
        EXPECT_TRUE(BlackPixels(*a).empty());
    }
    // Escape on a window without pending edits closes it, as Close does.
    gBitmapMode = 3;
    {
        frmBitmap w;
        w.show();
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(&w, &escape);
        EXPECT_FALSE(w.isVisible());
    }
    gBitmapMode = 3;
    frmBitmap w;
    ClickPixel(w, 4, 5);
    // Update stores the drawing, and OK, which is off while edits are pending, then closes the
    // window.
    w.cmdUpdate->click();
    w.cmdOK->click();
    EXPECT_TRUE(w.form.unloaded);
    EXPECT_EQ(BlackPixels(*a), (std::vector<std::string>{"4,5"}));
}

TEST_F(BitmapWindowTest, InsertAndDeleteThroughTheWindowControls) {
    StartWithOnePage();
    LibraryEntry("Lamp", 16);
    LibraryEntry("Fan", 32);
    LibraryEntry("Pump", 16);
    gBitmapMode = 2;
    {
        frmBitmap w;
        EXPECT_TRUE(w.lblWhite->isHidden());
        // In this mode a bitmap is picked for the page, so the drawing area is off.
        EXPECT_FALSE(w.picEdit->isEnabled());
        ASSERT_EQ(w.cboName->count(), 3);
        // The list is sorted by name, Fan, Lamp, Pump, although Lamp was added first; entry 2 is
        // therefore Pump.
        EXPECT_EQ(w.cboName->itemText(0).toStdString(), "Fan");
        // A name picked in mode 2 can be deleted from the library.
        w.cboName->setCurrentIndex(2);
        // Qt sends activated only for a choice made by the user, so setting the index in code has
        // to be followed by the signal.
        emit w.cboName->activated(2);
        EXPECT_TRUE(w.cmdDelete->isEnabled());
        w.cmdDelete->click();
        EXPECT_EQ(gBitmaps->Count(), 2);
        EXPECT_EQ(gBitmaps->FindByName("Pump"), nullptr);
        EXPECT_EQ(w.cboName->count(), 2);
        // After the deletion the selection goes to the first name, and the bitmap placed below is
        // this Fan.
        EXPECT_EQ(w.cboName->currentText().toStdString(), "Fan");

        w.txtXY[0]->setText("30");
        w.txtXY[1]->setText("40");
        w.txtValue->setText("2");
        w.cmdOK->click();
        EXPECT_TRUE(w.form.unloaded);
    }
    ASSERT_EQ(gPage->Count(), 1);
    auto placed = std::dynamic_pointer_cast<cBitmap>(gPage->Item(1L));
    ASSERT_TRUE(placed);
    EXPECT_EQ(placed->Name(), "Fan");
    EXPECT_EQ(placed->X1(), 30);
    // The top 40 plus Fan's height of 32.
    EXPECT_EQ(placed->Y2(), 72);
    EXPECT_EQ(placed->Value(), 2);
}

TEST_F(BitmapWindowTest, OkKeepsAVariableTheListDoesNotOffer) {
    StartWithOnePage();
    LibraryEntry("Lamp", 16);
    gVar[0].Name = "Count";
    gVar[0].Array = 1;
    gVar[1].Name = "Temperature";   // a Float: the list offers no such type
    gVar[1].Typ = 8;
    gVar[1].Array = 1;
    // One variable of a type the list leaves out, one missing from the variable table, and one the
    // list does offer.
    for (const char* variable : {"Temperature", "Gone", "Count"}) {
        auto placed = std::make_shared<cBitmap>();
        placed->Name("Lamp");
        placed->XDim(16);
        placed->YDim(16);
        placed->Variable(variable);
        gPage->Add(placed);
        // In mode 0 the window edits the current object, so the bitmap must be set here before the
        // window is built.
        gAktObj = placed;
        gBitmapMode = 0;
        frmBitmap w;
        // Only Count is offered, so for the other two names the list has no entry to write back
        // and OK must keep the stored text.
        EXPECT_EQ(w.cboVariable->count(), 1);
        w.cmdOK->click();
        EXPECT_TRUE(w.form.unloaded);
        EXPECT_EQ(placed->Variable(), variable);
    }
}

TEST_F(BitmapWindowTest, FileImportReadsASmallPng) {
    const std::string path = TempDir() + "/arrow.png";
    QImage image(10, 12, QImage::Format_RGB32);
    image.fill(Qt::white);
    image.setPixel(0, 0, qRgb(0, 0, 0));
    image.setPixel(9, 11, qRgb(0, 0, 0));
    // Dark but not black: it is missing from the pixels expected at the end, so it is imported as
    // white.
    image.setPixel(5, 5, qRgb(40, 40, 40));   // dark grey
    ASSERT_TRUE(image.save(QString::fromStdString(path), "PNG"));
    const std::string notPicture = TempDir() + "/notes.bmp";
    WriteFileBytes(notPicture, "no picture");

    // The entry is larger than the picture and has a pixel outside it, which shows what an import
    // does to the rest.
    BitmapPtr a = LibraryEntry("A", 32, {{31, 31}});
    gBitmapMode = 3;
    frmBitmap w;
    // The file has a picture's extension but no picture in it; the import reports this and leaves
    // nothing pending.
    ui->files.push_back(notPicture);
    w.cmdImportFile->click();
    EXPECT_EQ(ui->messages.back().text, "Invalid picture");
    EXPECT_FALSE(w.form.m_Changed);

    ui->files.push_back(path);
    w.cmdImportFile->click();
    EXPECT_EQ(gBitmapImportFile, path);
    EXPECT_TRUE(w.form.m_Changed);
    // The picture, 10 pixels wide, goes into a working picture of the smaller size, 16.
    EXPECT_EQ(picBitmap.Width(), 16);
    w.cmdUpdate->click();
    // The entry keeps its size of 32, while its old pixel at 31,31 is gone: the import replaces
    // the content and does not draw over it.
    EXPECT_EQ(a->XDim(), 32);
    EXPECT_EQ(BlackPixels(*a), (std::vector<std::string>{"0,0", "9,11"}));
}

TEST_F(BitmapWindowTest, FileImportOpeningMakesANewBitmap) {
    const std::string path = TempDir() + "/dot.png";
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(Qt::white);
    image.setPixel(7, 8, qRgb(0, 0, 0));
    ASSERT_TRUE(image.save(QString::fromStdString(path), "PNG"));
    // Mode 5 opens with the file already chosen, so the path must be set before the window is
    // built.
    gBitmapImportFile = path;
    AnswerSizeWindow("Dot", true);   // the picture's size wins over the chosen one
    gBitmapMode = 5;
    frmBitmap w;
    EXPECT_EQ(w.txtName->text().toStdString(), "Dot");
    // The imported picture is pending from the start and can be stored without a click in it.
    EXPECT_TRUE(w.cmdUpdate->isEnabled());
    w.cmdUpdate->click();
    ASSERT_EQ(gBitmaps->Count(), 1);
    EXPECT_EQ(gBitmaps->Item(1L).entry->XDim(), 16);
    EXPECT_EQ(BlackPixels(*gBitmaps->Item(1L).entry), (std::vector<std::string>{"7,8"}));
}

TEST_F(BitmapWindowTest, LargePictureWindowWritesBildBib) {
    Picture pic(3, 2);
    pic.SetPixel(0, 0, 0);
    // Dark grey is written as 0; only the two black pixels become 1.
    pic.SetPixel(2, 0, 0x303030);
    pic.SetPixel(1, 1, 0);
    TheClipboard().SetPicture(pic);
    frmBitmapLarge w;
    EXPECT_EQ(w.windowTitle().toStdString(), "Form1");
    w.Command1->click();   // Paste
    w.Command2->click();   // Copy does nothing
    w.Command3->click();   // Save
    const std::string file = TheProgram().folder + "/bild.bib";
    // Each row of the picture is a line, with a comma after every value, the last one included.
    EXPECT_EQ(ReadFileBytes(file), "1,0,0,\r\n0,1,0,\r\n");
    w.Command3->click();   // saving again replaces the file
    EXPECT_EQ(ReadFileBytes(file), "1,0,0,\r\n0,1,0,\r\n");

    // A scale samples the picture in a grid of that many cells.
    Picture big(40, 20);
    // The black box fills the right half of the top half. Four by two cells are 10 pixels wide and
    // high, so cells 3 and 4 of the first row become 1.
    big.Box(20, 0, 39, 9, 0, true);
    TheClipboard().SetPicture(big);
    // The number at the start of the text counts and the words after it are ignored.
    w.txtWidth->setText("4 cells");
    w.txtHeight->setText("2");
    w.Command1->click();
    w.Command3->click();
    EXPECT_EQ(ReadFileBytes(file), "0,0,1,1,\r\n0,0,0,0,\r\n");
    // Without a picture the text is empty, whatever the scale.
    EXPECT_EQ(BildBibText(std::nullopt, 4, 4), "");
}

TEST_F(BitmapWindowTest, MainWindowEntriesOpenTheBitmapWindow) {
    frmMorvelan main;
    std::vector<int> modes;
    ui->onModal = [&modes](const std::string& window) {
        // The mode is noted at the moment the window is asked for, since the next entry overwrites
        // the global.
        if (window == "frmBitmap") modes.push_back(gBitmapMode);
        return 0;
    };
    for (QAction* a : {main.mnuBitmapNeu, main.mnuBitmapEinfuegen, main.mnuEditBitmap}) {
        EXPECT_TRUE(a->isEnabled());
        a->trigger();
    }
    QAction* button = main.Button(main.tlbButtons, "bitmaps");
    ASSERT_TRUE(button);
    EXPECT_TRUE(button->isEnabled());
    button->trigger();
    main.mnuBitmapImportierenClipboard->trigger();
    EXPECT_EQ(ui->messages.back().text, "No bitmap in clipboard");
    EXPECT_FALSE(main.mnuBitmapImportierenDatei->isEnabled());
    // The three menu entries give 1, 2 and 3 and the toolbar button gives 3 again. The clipboard
    // import adds none, as it stopped at its message.
    EXPECT_EQ(modes, (std::vector<int>{1, 2, 3, 3}));
}
