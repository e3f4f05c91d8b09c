// The boxes with a length limit: typing stops at the limit and a paste or drop
// is cut there, while a text the program shows is never cut, so that storing
// the box again keeps a stored value whole; and the name boxes judge the
// character typed, not the "?" the files' code page would make of it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <functional>
#include <set>

#include "definitions/DefinitionTrees.h"
#include "definitions/DefinitionsTestSupport.h"
#include "definitions/VariableRecords.h"
#include "definitions/ui/DefinitionWindowDriver.h"
#include "definitions/ui/frmVarDef.h"
#include "editor/DialogsTestSupport.h"
#include "editor/EditorState.h"
#include "editor/ui/frmPageName.h"
#include "editor/ui/frmProjectInfo.h"
#include "platform/Legacy.h"
#include "platform/qt/DroppedChars.h"
#include "platform/qt/Win1252.h"
#include "store/InternalVariables.h"
#include "store/ProjectState.h"

namespace {

constexpr int kPasted = 10000;

// A text of 10,000 characters that begins with `start`.
QString Long(const QString& start, QChar fill) { return start + QString(kPasted - start.size(), fill); }

// A paste as the user makes it: the clipboard's text over the whole box.
void PasteInto(QLineEdit* box, const QString& text) {
    QApplication::clipboard()->setText(text);
    box->setEnabled(true);
    box->selectAll();
    box->paste();
}

void TypeInto(QWidget* box, const QString& text) {
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(box, &press);
    }
}

std::string Number(const Variant& v) { return FromQString(QString::number(VariantToDouble(v))); }

// The records the rows below work on: a scalar, an array, a network variable,
// an enumeration with one entry and a comparison.
struct Records {
    int16_t temp = -1, log = -1;
    Records() {
        StartDefinitions();
        temp = NewVariable("Temp", "Float", "", "", 1, 0, 0, 1.0f, "", 0);
        gVar[temp].Laenge = 6;
        log = NewVariable("Log", "unsigned long", "", "", 12, 0, 0, 1.0f, "", 0);
        for (const char* name : {"Level", "Limit", "Alarm"})
            NewVariable(name, "unsigned short", "", "", 1, 0, 0, 1.0f, "", 0);
        SetSnvtRows(0, {{8, "SNVT_count", "unsigned long"}});
        gNV[0].Name = "nviCount";
        gNV[0].TypeID = 8;
        gNV[0].Type = "SNVT_count";
        gNV[0].IO = "input";
        gNV[0].Array = 1;
        gNVCount = 1;
        gEnum[0].Name = "Fan";
        gEnum[0].ID = 42;
        gEnum[0].MaxLen = 5;
        gEnum[0].MaxEntries = 1;
        gEnum[0].Entry.Set(0, "off  ");
        gEnumCount = 1;
        gLogic[0].Name = "Op1";
        gLogic[0].InVars[0] = "Level";
        gLogic[0].InVars[1] = "Limit";
        gLogic[0].Result = "Alarm";
        gLogic[0].Logic = false;
        gLogic[0].CompareRelation = 1;
        gLogicCount = 1;
    }
    std::string Key(int16_t slot) const { return "#" + std::to_string(slot + 1); }
};

}  // namespace

