// The windows whose texts go into the project's files, walked box by box: every
// box that takes typing shows what the files store of what is typed or pasted
// (a double quote as an apostrophe, a character the files' code page cannot
// hold as "?"), and Save writes what the box shows; and no two entries of one
// menu level share an access key.
#include <gtest/gtest.h>

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QCheckBox>
#include <QPushButton>
#include <QTreeWidget>
#include <QTextEdit>
#include <functional>
#include <map>
#include <memory>

#include "definitions/ui/DefinitionWindowDriver.h"
#include "definitions/ui/frmVarDef.h"
#include "dialogs/ui/frmBitmap.h"
#include "dialogs/ui/frmBitmapSize.h"
#include "dialogs/ui/frmPaintObject.h"
#include "dialogs/ui/frmSkalAchsen.h"
#include "editor/BitmapTestSupport.h"
#include "editor/DialogsTestSupport.h"
#include "editor/ui/frmMorvelan.h"
#include "editor/ui/frmPageName.h"
#include "editor/ui/frmProjectInfo.h"
#include "model/cBitmap.h"
#include "platform/qt/Win1252.h"
#include "store/ProjectSet.h"
#include "store/ProjectState.h"
#include "store/TypeTables.h"
#include "support/TestEnvironment.h"

namespace {

// The box's name for a message: its own, or that of the list it edits.
std::string NameOf(const QWidget* box) {
    for (const QWidget* w = box; w; w = w->parentWidget())
        if (!w->objectName().isEmpty() && !w->objectName().startsWith("qt_")) return FromQString(w->objectName());
    return "(unnamed)";
}

// One key press for each character, as a keyboard sends it: a character beyond
// the 16-bit range comes as both its halves at once.
void Type(QWidget* box, const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype len = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString key = text.mid(i, len);
        i += len - 1;
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, key);
        QApplication::sendEvent(box, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, key);
        QApplication::sendEvent(box, &release);
    }
}

// Texts a user types or pastes: a double quote, characters the files' code page
// has no byte for (Polish, an arrow, an emoji beyond the 16-bit range) and one it
// has ("€", "ü").
const QString kTyped = QString::fromUtf8("a\"bł→\U0001F600€");
const QString kPasted = QString::fromUtf8("c\"dü😀ł");
const QString kPastedLines = QString::fromUtf8("c\"d\ne\"→😀€");

// What the files store of the text shown (the text's bytes read back).
QString Stored(const QString& shown) { return ToQString(FromQString(shown)); }

// Types, then pastes, texts with characters the files store otherwise into every
// box of the window that takes typing; returns what each box shows that is not
// what the files would store (a double quote, a character Windows-1252 has no
// byte for).
std::map<std::string, std::string> BoxesNotShowingWhatIsStored(QWidget* window, int& boxes) {
    std::map<std::string, std::string> shown;
    auto check = [&](QWidget* box, const QString& text, const char* how) {
        if (text.contains('"') || Stored(text) != text) shown[NameOf(box) + " " + how] = text.toStdString();
    };
    for (QLineEdit* box : window->findChildren<QLineEdit*>()) {
        if (box->isReadOnly() || qobject_cast<QAbstractSpinBox*>(box->parentWidget())) continue;
        ++boxes;
        box->setEnabled(true);
        box->clear();
        Type(box, kTyped);
        check(box, box->text(), "typed");
        QApplication::clipboard()->setText(kPasted);
        box->selectAll();
        box->paste();
        check(box, box->text(), "pasted");
    }
    auto multiLine = [&](auto* box) {
        if (box->isReadOnly()) return;
        ++boxes;
        box->setEnabled(true);
        box->clear();
        Type(box, kTyped);
        check(box, box->toPlainText(), "typed");
        QApplication::clipboard()->setText(kPastedLines);
        box->selectAll();
        box->paste();
        check(box, box->toPlainText(), "pasted");
    };
    for (QPlainTextEdit* box : window->findChildren<QPlainTextEdit*>()) multiLine(box);
    for (QTextEdit* box : window->findChildren<QTextEdit*>()) multiLine(box);
    return shown;
}

// Each menu level of the window (its menu bar, every menu) whose entries share
// an access key: "level: key caption, caption".
std::vector<std::string> SharedAccessKeys(QWidget* window) {
    std::vector<std::pair<std::string, QList<QAction*>>> levels;
    for (QMenuBar* bar : window->findChildren<QMenuBar*>()) levels.emplace_back(NameOf(bar), bar->actions());
    for (QMenu* menu : window->findChildren<QMenu*>()) levels.emplace_back(NameOf(menu), menu->actions());
    std::vector<std::string> shared;
    for (const auto& [level, actions] : levels) {
        std::map<int, std::string> byKey;
        for (const QAction* a : actions) {
            const QKeySequence key = QKeySequence::mnemonic(a->text());
            if (key.isEmpty()) continue;
            auto [it, fresh] = byKey.emplace(key[0].toCombined(), FromQString(a->text()));
            if (!fresh) shared.push_back(level + ": " + FromQString(key.toString()) + " " + it->second + ", " +
                                         FromQString(a->text()));
        }
    }
    return shared;
}

