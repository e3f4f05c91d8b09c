// The windows whose texts go into the project's files, walked box by box: every
// box that takes typing shows a double quote, typed or pasted, as the apostrophe
// the files store; and no two entries of one menu level share an access key.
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
#include <QTextEdit>
#include <functional>
#include <map>
#include <memory>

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

namespace {

// The box's name for a message: its own, or that of the list it edits.
std::string NameOf(const QWidget* box) {
    for (const QWidget* w = box; w; w = w->parentWidget())
        if (!w->objectName().isEmpty() && !w->objectName().startsWith("qt_")) return FromQString(w->objectName());
    return "(unnamed)";
}

void Type(QWidget* box, const QString& text) {
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(box, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(box, &release);
    }
}

// Types, then pastes, a text holding a double quote into every box of the window
// that takes typing; returns what each box showing a double quote shows.
std::map<std::string, std::string> BoxesShowingAQuote(QWidget* window, int& boxes) {
    std::map<std::string, std::string> shown;
    auto check = [&](QWidget* box, const QString& text, const char* how) {
        if (text.contains('"')) shown[NameOf(box) + " " + how] = FromQString(text);
    };
    for (QLineEdit* box : window->findChildren<QLineEdit*>()) {
        if (box->isReadOnly() || qobject_cast<QAbstractSpinBox*>(box->parentWidget())) continue;
        ++boxes;
        box->setEnabled(true);
        box->clear();
        Type(box, "a\"b");
        check(box, box->text(), "typed");
        QApplication::clipboard()->setText("c\"d");
        box->selectAll();
        box->paste();
        check(box, box->text(), "pasted");
    }
    auto multiLine = [&](auto* box) {
        if (box->isReadOnly()) return;
        ++boxes;
        box->setEnabled(true);
        box->clear();
        Type(box, "a\"b");
        check(box, box->toPlainText(), "typed");
        QApplication::clipboard()->setText("c\"d\ne\"");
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

TEST(StoredTextBoxes, EveryBoxShowsAQuoteAsTheApostropheTheFilesStore) {
    for (const WindowCase& c : StoringWindows()) {
        SCOPED_TRACE(c.name);
        InstallBitmapTestUi();
        StartEditor(0);
        gBitmaps = std::make_shared<cBitmaps>();
        const std::unique_ptr<QWidget> window = c.open();
        int boxes = 0;
        const auto shown = BoxesShowingAQuote(window.get(), boxes);
        EXPECT_GT(boxes, 0);
        EXPECT_TRUE(shown.empty()) << ::testing::PrintToString(shown);
    }
}

TEST(StoredTextBoxes, ATypedQuoteIsAnApostropheWhereTheCursorWas) {
    StartEditor(0);
    frmProjectInfo info;
    info.txtComment->setPlainText("ab");
    QTextCursor cursor = info.txtComment->textCursor();
    cursor.setPosition(1);
    info.txtComment->setTextCursor(cursor);
    Type(info.txtComment, "\"");
    EXPECT_EQ(FromQString(info.txtComment->toPlainText()), "a'b");
    EXPECT_EQ(info.txtComment->textCursor().position(), 2);

    LibraryEntry("Lamp", 16);
    gBitmapMode = 3;
    frmBitmap bitmap;
    QLineEdit* variable = bitmap.cboVariable->lineEdit();
    variable->setText("xy");
    variable->setCursorPosition(1);
    Type(variable, "\"");
    EXPECT_EQ(FromQString(variable->text()), "x'y");
    EXPECT_EQ(variable->cursorPosition(), 2);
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