// Every box of the definition window with a limit, pasted with 10,000
// characters: the box keeps what fits, and Update stores exactly that.
TEST(BoxLimits, APasteIsCutAtTheLimitAndUpdateStoresWhatTheBoxHolds) {
    struct Row {
        const char* box;
        int limit;
        QString start;     // the pasted text begins with it; what fits of it is kept
        QChar fill;
        std::function<void(DefinitionWindow&, const Records&)> show;
        std::function<void(DefinitionWindow&)> update;
        std::function<std::string(const Records&)> stored;
        std::string expected;
    };
    auto variable = [](bool array) {
        return [array](DefinitionWindow& win, const Records& r) { win.Click(win.w.treeVars, r.Key(array ? r.log : r.temp)); };
    };
    auto updateVariable = [](DefinitionWindow& win) {
        TestUi().answers = {MsgResult::Yes, MsgResult::No, MsgResult::No};
        win.w.cmdUpdate->click();
    };
    auto updateNV = [](DefinitionWindow& win) {
        TestUi().answers = {MsgResult::Yes, MsgResult::No, MsgResult::No, MsgResult::No};
        win.w.cmdSNVTupdate->click();
    };
    auto updateEnum = [](DefinitionWindow& win) {
        TestUi().answers = {MsgResult::Yes};
        win.w.cmdUpdateEnum->click();
    };
    const Row rows[] = {
        {"txtName", 40, "", 'N', variable(false), updateVariable,
         [](const Records& r) { return gVar[r.temp].Name; }, std::string(40, 'N')},
        {"txtElements", 5, "00012", '9', variable(false), updateVariable,
         [](const Records& r) { return std::to_string(gVar[r.temp].Array); }, "12"},
        {"txtLen", 2, "12", '9', variable(false), updateVariable,
         [](const Records& r) { return std::to_string(gVar[r.temp].Laenge); }, "12"},
        {"txtDecimals", 2, "02", '9', variable(false), updateVariable,
         [](const Records& r) { return std::to_string(gVar[r.temp].Dezimal); }, "2"},
        {"txtScale", 10, "0000000025", '9', variable(false), updateVariable,
         [](const Records& r) { return Number(gVar[r.temp].Faktor); }, "25"},
        {"txtOffset", 10, "0000000125", '9', variable(false), updateVariable,
         [](const Records& r) { return Number(gVar[r.temp].Offset); }, "125"},
        {"txtPopup", 5, "00015", '9', variable(false), updateVariable,
         [](const Records& r) { return FromQString(QString::number(gVar[r.temp].PopupValue)); }, "15"},
        // The initial value takes as many characters as the variable's length.
        {"txtInit", 6, "000042", '9', variable(false), updateVariable,
         [](const Records& r) { return Number(gVar[r.temp].Init); }, "42"},
        {"txtBlock", 3, "004", '9', variable(true), updateVariable,
         [](const Records& r) { return std::to_string(gVar[r.log].BlockLen); }, "4"},
        {"txtSNVTName", 16, "nvi", 'A', [](DefinitionWindow& win, const Records&) {
             win.Page(0);
             win.Click(win.w.treeSNVT, "#1");
         }, updateNV, [](const Records&) { return gNV[0].Name; }, "nvi" + std::string(13, 'A')},
        {"txtSNVTComment", 255, "", 'c', [](DefinitionWindow& win, const Records&) {
             win.Page(0);
             win.Click(win.w.treeSNVT, "#1");
         }, updateNV, [](const Records&) { return gNV[0].Cmt; }, std::string(255, 'c')},
        {"txtEnumComment", 255, "", 'e', [](DefinitionWindow& win, const Records&) {
             win.Page(1);
             win.Click(win.w.treeEnum, "Fan");
         }, updateEnum, [](const Records&) { return gEnum[0].Cmt; }, std::string(255, 'e')},
        // An entry takes as many characters as the enumeration's length.
        {"txtEnumEntry", 5, "slowx", 'y', [](DefinitionWindow& win, const Records&) {
             win.Page(1);
             win.Click(win.w.treeEnum, EnumEntryKey(42, 0));
         }, updateEnum, [](const Records&) { return std::string(gEnum[0].Entry[0]); }, "slowx"},
        {"txtLogic", 40, "", 'L', [](DefinitionWindow& win, const Records&) {
             win.Page(4);
             win.Click(win.w.treeLogic, "#Op1");
         }, [](DefinitionWindow& win) {
             TestUi().answers = {MsgResult::Yes, MsgResult::No, MsgResult::No};
             win.w.cmdLogicUpdate->click();
         }, [](const Records&) { return gLogic[0].Name; }, std::string(40, 'L')},
    };
    std::set<std::string> walked;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.box);
        walked.insert(row.box);
        const Records records;
        DefinitionWindow win;
        row.show(win, records);
        auto* box = win.w.findChild<QLineEdit*>(row.box);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(InputLimit(box), row.limit);
        PasteInto(box, Long(row.start, row.fill));
        EXPECT_EQ(box->text().size(), row.limit);
        EXPECT_EQ(box->cursorPosition(), row.limit);
        // Typing stops at the limit too.
        TypeInto(box, "7");
        EXPECT_EQ(box->text().size(), row.limit);
        row.update(win);
        EXPECT_EQ(row.stored(records), row.expected) << ::testing::PrintToString(TestUi().Texts());
    }
    // The walk covers every box of the window that has a limit.
    const Records records;
    DefinitionWindow win;
    win.Click(win.w.treeVars, records.Key(records.temp));
    win.Page(1);
    win.Click(win.w.treeEnum, EnumEntryKey(42, 0));
    for (QLineEdit* box : win.w.findChildren<QLineEdit*>()) {
        if (InputLimit(box) > 0) {
            EXPECT_TRUE(walked.count(FromQString(box->objectName()))) << box->objectName().toStdString();
        }
    }
}

