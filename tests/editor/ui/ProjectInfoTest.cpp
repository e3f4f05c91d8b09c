/*
 * Tests the project settings dialog and what its Ok hands on. The dialog loads gProject when it is
 * constructed; Ok compares, asks for confirmation where a new application would be needed, and
 * only then stores the settings, mirrors the flags into the internal variables and marks the
 * project unsaved. The main window shows the result in its status bar. The last test follows a
 * comment of several lines through saving and opening a project file. Answers and file names are
 * queued before the click that uses them, because the message or file box returns at once.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>

#include "editor/EditorState.h"
#include "editor/ProjectSettings.h"
#include "dialogs/ui/PageSpinner.h"
#include "editor/ui/StatusPanels.h"
#include "editor/ui/frmMorvelan.h"
#include "editor/ui/frmProjectInfo.h"
#include "platform/Platform.h"
#include "store/InternalVariables.h"
#include "data/Lookups.h"
#include "store/ProjectState.h"
#include "data/Tables.h"
#include "support/TestEnvironment.h"

#include <filesystem>

namespace {

// A variable that does not exist gives an empty Variant; without the check, the -1 of a failed
// search would be used as an index.
Variant InitOf(const char* name) {
    const int16_t slot = FindVarIndex(name);
    return slot < 0 ? Variant{} : gVar[static_cast<size_t>(slot)].Init;
}

// Variables that keep a history array.
void HistoryArrays(int count) {
    // Fills consecutive slots from 100 on: a count of 12 gives hist0 to hist11 in slots 100 to
    // 111. The index is not checked, so the count must stay within the table.
    for (int i = 0; i < count; ++i) {
        tVariable& v = gVar[static_cast<size_t>(100 + i)];
        v.Name = "hist" + std::to_string(i);
        v.Array = 5;
        v.SavingCycle = 3;
    }
}

// Types into the box as the keyboard does, key by key; "\r" is the Enter key.
void Type(QWidget* box, const QString& text) {
    for (const QChar ch : text) {
        // Qt's key codes for letters equal the capital letter's character code, so "p" is sent
        // with the code of "P". The event's text still carries the character as given, so small
        // letters arrive as small letters.
        const int key = ch == QLatin1Char('\r') ? int(Qt::Key_Return) : int(ch.toUpper().unicode());
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(ch));
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(box, &press);
        QApplication::sendEvent(box, &release);
    }
}

}  // namespace

TEST(ProjectInfo, ShortIdentifierIsPaddedAndAnUntouchedDialogAsksNothing) {
    InitInternalVariables();
    {
        frmProjectInfo dlg;
        // The identifier is filled up with blanks on the left to eight characters: five blanks and
        // "abc".
        dlg.txtID->setText("abc");
        TestUi().answers.push_back(MsgResult::OK);
        dlg.cmdOK->click();
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
    }
    ASSERT_EQ(TestUi().messages.size(), 1u);
    EXPECT_EQ(TestUi().messages[0].title, "New Application");
    EXPECT_EQ(TestUi().messages[0].buttons, MsgButtons::OKCancel);
    EXPECT_EQ(TestUi().messages[0].icon, MsgIcon::Question);
    EXPECT_EQ(TestUi().messages[0].text,
              "When you change Filetransfer, Maximum Buffer or Program ID,\r\n"
              "then you have to generate a new application !\r\nDo you want to proceed ?");
    EXPECT_EQ(gProject.ProgramID, "     abc");
    EXPECT_FALSE(gSaved);   // a change marks the project unsaved

    // Reset so that the second Ok can show it leaves the flag alone.
    gSaved = true;
    frmProjectInfo again;
    EXPECT_EQ(again.txtID->text().toStdString(), "     abc");
    again.cmdOK->click();
    EXPECT_EQ(again.result(), QDialog::Accepted);
    // Still the one message from before: the dialog was loaded with the padded identifier, so Ok
    // finds nothing different and does not ask again.
    EXPECT_EQ(TestUi().messages.size(), 1u);
    EXPECT_TRUE(gSaved);   // nothing changed
}

TEST(ProjectInfo, TheQuestionComesOnlyForTransferBufferOrIdentifier) {
    InitInternalVariables();
    {
        frmProjectInfo dlg;   // only the poll flag: no question, stored
        // No answer is queued here, since this flag alone must not raise the question.
        dlg.chkPollNV->setChecked(true);
        dlg.cmdOK->click();
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
    }
    EXPECT_TRUE(TestUi().messages.empty());
    EXPECT_TRUE(gProject.PollNV);
    EXPECT_FALSE(gSaved);

    frmProjectInfo dlg;   // the file-transfer flag asks; Cancel keeps everything as it was
    dlg.chkFileXfer->setChecked(true);
    // This flag would not need the question by itself, but it shares the fate of the other:
    // nothing is stored until the question is answered, so Cancel holds back both.
    dlg.chkTurn->setChecked(true);
    TestUi().answers.push_back(MsgResult::Cancel);
    dlg.cmdOK->click();
    EXPECT_EQ(TestUi().messages.size(), 1u);
    EXPECT_FALSE(gProject.FileXfer);
    EXPECT_FALSE(gProject.Turn);
    EXPECT_NE(dlg.result(), QDialog::Accepted);
    // The dialog stayed open with its ticks after Cancel, so a second Ok on the same dialog can
    // carry the changes through.
    TestUi().answers.push_back(MsgResult::OK);
    dlg.cmdOK->click();
    EXPECT_TRUE(gProject.FileXfer);
    EXPECT_TRUE(gProject.Turn);
}

TEST(ProjectInfo, OkMirrorsTheFlagsIntoTheInternalVariables) {
    InitInternalVariables();
    struct Case {
        bool english, invert, jump;
        int dec;
        int16_t r0Inv, j2p0, decChar;
    };
    // r0Inv packs two flags: bit 0 is the inverted row, bit 1 the English language, so both
    // together give 3 and English alone gives 2. decChar is the character code of the decimal
    // sign: 46 is the point for index 1, 44 the comma for index 0.
    const Case cases[] = {
        {true, true, true, 1, 3, 1, 46},
        {true, false, false, 0, 2, 0, 44},
        {false, true, false, 1, 1, 0, 46},
        {false, false, true, 0, 0, 1, 44},
    };
    for (const Case& c : cases) {
        // The language is not a field of this dialog; Ok takes it from the global, so it is set
        // for each case.
        gEnglish = c.english;
        frmProjectInfo dlg;
        dlg.chkInvert0->setChecked(c.invert);
        dlg.chkJump0->setChecked(c.jump);
        // Tied to the jump flag, and the next one to its opposite, so both are seen on and off
        // without columns of their own: a jump of 1 means __Turn 1 and __InitNV 0.
        dlg.chkTurn->setChecked(c.jump);
        dlg.chkInitNV->setChecked(!c.jump);
        dlg.cboDecChar->setCurrentIndex(c.dec);
        dlg.cmdOK->click();
        EXPECT_EQ(InitOf("__R0Inv"), Variant{c.r0Inv});
        EXPECT_EQ(InitOf("__J2P0"), Variant{c.j2p0});
        EXPECT_EQ(InitOf("__DecChar"), Variant{c.decChar});
        EXPECT_EQ(InitOf("__Turn"), Variant{c.j2p0});
        EXPECT_EQ(InitOf("__InitNV"), Variant{static_cast<int16_t>(1 - c.j2p0)});
        EXPECT_EQ(gProject.DecChar, c.dec);
        const ProjectPanelTexts panels = ProjectPanels();
        // A flag that is off leaves a single blank in its panel and not an empty text.
        EXPECT_EQ(panels.jump, c.jump ? "Jump to Page 0" : " ");
        EXPECT_EQ(panels.row0, c.invert ? "Row 0 invers" : " ");
    }
    EXPECT_EQ(ProjectPanels().programId, "Program-ID: Kelvaris");
}

TEST(ProjectInfo, MissingInternalVariablesAreSkipped) {
    frmProjectInfo dlg;
    dlg.chkInvert0->setChecked(true);
    // The internal variables were not set up here. Ok still stores the setting in gProject and
    // neither creates the missing variable nor fails.
    dlg.cmdOK->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_TRUE(gProject.Invert0);
    EXPECT_EQ(FindVarIndex("__R0Inv"), -1);
}

TEST(ProjectInfo, BufferCountKeepsBetweenArraysInUseAndFifty) {
    HistoryArrays(12);
    // Fewer buffers than the 12 arrays in use; the dialog lifts the number to 12 as it opens, and
    // the arrow cannot go below that.
    gProject.MaxArrayBuffers = 10;
    {
        frmProjectInfo dlg;
        EXPECT_EQ(dlg.txtMaxBuffer->text().toStdString(), "12");
        EXPECT_TRUE(dlg.txtMaxBuffer->isReadOnly());
        dlg.UpDown1->downButton->click();
        EXPECT_EQ(dlg.txtMaxBuffer->text().toStdString(), "12");
        // From 12, 45 steps would reach 57, so the value has to stop at 50.
        for (int i = 0; i < 45; ++i) dlg.UpDown1->upButton->click();
        EXPECT_EQ(dlg.txtMaxBuffer->text().toStdString(), "50");
        dlg.cmdAbbrechen->click();
    }
    // The lift to 12 was written when the dialog opened. Only the 50 set with the arrows is
    // dropped by Cancel.
    EXPECT_EQ(gProject.MaxArrayBuffers, 12);   // the raise stays after Cancel
    EXPECT_TRUE(TestUi().messages.empty());
}

TEST(ProjectInfo, CommentSetsThePhoneNumberAndIsCut) {
    frmProjectInfo dlg;
    // What follows "@#" becomes the phone number. Line ends are stored as "\r\n" and turned back
    // into "\n" for the text box.
    dlg.txtComment->setPlainText("Plant 7\nmodem @#0815");
    dlg.cmdOK->click();
    EXPECT_EQ(gProject.Comment, "Plant 7\r\nmodem @#0815");
    EXPECT_EQ(gPhone, "0815");

    frmProjectInfo again;
    EXPECT_EQ(again.txtComment->toPlainText().toStdString(), "Plant 7\nmodem @#0815");
    again.txtComment->setPlainText(QString(300, 'x'));
    // The cut to 255 characters happens as soon as the text is set, before Ok.
    EXPECT_EQ(again.txtComment->toPlainText().size(), 255);
    again.cmdOK->click();
    // The new comment has no "@#", so the old number is cleared instead of being kept.
    EXPECT_EQ(gPhone, "");
}

TEST(ProjectInfo, MenuEntryOpensTheDialogAndShowsTheSettingsInTheStatusBar) {
    frmMorvelan w;
    ASSERT_TRUE(w.mnuProjectSetting->isEnabled());
    // The scripted window call only records the name and opens no dialog, so the test makes the
    // changes itself; the command must refresh the status bar after the call returns.
    gProject.Jump0 = true;   // as the dialog's OK leaves it
    gProject.ProgramID = "    Demo";
    w.mnuProjectSetting->trigger();
    ASSERT_EQ(TestUi().modalWindows.size(), 1u);
    EXPECT_EQ(TestUi().modalWindows[0], "frmProjectInfo");
    EXPECT_EQ(w.StatusBar1->PanelText(5), "Jump to Page 0");
    EXPECT_EQ(w.StatusBar1->PanelText(6), " ");
    // The blank after the colon is followed by the four blanks that pad the identifier, which
    // makes five in a row.
    EXPECT_EQ(w.StatusBar1->PanelText(7), "Program-ID:     Demo");
}

// "Plant room", Enter, "Building B", Ok, Save: the comment is written over two
// lines, and Open brings it back whole with the program identifier and the
// decimal character; the next Save writes the same bytes.
TEST(ProjectInfo, ACommentOfSeveralLinesComesBackFromSaveAndOpen) {
    ThePlatform().info.commandLine = "";
    frmMorvelan w;
    {
        frmProjectInfo dlg;
        dlg.txtID->setText("PLANT-01");
        dlg.cboDecChar->setCurrentIndex(1);
        // Typed key by key, so that the line break comes from the Enter key as it does for a user.
        Type(dlg.txtComment, "Plant room\rBuilding B");
        dlg.cmdOK->click();
    }
    EXPECT_EQ(gProject.Comment, "Plant room\r\nBuilding B");
    const std::string path = TempDir() + "/plant.mvl";
    TestUi().files.push_back(path);
    w.mnuProjectSaveas->trigger();
    const std::string saved = ReadFileBytes(path);
    // The line break stands inside the quotes, so the record runs over two lines of the file;
    // reading it line by line would end the comment after "Plant room".
    const std::string record = ",#FALSE#,1,\"Plant room\r\nBuilding B\"\r\n";
    // The subtraction below is unsigned and would wrap round for a shorter file, so the test stops
    // here in that case.
    ASSERT_GT(saved.size(), record.size());
    EXPECT_EQ(saved.substr(saved.size() - record.size()), record);

    // Wiped so that the values checked after Open can only have come from the file.
    gProject.Comment.clear();
    gProject.ProgramID = "Other";
    // The changed identifier made Ok ask its question; the list is emptied so that a message found
    // below must come from Open.
    TestUi().messages.clear();
    TestUi().files.push_back(path);
    w.mnuProjectOpen->trigger();
    EXPECT_TRUE(TestUi().messages.empty()) << TestUi().messages[0].text;
    EXPECT_EQ(gProject.Comment, "Plant room\r\nBuilding B");
    EXPECT_EQ(gProject.ProgramID, "PLANT-01");
    EXPECT_EQ(gProject.DecChar, 1);
    EXPECT_EQ(w.StatusBar1->PanelText(7), "Program-ID: PLANT-01");
    {
        frmProjectInfo again;
        EXPECT_EQ(again.txtComment->toPlainText().toStdString(), "Plant room\nBuilding B");
    }
    // No file name is queued this time: Save writes to the path that was opened.
    w.mnuProjectSave->trigger();
    EXPECT_EQ(ReadFileBytes(path), saved);
}