struct WindowCase {
    const char* name;
    std::function<std::unique_ptr<QWidget>()> open;
};

// Every window whose boxes are stored, in the states that show different boxes.
std::vector<WindowCase> StoringWindows() {
    return {
        {"frmVarDef", [] { return std::make_unique<frmVarDef>(); }},
        {"frmPaintObject text", [] {
             AddTextField(0, 16, "Text");
             return std::make_unique<frmPaintObject>();
         }},
        {"frmPaintObject value", [] {
             PutVariable(1, "Count", 0, 2, 0);
             AddTextField(0, 16, "", 1, "Count");
             return std::make_unique<frmPaintObject>();
         }},
        {"frmPaintObject diagram", [] {
             AddGraph(8, 0, 10, 10, 100, 60);
             return std::make_unique<frmPaintObject>();
         }},
        {"frmPaintObject bargraph", [] {
             AddGraph(9, 0, 10, 10, 100, 60);
             return std::make_unique<frmPaintObject>();
         }},
        {"frmSkalAchsen", [] {
             AddGraph(8, 0, 10, 10, 100, 60)->TickX(10);
             return std::make_unique<frmSkalAchsen>();
         }},
        {"frmBitmap library", [] {
             LibraryEntry("Lamp", 16);
             gBitmapMode = 3;
             return std::make_unique<frmBitmap>();
         }},
        {"frmBitmap insert", [] {
             LibraryEntry("Lamp", 16);
             PutVariable(1, "Count", 0, 2, 0);
             gBitmapMode = 2;
             return std::make_unique<frmBitmap>();
         }},
        {"frmBitmap placed", [] {
             auto entry = LibraryEntry("Lamp", 16);
             PutVariable(1, "Count", 0, 2, 0);
             auto placed = std::make_shared<cBitmap>();
             placed->Tag(ObjectKind::Bitmap);
             placed->Name("Lamp");
             placed->XDim(16);
             placed->YDim(16);
             placed->Initialize();
             gPage->Add(placed);
             gAktObj = placed;
             gBitmapMode = 0;
             return std::make_unique<frmBitmap>();
         }},
        {"frmBitmapSize", [] { return std::make_unique<frmBitmapSize>(); }},
        {"frmPageName new", [] {
             gPageDlgNew = true;
             gPageDlgName = "new";
             return std::make_unique<frmPageName>();
         }},
        {"frmPageName old", [] {
             gPageDlgNew = false;
             gPageDlgName = "old";
             return std::make_unique<frmPageName>();
         }},
        {"frmProjectInfo", [] { return std::make_unique<frmProjectInfo>(); }},
    };
}

}  // namespace

TEST(StoredTextBoxes, EveryBoxShowsWhatTheFilesStore) {
    for (const WindowCase& c : StoringWindows()) {
        SCOPED_TRACE(c.name);
        InstallBitmapTestUi();
        StartEditor(0);
        gBitmaps = std::make_shared<cBitmaps>();
        const std::unique_ptr<QWidget> window = c.open();
        int boxes = 0;
        const auto shown = BoxesNotShowingWhatIsStored(window.get(), boxes);
        EXPECT_GT(boxes, 0);
        EXPECT_TRUE(shown.empty()) << ::testing::PrintToString(shown);
    }
}

// Typed into the middle of a text: the cursor stays after what was typed,
// also where two halves of a character became one "?".
TEST(StoredTextBoxes, WhatIsTypedTurnsWhereTheCursorWas) {
    struct Row {
        const char* typed;
        const char* shown;
        int cursor;
    };
    const Row rows[] = {{"\"", "a'b", 2}, {"ł", "a?b", 2}, {"😀", "a?b", 2}, {"€😀\"", "a€?'b", 4}};
    StartEditor(0);
    LibraryEntry("Lamp", 16);
    gBitmapMode = 3;
    frmProjectInfo info;
    frmBitmap bitmap;
    QLineEdit* variable = bitmap.cboVariable->lineEdit();
    for (const Row& r : rows) {
        SCOPED_TRACE(r.typed);
        info.txtComment->setPlainText("ab");
        QTextCursor cursor = info.txtComment->textCursor();
        cursor.setPosition(1);
        info.txtComment->setTextCursor(cursor);
        Type(info.txtComment, QString::fromUtf8(r.typed));
        EXPECT_EQ(info.txtComment->toPlainText(), QString::fromUtf8(r.shown));
        EXPECT_EQ(info.txtComment->textCursor().position(), r.cursor);

        variable->setText("ab");
        variable->setCursorPosition(1);
        Type(variable, QString::fromUtf8(r.typed));
        EXPECT_EQ(variable->text(), QString::fromUtf8(r.shown));
        EXPECT_EQ(variable->cursorPosition(), r.cursor);
    }
}

