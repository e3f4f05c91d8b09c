/*
 * Drives the main window's canvas with mouse and key events and checks what they leave in the
 * page, the selection, the clipboard and the saved flag. A tool bar button picks the tool, a drag
 * makes the object, and a click or a band marks it for the commands that follow. The state behind
 * this is global, so the steps of a test build on one another and cannot be reordered.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QToolBar>

#include "editor/EditorState.h"
#include "editor/Selection.h"
#include "editor/ui/CanvasMouse.h"
#include "editor/ui/CanvasWidget.h"
#include "editor/ui/StatusPanels.h"
#include "editor/ui/frmMorvelan.h"
#include "model/cLines.h"
#include "platform/Platform.h"
#include "store/ProjectState.h"
#include "support/TestEnvironment.h"

TEST(CanvasWindow, DrawingOnTheCanvasWidgetAddsTheObject) {
    frmMorvelan w;
    ASSERT_TRUE(gSaved);
    w.Button(w.Toolbar1, "square")->trigger();
    ASSERT_EQ(gTool, 4);
    DragOnCanvas(w.picEdit, {20, 30}, {100, 60});
    ASSERT_EQ(gPage->Count(), 1);
    const PageObjectPtr rect = gPage->Item(1L);
    EXPECT_EQ(rect->Tag(), 4);
    // Two canvas pixels make one page unit, so the drag from (20, 30) to (100, 60) is stored as
    // (10, 15) to (50, 30).
    EXPECT_EQ(rect->X1(), 10);
    EXPECT_EQ(rect->Y1(), 15);
    EXPECT_EQ(rect->X2(), 50);
    EXPECT_EQ(rect->Y2(), 30);
    EXPECT_EQ(::picEdit.GetPixel(20, 30), 0);   // drawn on the canvas
    EXPECT_FALSE(gSaved);
    // A drawing tool serves for one object, then the window goes back to tool 11, the "point"
    // button. The second test relies on this when it draws a band without picking a tool.
    EXPECT_EQ(gTool, 11);
    EXPECT_TRUE(w.Button(w.Toolbar1, "point")->isChecked());
    EXPECT_TRUE(gUndoEnabled);
    EXPECT_EQ(w.StatusBar1->PanelText(2), "x: 50");
    EXPECT_EQ(w.StatusBar1->PanelText(3), "y: 30");
    EXPECT_EQ(w.picEdit->cursor().shape(), Qt::CrossCursor);
    SendMouse(w.picEdit, QEvent::MouseMove, {30, 30}, Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(w.picEdit->cursor().shape(), Qt::ArrowCursor);

    // A click selects it; the Delete key takes it off the page.
    SendMouse(w.picEdit, QEvent::MouseButtonPress, {20, 40}, Qt::LeftButton, Qt::LeftButton);
    SendMouse(w.picEdit, QEvent::MouseButtonRelease, {20, 40}, Qt::LeftButton, Qt::NoButton);
    // The click at (20, 40) lies on the rectangle's left edge, page x 10, between its top at pixel
    // 30 and its bottom at 60.
    ASSERT_TRUE(gMarked);
    EXPECT_EQ(gAktObj, rect);
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QApplication::sendEvent(&w, &del);
    EXPECT_EQ(gPage->Count(), 0);
    EXPECT_FALSE(gMarked);
}

TEST(CanvasWindow, EditCommandsRunFromMenuPopupAndButtons) {
    frmMorvelan w;
    for (QAction* entry : {w.mnuEditCut, w.mnuEditCopy, w.mnuEditPaste, w.mnuEditDelete, w.mnuEditCopyBM,
                           w.mnuEditProperties}) {
        EXPECT_TRUE(entry->isEnabled()) << entry->objectName().toStdString();
    }
    w.Button(w.Toolbar1, "draw")->trigger();
    DragOnCanvas(w.picEdit, {20, 20}, {200, 100});
    ASSERT_EQ(gPage->Count(), 1);
    // A band selects the line; the button bar's copy and paste duplicate it.
    DragOnCanvas(w.picEdit, {10, 10}, {60, 60});
    ASSERT_TRUE(gMarked);
    w.Button(w.tlbButtons, "copy")->trigger();
    // The line from (10, 10) to (100, 50) is copied with both x values before the y values, each 8
    // higher: 10 becomes 18 and 100 becomes 108.
    EXPECT_EQ(TheClipboard().GetText(), "3\t18\t108\t18\t58\t\r\n");
    w.Button(w.tlbButtons, "paste")->trigger();
    EXPECT_EQ(gPage->Count(), 2);
    // While a simulation runs the buttons do nothing.
    w.mnuSimuAktiv->setChecked(true);
    w.Button(w.tlbButtons, "paste")->trigger();
    EXPECT_EQ(gPage->Count(), 2);
    w.mnuSimuAktiv->setChecked(false);

    // The right button shows the Edit menu and leaves the saved flag alone.
    gSaved = true;
    SendMouse(w.picEdit, QEvent::MouseButtonPress, {300, 200}, Qt::RightButton, Qt::RightButton);
    EXPECT_TRUE(w.mnuBearbeiten->isVisible());
    w.mnuBearbeiten->hide();
    SendMouse(w.picEdit, QEvent::MouseButtonRelease, {300, 200}, Qt::RightButton, Qt::NoButton);
    // Drawing clears the flag, so it was set by hand before the press.
    EXPECT_TRUE(gSaved);

    w.mnuEditCopyBM->trigger();
    const auto picture = TheClipboard().GetPicture();
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->Width(), 240);
    EXPECT_EQ(picture->Height(), 128);
}
