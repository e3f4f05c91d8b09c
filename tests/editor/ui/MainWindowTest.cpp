/*
 * Checks the main window's menus, bars, start state and commands by building a fresh frmMorvelan
 * in each test, without showing it. Commands are run by triggering their actions, and the results
 * are read back both from the window's widgets and from globals such as gVersion, gTool and
 * gLinkTree. Two helpers flatten menus and tool bars into lists of strings, so that a whole layout
 * is compared in one step. Tests that prepare a global do so after the window is built and before
 * the command that reads it. Message boxes and modal windows are read from the records of
 * TestUi().
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <string>
#include <vector>

#include "editor/EditorState.h"
#include "editor/UndoRing.h"
#include "editor/ui/CanvasWidget.h"
#include "editor/ui/StatusPanels.h"
#include "editor/ui/frmMorvelan.h"
#include "platform/Platform.h"
#include "support/TestEnvironment.h"

namespace {

// One line per menu entry: the path of objectNames, the caption, the shortcut
// and "hidden" for entries that are never shown; "-" is a separator.
std::vector<std::string> MenuLines(const QMenu* menu, const std::string& indent) {
    // Walks depth first: a submenu's lines follow directly after the entry that opens it, indented
    // by two more spaces. The order of the result is therefore the order on screen, read from top
    // to bottom.
    std::vector<std::string> lines;
    for (const QAction* a : menu->actions()) {
        std::string line = indent;
        if (a->isSeparator()) {
            line += "-";
        } else {
            line += a->objectName().toStdString() + " \"" + a->text().toStdString() + "\"";
            if (!a->shortcut().isEmpty()) line += " " + a->shortcut().toString().toStdString();
        }
        // Applied to separators too, which is how the line "- hidden" comes about. The flag is the
        // action's own: entries inside a hidden menu are not marked, as the lines below mnuBitmap
        // show.
        if (!a->isVisible()) line += " hidden";
        lines.push_back(line);
        if (a->menu()) {
            auto sub = MenuLines(a->menu(), indent + "  ");
            lines.insert(lines.end(), sub.begin(), sub.end());
        }
    }
    return lines;
}

std::vector<std::string> Keys(const QToolBar* bar) {
    std::vector<std::string> keys;
    for (const QAction* a : bar->actions()) {
        // An action without the property yields an invalid QVariant, whose string is empty, so it
        // ends up as "(no key)" and still keeps its place in the list.
        std::string k = a->property("key").toString().toStdString();
        if (k.empty()) k = "(no key)";
        // The tooltip is added only for visible non-separators. "open" becomes open "Project
        // open", while a separator such as "empty3" stays a bare key.
        if (!a->isSeparator() && !a->toolTip().isEmpty() && a->isVisible()) k += " \"" + a->toolTip().toStdString() + "\"";
        keys.push_back(k);
    }
    return keys;
}

}  // namespace

TEST(MainWindow, MenuTreeMatchesTheInventory) {
    frmMorvelan w;
    std::vector<std::string> lines;
    for (const QAction* top : w.menuBar()->actions()) {
        std::string line = top->objectName().toStdString() + " \"" + top->text().toStdString() + "\"";
        if (!top->isVisible()) line += " hidden";
        lines.push_back(line);
        // MenuLines dereferences the menu it is given, so each entry of the menu bar has to carry
        // one.
        auto sub = MenuLines(top->menu(), "  ");
        lines.insert(lines.end(), sub.begin(), sub.end());
    }
    // Captions keep their & because text() returns them unstripped. Two levels down the indent is
    // four spaces, as in the line for mnuProjectOpen, which ends with its shortcut Ctrl+O.
    // toStdString() yields UTF-8, so the name with the umlaut matches only if this source is
    // compiled as UTF-8 as well.
    const std::vector<std::string> expected = {
        "mnuDatei \"&File\"",
        "  mnuProject \"&Project\"",
        "    mnuProjectNew \"&New\"",
        "    mnuProjectOpen \"&Open...\" Ctrl+O",
        "    mnuProjectSave \"&Save\" Ctrl+S",
        "    mnuProjectSaveas \"Save &as...\"",
        "  -",
        "  mnuImport \"&Import\"",
        "    mnuImportProject \"Project...\"",
        "    mnuImportSNVTList \"SNVT-List...\"",
        "    mnuImportVarList \"Variable-List...\"",
        "    mnuImportBitmap \"Bitmap-Library...\"",
        "    mnuImportMorvelan \"Morvelan-File...\"",
        "  -",
        "  mnuDateiExport \"&Export\"",
        "    mnuExportSNVTList \"SNVT-List...\" hidden",
        "    mnuExportVarList \"Variable-List...\"",
        "    mnuExportBitmap \"Bitmap-Library...\"",
        "    mnuExportMorvelan \"Morvelan-File...\"",
        "    mnuExportFileTrans \"File-Transfer-File...\"",
        "    mnuExportNeuronC \"NeuronC...\"",
        "    mnuExportIVars \"InternalVars-Define-File...\"",
        "  -",
        "  mnuSend \"Sen&d\"",
        "    mnuSendAll \"All Data\"",
        "    mnuSendPage \"Page Data\"",
        "    mnuSendInit \"Inital Data\"",
        "    mnuSendBitmap \"Bitmap Data\"",
        "    mnuSendLast \"Last Data\"",
        "  -",
        "  mnuFileList(0) \"&0 \" hidden",
        "  mnuFileList(1) \"&1 \" hidden",
        "  mnuFileList(2) \"&2 \" hidden",
        "  mnuFileList(3) \"&3 \" hidden",
        "  mnuFileList(4) \"&4 \" hidden",
        "  mnuFileList(5) \"&5 \" hidden",
        "  -",
        "  mnuDateiEnde \"E&xit\"",
        "mnuBearbeiten \"&Edit\"",
        "  mnuUndo \"&Undo\" Ctrl+Z",
        "  mnuRedo \"&Redo\" Ctrl+Y",
        "  -",
        "  mnuEditCut \"&Cut\" Ctrl+X",
        "  mnuEditCopy \"C&opy\" Ctrl+C",
        "  mnuEditPaste \"&Paste\" Ctrl+V",
        "  mnuEditDelete \"&Delete\" Del",
        "  -",
        "  mnuEditVarDef \"Edit Variables/Definitions...\" F2",
        "  -",
        "  mnuEditBitmap \"Edit Bitmaps...\" F3",
        "  -",
        "  mnuEditProperties \"Prop&erties...\" F4",
        "  -",
        "  mnuProjectSetting \"Project settings...\" F5",
        "mnuBitmap \"&Bitmap\" hidden",
        "  mnuBitmapNeu \"&New\"",
        "  mnuBitmapEinfügen \"&Paste\"",
        "  mnuBitmapBearbeiten \"&Edit\"",
        "  mnuBitmapImportieren \"&Import\"",
        "    mnuBitmapImportierenClipboard \"&Clipboard\"",
        "    mnuBitmapImportierenDatei \"&File\"",
        "mnuPage \"&Page\"",
        "  mnuPageNew \"&New...\"",
        "  mnuPageCopy \"&Copy...\"",
        "  mnuPageDelete \"&Delete\"",
        "  -",
        "  mnuPageProperties \"&Properties...\"",
        "  -",
        "  mnuGotoPage \"&Go To...\" Ctrl+G",
        "  - hidden",
        "mnuSimu \"&Simulation\"",
        "  mnuSimuAktiv \"activated\"",
        "mnuExtras \"E&xtras\"",
        "  mnuFileOptions \"O&ptions\"",
        "    mnuAutosave \"Autosave\"",
        "    mnuPageBackground \"&Background...\"",
        "    mnuCommPort \"&Comm-Port...\"",
        "    mnuOptionsLang \"&Language\"",
        "      mnuOptionsEnglish \"&English\"",
        "      mnuOptionsGerman \"&Deutsch\"",
        "    mnuJump2Page0 \"Jump to Page 1, when Backlight timed out\" hidden",
        "    mnuRow0 \"Row 0 always invers\" hidden",
        "  -",
        "  mnuEditCopyBM \"Copy Image\"",
        "  -",
        "  mnuInfoVersion \"Connected Tavrolux ...\"",
        "  -",
        "  mnuBootloader \"Initialize Bootloader\"",
        "  -",
        "  mnuVersion \"Version\"",
        "    mnuVersionSmall \"small\"",
        "    mnuVersionLarge \"large\"",
        "mnuInfo \"&Info\"",
        "  mnuInfoSNVT \"SNVT-Definition...\"",
        "  -",
        "  mnuInfoAbout \"About...\"",
    };
    // The lists are compared whole and in order, so an added, moved or renamed entry fails here
    // until the expected list is changed with it.
    EXPECT_EQ(lines, expected);
}

TEST(MainWindow, EntriesOfLaterCommandsArePresentButDisabled) {
    frmMorvelan w;
    // Every entry is found by its control name.
    for (const char* name : {"mnuBitmapImportierenDatei"}) {
        // findChild searches by objectName through all levels below the window. It returns null if
        // nothing matches, hence the ASSERT before the pointer is used.
        auto* a = w.findChild<QAction*>(name);
        ASSERT_NE(a, nullptr) << name;
        EXPECT_FALSE(a->isEnabled()) << name;
    }
    for (QAction* a : {w.mnuAutosave, w.mnuOptionsEnglish, w.mnuOptionsGerman, w.mnuVersionSmall,
                       w.mnuVersionLarge, w.mnuInfoAbout, w.mnuDateiEnde})
        EXPECT_TRUE(a->isEnabled()) << a->objectName().toStdString();
    // Undo and redo start disabled.
    EXPECT_FALSE(w.mnuUndo->isEnabled());
    EXPECT_FALSE(w.mnuRedo->isEnabled());
}

TEST(MainWindow, ButtonBarAndToolBarHoldTheirKeysInOrder) {
    frmMorvelan w;
    const std::vector<std::string> buttons = {
        "open \"Project open\"", "save \"Project save\"", "new \"New page\"", "clear \"Delete page\"", "empty",
        "cut \"Cut object\"", "copy \"Copy object\"", "paste \"Paste object\"", "delete \"Delete object\"", "empty2",
        "variables \"Edit Variables\"", "bitmaps \"Edit Bitmaps\"", "empty3", "left \"Page back\"",
        "right \"Page forward\"", "empty4", "(no key)", "(no key)", "Simulation \"Simulation\"", "Seperator5",
        "Version1 \"Tavrolux Version\"", "Version2 \"Tavrolux Version\"",
    };
    // Position counts as well as content: the two "(no key)" entries must sit between "empty4" and
    // "Simulation".
    EXPECT_EQ(Keys(w.tlbButtons), buttons);
    const std::vector<std::string> tools = {
        "point \"Select\"", "draw \"Line\"", "square \"Rectangle\"", "filledsquare \"Clock\"",
        "text \"Text / Value\"", "diagramm \"X-Y-Diagramm\"", "bargraph \"Bargraph\"", "bitmap \"Bitmap\"",
    };
    EXPECT_EQ(Keys(w.Toolbar1), tools);
    // The separators of the button bar are separators, the keyed buttons have icons.
    EXPECT_TRUE(w.Button(w.tlbButtons, "empty3")->isSeparator());
    EXPECT_FALSE(w.Button(w.tlbButtons, "open")->icon().isNull());
    EXPECT_FALSE(w.Button(w.Toolbar1, "filledsquare")->icon().isNull());
}

TEST(MainWindow, StartsOnTheLargeDisplayWithThePageStatus) {
    frmMorvelan w;
    EXPECT_EQ(w.windowTitle().toStdString(), "Morvelan - noname");
    EXPECT_EQ(w.lblPageName->text().toStdString(), "noname");
    EXPECT_EQ(w.StatusBar1->PanelText(1), "Page: 1(default)");
    EXPECT_EQ(w.StatusBar1->PanelText(4), "Refreshing time [sec]: 0");
    EXPECT_EQ(w.Label4->text().toStdString(), "Links and variables in page:");
    // The pattern is anchored at both ends, so a label named Panel10 would not be counted among
    // the seven.
    EXPECT_EQ(w.findChildren<QLabel*>(QRegularExpression("^Panel[1-7]$")).size(), 7);
    EXPECT_EQ(gVersion, 0);
    EXPECT_EQ(w.picEdit->size(), QSize(480, 256));
    EXPECT_TRUE(w.mnuVersionLarge->isChecked());
    EXPECT_TRUE(w.Button(w.tlbButtons, "Version1")->isChecked());
    // 11 is the value that goes with the "point" button; the refused clock further down falls back
    // to the same pair.
    EXPECT_EQ(gTool, 11);
    EXPECT_TRUE(w.Button(w.Toolbar1, "point")->isChecked());
    // The window is never shown, so isVisible() would be false for every child. isVisibleTo(&w)
    // tells instead whether the child would appear once the window does.
    EXPECT_FALSE(w.cmdSimu->isVisibleTo(&w));
    EXPECT_FALSE(w.cmdCancelSend->isVisibleTo(&w));
    EXPECT_TRUE(w.TreeView1->isVisibleTo(&w));
    // Intervals are in milliseconds: one second here and ten seconds for the autosave timer.
    // Whether the timers are running is not checked.
    EXPECT_EQ(w.Timer1->interval(), 1000);
    EXPECT_EQ(w.TimerAutosave->interval(), 10000);
}

TEST(MainWindow, SwitchingTheDisplayVersionResizesTheCanvasAndTheClockTool) {
    frmMorvelan w;
    QAction* clock = w.Button(w.Toolbar1, "filledsquare");
    QAction* line = w.Button(w.Toolbar1, "draw");

    w.mnuVersionSmall->trigger();
    EXPECT_EQ(gVersion, 1);
    EXPECT_EQ(w.picEdit->size(), QSize(256, 128));
    // This picEdit is the global drawing surface, not the widget w.picEdit checked above. Both
    // must follow the version, or drawing and display would differ in size.
    EXPECT_EQ(picEdit.Width(), 256);
    EXPECT_EQ(picTemp.Width(), 128);
    // The clock tool is off on the small display while another tool, the line, stays on, so the
    // bar as a whole is not disabled.
    EXPECT_FALSE(clock->isEnabled());
    EXPECT_TRUE(line->isEnabled());
    EXPECT_TRUE(w.mnuVersionSmall->isChecked());
    EXPECT_FALSE(w.mnuVersionLarge->isChecked());
    EXPECT_TRUE(w.Button(w.tlbButtons, "Version2")->isChecked());
    EXPECT_FALSE(w.Button(w.tlbButtons, "Version1")->isChecked());

    // The button bar runs the same commands.
    w.Button(w.tlbButtons, "Version1")->trigger();
    // The button must undo everything the menu entry did: version, canvas size, clock tool and
    // both ticks.
    EXPECT_EQ(gVersion, 0);
    EXPECT_EQ(w.picEdit->size(), QSize(480, 256));
    EXPECT_TRUE(clock->isEnabled());
    EXPECT_TRUE(w.mnuVersionLarge->isChecked());
    EXPECT_TRUE(w.Button(w.tlbButtons, "Version1")->isChecked());

    // Selecting the same version again keeps its tick.
    w.mnuVersionLarge->trigger();
    // Triggering a checkable action that is already ticked clears the tick, unless an exclusive
    // group or the command itself keeps it set.
    EXPECT_TRUE(w.mnuVersionLarge->isChecked());
    EXPECT_TRUE(w.Button(w.tlbButtons, "Version1")->isChecked());
}

TEST(MainWindow, ToolBarSetsTheToolAndRefusesASecondClock) {
    frmMorvelan w;
    w.Button(w.Toolbar1, "text")->trigger();
    EXPECT_EQ(gTool, 10);
    w.Button(w.Toolbar1, "filledsquare")->trigger();
    EXPECT_EQ(gTool, 5);
    EXPECT_TRUE(TestUi().messages.empty());

    // Set by hand to stand for a page that already holds a clock, so none has to be drawn.
    gClockCount = 1;
    w.Button(w.Toolbar1, "filledsquare")->trigger();
    // The tool was 5 before this click, so 11 shows that the refusal switches back to "point" and
    // does not just leave the old tool in place.
    EXPECT_EQ(gTool, 11);
    EXPECT_TRUE(w.Button(w.Toolbar1, "point")->isChecked());
    // Exactly one message is required before messages[0] is read.
    ASSERT_EQ(TestUi().messages.size(), 1u);
    EXPECT_EQ(TestUi().messages[0].text, "Only one clock per page is allowed !");
    EXPECT_EQ(TestUi().messages[0].title, "Too many Clocks");
    EXPECT_EQ(TestUi().messages[0].icon, MsgIcon::None);
}

TEST(MainWindow, ButtonBarDoesNothingButSimulationWhileSimulating) {
    frmMorvelan w;
    // setChecked() emits toggled but not triggered, so this sets the tick without a click on the
    // entry.
    w.mnuSimuAktiv->setChecked(true);
    w.Button(w.tlbButtons, "Version2")->trigger();
    // Version2 is the button ticked when gVersion is 1, so a value still at the starting 0 means
    // the click was ignored.
    EXPECT_EQ(gVersion, 0);
}

TEST(MainWindow, AboutOpensModal) {
    frmMorvelan w;
    w.mnuInfoAbout->trigger();
    // Comparing with a one-element list also proves that no second modal window was opened.
    EXPECT_EQ(TestUi().modalWindows, std::vector<std::string>{"frmAbout"});
}

TEST(MainWindow, LinkTreeShowsTheEntriesOfTheLastRepaint) {
    frmMorvelan w;
    // Each entry holds its own key, the key of its parent and its text; an empty parent key puts
    // it at the top level. "+#1" names "#0" as parent, so three entries give two top-level items.
    gLinkTree = {{"#0", "", "3-Menu(Temp1)"}, {"+#1", "#0", "Setup"}, {"#2", "", "0-Value(Temp2)"}};
    // Called directly, so the tree is filled from the list above without a real repaint.
    w.PageRepainted();
    // topLevelItem(0) is null for an empty tree, so the count is asserted before the item is used;
    // childCount() below guards child(0) in the same way.
    ASSERT_EQ(w.TreeView1->topLevelItemCount(), 2);
    QTreeWidgetItem* first = w.TreeView1->topLevelItem(0);
    EXPECT_EQ(first->text(0).toStdString(), "3-Menu(Temp1)");
    // The key is kept under Qt::UserRole, apart from the visible text, so an item can be traced
    // back to its entry.
    EXPECT_EQ(first->data(0, Qt::UserRole).toString().toStdString(), "#0");
    ASSERT_EQ(first->childCount(), 1);
    EXPECT_EQ(first->child(0)->text(0).toStdString(), "Setup");
    EXPECT_EQ(first->child(0)->data(0, Qt::UserRole).toString().toStdString(), "+#1");
    EXPECT_TRUE(first->isExpanded());
    EXPECT_EQ(w.TreeView1->topLevelItem(1)->childCount(), 0);
}

TEST(MainWindow, UndoEntryFollowsTheRingOnceItsCommandIsThere) {
    frmMorvelan w;
    StoreUndoSnapshot("0#noname,1,0,0,239,127,0#");
    EXPECT_TRUE(gUndoEnabled);
    // No method of the window is called after the snapshot is stored, so storing it must by itself
    // switch the entry on.
    EXPECT_TRUE(w.mnuUndo->isEnabled());
    // A new snapshot gives something to undo but nothing to redo.
    EXPECT_FALSE(w.mnuRedo->isEnabled());
}