// Typed and pasted into a box, kept by Ok or Update, and saved: the files hold
// what the box showed, byte for byte.
TEST(StoredTextBoxes, SaveWritesWhatTheBoxShowed) {
    struct Case {
        const char* name;
        const char* typed;
        const char* pasted;
        const char* shown;
        // Opens the window, puts the text into its box by `enter`, keeps it,
        // and tells what the box showed and which file keeps it.
        std::function<std::pair<QString, std::string>(const std::function<void(QWidget*)>&)> keep;
    };
    const Case cases[] = {
        {"project comment", "Kühlung ", "łazienka", "Kühlung ?azienka",
         [](const std::function<void(QWidget*)>& enter) {
             frmProjectInfo info;
             info.txtComment->clear();
             enter(info.txtComment);
             const QString shown = info.txtComment->toPlainText();
             info.cmdOK->click();
             return std::make_pair(shown, gProjectFile);
         }},
        {"text of a text field", "Größe ", "ł→", "Größe ??",
         [](const std::function<void(QWidget*)>& enter) {
             AddTextField(0, 16, "Old");
             frmPaintObject object;
             object.txtObject->clear();
             enter(object.txtObject);
             const QString shown = object.txtObject->text();
             object.cmdOK->click();
             return std::make_pair(shown, gProjectFile);
         }},
        {"link of a text field", "Seite ", "😀€", "Seite ?€",
         [](const std::function<void(QWidget*)>& enter) {
             AddTextField(0, 16, "Go");
             frmPaintObject object;
             object.chkAdresse->click();
             object.cboAdresse->lineEdit()->clear();
             enter(object.cboAdresse->lineEdit());
             const QString shown = object.cboAdresse->lineEdit()->text();
             object.cmdOK->click();
             return std::make_pair(shown, gProjectFile);
         }},
        {"comment of a variable", "Raum \"", "→ł", "Raum '??",
         [](const std::function<void(QWidget*)>& enter) {
             FillTypeTables(false);
             DefinitionWindow win;
             win.Click(win.w.treeVars, "Float");
             win.w.cmdAdd->click();
             win.w.txtName->setText("Temp");
             win.w.txtComment->clear();
             enter(win.w.txtComment);
             const QString shown = win.w.txtComment->text();
             TestUi().answers = {MsgResult::Yes};
             win.w.cmdUpdate->click();
             return std::make_pair(shown, gVarListFile);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartEditor(0);
        const std::string dir = TempDir();
        gProjectFile = dir + "/plant.mvl";
        gVarListFile = dir + "/plant.lst";
        gBiblioFile = dir + "/plant.bib";
        gMarked = true;
        const auto [shown, file] = c.keep([&c](QWidget* box) {
            Type(box, QString::fromUtf8(c.typed));
            QApplication::clipboard()->setText(QString::fromUtf8(c.pasted));
            if (auto* line = qobject_cast<QLineEdit*>(box)) {
                line->end(false);
                line->paste();
            }
            else if (auto* lines = qobject_cast<QPlainTextEdit*>(box)) lines->paste();
        });
        EXPECT_EQ(shown, QString::fromUtf8(c.shown));
        ASSERT_TRUE(SaveProjectFiles());
        const std::string bytes = ReadFileBytes(file);
        EXPECT_NE(bytes.find(FromQString(shown)), std::string::npos) << FromQString(shown) << " not in " << bytes;
    }
}

TEST(MenuAccessKeys, NoTwoEntriesOfOneMenuLevelShareAKey) {
    frmMorvelan main;
    EXPECT_EQ(SharedAccessKeys(&main), std::vector<std::string>{});
    // Info keeps its key; the entries that gave theirs up still have one.
    EXPECT_EQ(FromQString(QKeySequence::mnemonic(main.mnuInfo->menuAction()->text()).toString()), "Alt+I");
    for (const QAction* moved : {main.mnuSimu->menuAction(), main.mnuDateiEnde, main.mnuEditProperties})
        EXPECT_FALSE(QKeySequence::mnemonic(moved->text()).isEmpty()) << FromQString(moved->text());
    for (const WindowCase& c : StoringWindows()) {
        InstallBitmapTestUi();
        StartEditor(0);
        gBitmaps = std::make_shared<cBitmaps>();
        const std::unique_ptr<QWidget> window = c.open();
        EXPECT_EQ(SharedAccessKeys(window.get()), std::vector<std::string>{}) << c.name;
    }
}
