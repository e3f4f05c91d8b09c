#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <fstream>
#include <functional>

#include "editor/DialogsTestSupport.h"
#include "definitions/ui/frmVarDef.h"
#include "dialogs/ui/frmBitmapSize.h"
#include "dialogs/ui/frmPaintObject.h"
#include "editor/ClipboardCommands.h"
#include "editor/UndoRedo.h"
#include "editor/UndoRing.h"
#include "editor/ui/frmPageName.h"
#include "model/cPages.h"
#include "platform/Platform.h"
#include "store/ProjectFile.h"
#include "platform/qt/Win1252.h"
#include "support/ScriptedUi.h"
#include "support/TestEnvironment.h"

namespace {

// A scripted Ui whose modal windows run a function in place of the dialog.
class WindowUi : public ScriptedUi {
public:
    std::function<int(const std::string&)> onModal;
    int RunModal(const std::string& window) override { return onModal ? onModal(window) : 0; }
};

// Pastes into the box as the clipboard would: the selection is replaced.
std::string Pasted(QLineEdit* box, const QString& text) {
    box->selectAll();
    box->insert(text);
    return FromQString(box->text());
}

}  // namespace

TEST(TypedText, BoxesDropTabsLineEndsAndQuotesFromNames) {
    StartEditor(0);
    AddTextField(0, 0, "Old");
    frmPaintObject object;
    // A text shows a double quote as the apostrophe the project file stores.
    EXPECT_EQ(Pasted(object.txtObject, "a\tb\r\nc\"d"), "abc'd");
    EXPECT_EQ(Pasted(object.cboAdresse->lineEdit(), "l\ti\"n\r\nk"), "link");
    gPageDlgNew = true;
    frmPageName page;
    EXPECT_EQ(Pasted(page.txtName, "p\"a\tg\re\n"), "page");
    frmBitmapSize bitmap;
    EXPECT_EQ(Pasted(bitmap.txtName, "b\"m\t1\r\n"), "bm1");
    frmVarDef variables;
    EXPECT_EQ(Pasted(variables.txtName, "v\"a\tr\r\n"), "var");
    // Typing keeps the cursor where it was.
    object.txtObject->setText("xy");
    object.txtObject->setCursorPosition(1);
    object.txtObject->insert("\t1");
    EXPECT_EQ(FromQString(object.txtObject->text()), "x1y");
    EXPECT_EQ(object.txtObject->cursorPosition(), 2);
}

// A double quote typed into a text is an apostrophe at once: in the box, in the
// field, on the canvas, and after saving and reading the project again.
TEST(TypedText, AQuoteInATextIsWhatTheProjectFileKeeps) {
    auto ui = std::make_shared<WindowUi>();
    ThePlatform().ui = ui;
    StartEditor(0);
    auto field = AddTextField(0, 16, "Sa\"id");
    gMarked = true;
    std::string shown, typed;
    ui->onModal = [&](const std::string& window) {
        if (window != "frmPaintObject") return 0;
        frmPaintObject d;
        shown = FromQString(d.txtObject->text());
        d.txtObject->end(false);
        d.txtObject->insert("\"x\"");
        typed = FromQString(d.txtObject->text());
        d.cmdOK->click();
        return d.result();
    };
    mnuEditProperties_Click();
    EXPECT_EQ(shown, "Sa'id");
    EXPECT_EQ(typed, "Sa'id'x'");
    EXPECT_EQ(field->Text(), "Sa'id'x'");

    const std::string path = TempDir() + "/quotes.mvl";
    ASSERT_TRUE(SaveProjectFile(path));
    ASSERT_TRUE(ReadProjectFile(path, false));
    ASSERT_EQ(gPage->Count(), 1);
    EXPECT_EQ(std::dynamic_pointer_cast<cText>(gPage->Item(1L))->Text(), "Sa'id'x'");
}

// A pasted TAB once broke every record of the page: Undo then emptied it.
TEST(TypedText, PastedTabNeverReachesTheFieldItsRecordOrTheUndoRing) {
    auto ui = std::make_shared<WindowUi>();
    ThePlatform().ui = ui;
    StartEditor(0);
    AddLine(ObjectKind::Line, 1, 1, 30, 30);
    auto field = AddTextField(0, 16, "Old");
    SaveUndo(UndoKind::ObjectsChanged);
    gMarked = true;
    ui->onModal = [](const std::string& window) {
        if (window != "frmPaintObject") return 0;
        frmPaintObject d;
        Pasted(d.txtObject, "Ne\tw\r\n!");
        d.cmdOK->click();
        return d.result();
    };
    mnuEditProperties_Click();
    EXPECT_EQ(field->Text(), "New!");
    const std::string record = field->Copy(false);
    ASSERT_EQ(BuildObjects(record).size(), 1u);

    UndoStep();
    ASSERT_EQ(gPage->Count(), 2);
    EXPECT_EQ(std::dynamic_pointer_cast<cText>(gPage->Item(2L))->Text(), "Old");
    RedoStep();
    ASSERT_EQ(gPage->Count(), 2);
    EXPECT_EQ(std::dynamic_pointer_cast<cText>(gPage->Item(2L))->Text(), "New!");
    EXPECT_TRUE(ui->messages.empty());
}

// What a clipboard record brings in: CR or LF inside a text becomes a blank.
TEST(TypedText, RecordsBringNoLineEndsIntoTexts) {
    StartEditor(0);
    const std::string records = "10\t0\t24\t0\t8\tA\rB\t0\tFalse\t\t0\t0\t0\t\t\t0\t\r\n"
                                "20\tre\nmark\t\r\n";
    std::string text = records;
    PasteObjects(text);
    ASSERT_EQ(gPage->Count(), 2);
    EXPECT_EQ(std::dynamic_pointer_cast<cText>(gPage->Item(1L))->Text(), "A B");
    EXPECT_EQ(gPage->Item(2L)->Copy(false), "20\tre mark\t\r\n");
}

// What a project file brings in: a TAB inside a text, a remark or a bitmap name
// becomes a blank, so the page's records and snapshots stay readable.
TEST(TypedText, ProjectFilesBringNoTabsIntoTexts) {
    StartEditor(0);
    const std::string path = TempDir() + "/tabs.mvl";
    {
        std::ofstream file(path, std::ios::binary);
        file << "\"Version 1.9.135 1.4\"\r\n"
                "\"#Page\",1,\"Main\",0,0,239,127,5\r\n"
                "\"Text\",16,24,32,32,\"H\ti\",\"\",0,#FALSE#,0,0,0,\"\",\"\",0\r\n"
                "\"REM\",\"No\tte\"\r\n"
                "\"Bitmap\",\"B\tm\",10,20,\"\",3\r\n";
    }
    ASSERT_TRUE(ReadProjectFile(path, false));
    ASSERT_EQ(gPage->Count(), 3);
    std::string records;
    for (const PageObjectPtr& o : *gPage) records += o->Copy(false);
    EXPECT_NE(records.find("\tH i\t"), std::string::npos) << records;
    EXPECT_NE(records.find("\tNo te\t"), std::string::npos) << records;
    EXPECT_NE(records.find("\tB m\t"), std::string::npos) << records;
    EXPECT_EQ(BuildObjects(records).size(), 3u);
}