// A paste into the middle keeps the text around it and takes what fits; one
// into a full box changes nothing, and a drop is cut as a paste is.
TEST(BoxLimits, WhatComesInIsCutWhereItCameIn) {
    const Records records;
    DefinitionWindow win;
    win.Click(win.w.treeVars, records.Key(records.temp));
    QLineEdit* name = win.w.txtName;
    name->setText("ab");
    win.w.m_Changed = false;
    name->setCursorPosition(1);
    QApplication::clipboard()->setText(Long("", 'x'));
    name->paste();
    EXPECT_EQ(FromQString(name->text()), "a" + std::string(38, 'x') + "b");
    EXPECT_EQ(name->cursorPosition(), 39);
    EXPECT_TRUE(win.w.m_Changed);

    // Full: the paste is refused whole, and the page does not enter the edit mode.
    name->setText(QString(40, 'f'));
    win.w.m_Changed = false;
    name->setCursorPosition(3);
    name->paste();
    EXPECT_EQ(name->text(), QString(40, 'f'));
    EXPECT_FALSE(win.w.m_Changed);

    // A drop of text brings in what fits at the place it lands.
    name->setText("drop");
    auto mime = std::make_unique<QMimeData>();
    mime->setText(Long("", 'd'));
    const QPoint at(name->width() - 2, name->height() / 2);
    QDragEnterEvent enter(at, Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(name, &enter);
    QDropEvent drop(QPointF(at), Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(name, &drop);
    EXPECT_EQ(name->text().size(), 40);
    // The box's own text stays whole around what came in.
    QString around = name->text();
    around.remove(around.indexOf(QString(36, 'd')), 36);
    EXPECT_EQ(around, "drop") << name->text().toStdString();
}

// Texts the program shows are never cut: a stored name of 50 characters, the
// clock's 16-character initial value and an initial value longer than its
// variable's length stay whole when Update stores another field of their
// variable; typing and pasting into such a box add nothing.
TEST(BoxLimits, StoredTextsLongerThanTheLimitStayWholeThroughUpdate) {
    StartDefinitions();
    gVarCount = InitInternalVariables();
    const std::string fifty(50, 'V');
    const int16_t named = NewVariable(fifty, "Float", "", "", 1, 0, 0, 1.0f, "", 0);
    const int16_t wide = NewVariable("Wide", "Float", "", "", 1, 0, 0, 1.0f, "", 0);
    gVar[wide].Laenge = 3;
    gVar[wide].Init = std::string("1234.5");
    ASSERT_EQ(gVar[1].Name, "InternalTime");
    const std::string clock = VariantToText(gVar[1].Init);
    ASSERT_EQ(clock.size(), 16u);
    struct Case {
        int16_t slot;
        std::function<std::string()> kept;
        std::string expected;
    };
    const Case cases[] = {
        {named, [named] { return gVar[named].Name; }, fifty},
        {1, [] { return VariantToText(gVar[1].Init); }, clock},
        {wide, [wide] { return VariantToText(gVar[wide].Init); }, "1234.5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        DefinitionWindow win;
        win.Click(win.w.treeVars, "#" + std::to_string(c.slot + 1));
        QLineEdit* box = c.slot == named ? win.w.txtName : win.w.txtInit;
        EXPECT_EQ(FromQString(box->text()), c.expected);
        box->end(false);
        TypeInto(box, "1");
        QApplication::clipboard()->setText("12");
        box->paste();
        EXPECT_EQ(FromQString(box->text()), c.expected);
        win.w.txtComment->setText("changed");
        TestUi().answers = {MsgResult::Yes, MsgResult::No, MsgResult::No};
        win.w.cmdUpdate->click();
        EXPECT_EQ(gVar[c.slot].Comment, "changed") << ::testing::PrintToString(TestUi().Texts());
        EXPECT_EQ(c.kept(), c.expected);
    }
}

// Every character from 0x80 to 0x17F typed into a name box is discarded by
// the name boxes' rule (all lie above code 122), none becomes "?"; what the
// rule lets through still passes, and a paste keeps the "?" of a character the
// files cannot hold.
TEST(BoxLimits, NameBoxesJudgeTheCharacterTyped) {
    const Records records;
    DefinitionWindow win;
    win.Click(win.w.treeVars, records.Key(records.temp));
    win.Page(1);
    win.Click(win.w.treeEnum, "Fan");
    win.Page(0);
    win.Click(win.w.treeSNVT, "#1");
    for (QLineEdit* box : {win.w.txtName, win.w.txtEnumName, win.w.txtSNVTName}) {
        SCOPED_TRACE(box->objectName().toStdString());
        box->setEnabled(true);
        std::string kept;
        for (char16_t c = 0x80; c <= 0x17F; ++c) {
            box->setText("Z");
            TypeInto(box, QString(QChar(c)));
            if (box->text() != "Z") kept += FromQString(QString(QChar(c))) + " ";
        }
        EXPECT_EQ(kept, "");
        box->setText("");
        TypeInto(box, QString::fromUtf8("Zł._9\U0001F600 @"));
        EXPECT_EQ(FromQString(box->text()), "Z_9@");
        box->selectAll();
        QApplication::clipboard()->setText(QString::fromUtf8("Zł"));
        box->paste();
        EXPECT_EQ(FromQString(box->text()), "Z?");
        // Delete types no character: it deletes, whatever text its key carries.
        box->setCursorPosition(0);
        QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier, QString(QChar(127)));
        QApplication::sendEvent(box, &del);
        EXPECT_EQ(FromQString(box->text()), "?");
    }
}

// The other dialogs' limited boxes: the page name, the program identifier and
// the project comment take what fits of a paste, and Ok stores it.
TEST(BoxLimits, PageNameAndProjectSettingsTakeWhatFitsOfAPaste) {
    StartEditor(0);
    InitInternalVariables();
    gPageDlgNew = false;
    gPageDlgName = "old";
    {
        frmPageName page;
        EXPECT_EQ(InputLimit(page.txtName), 40);
        PasteInto(page.txtName, Long("", 'P'));
        EXPECT_EQ(page.txtName->text().size(), 40);
        page.cmdOK->click();
    }
    EXPECT_EQ(gPage->Name(), std::string(40, 'P'));

    {
        frmProjectInfo info;
        EXPECT_EQ(InputLimit(info.txtID), 8);
        PasteInto(info.txtID, Long("", 'I'));
        info.txtComment->setPlainText("ab");
        QTextCursor at = info.txtComment->textCursor();
        at.setPosition(1);
        info.txtComment->setTextCursor(at);
        QApplication::clipboard()->setText(Long("", 'c'));
        info.txtComment->paste();
        EXPECT_EQ(info.txtComment->textCursor().position(), 254);
        TestUi().answers = {MsgResult::OK};
        info.cmdOK->click();
    }
    EXPECT_EQ(gProject.ProgramID, std::string(8, 'I'));
    EXPECT_EQ(gProject.Comment, "a" + std::string(253, 'c') + "b");

    // A comment stored longer than the limit is shown and kept whole.
    gProject.Comment = std::string(300, 'k');
    {
        frmProjectInfo info;
        EXPECT_EQ(info.txtComment->toPlainText().size(), 300);
        info.cmdOK->click();
    }
    EXPECT_EQ(gProject.Comment, std::string(300, 'k'));
}
