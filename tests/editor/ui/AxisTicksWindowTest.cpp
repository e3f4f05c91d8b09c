/*
 * Tests the axis tick dialog by itself and as opened from the Properties command of a diagram. The
 * dialog tests build it on the stack and click its controls without a modal loop. The command
 * tests go through the platform's Ui: a scripted one hands each dialog to a callback, while the
 * real Qt one runs event loops that polling timers answer. Diagram, selection, page picture and
 * snapshots are shared editor state, so StartEditor comes first, and an object has to be selected
 * before the command runs.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <functional>

#include "editor/DialogsTestSupport.h"
#include "dialogs/AxisTicks.h"
#include "dialogs/ui/frmPaintObject.h"
#include "dialogs/ui/frmSkalAchsen.h"
#include "editor/ClipboardCommands.h"
#include "editor/Repaint.h"
#include "editor/ui/EditorWindows.h"
#include "platform/Platform.h"
#include "platform/qt/QtUi.h"
#include "support/TestEnvironment.h"

namespace {

std::string Text(const QLineEdit* box) { return box->text().toStdString(); }

// A scripted Ui that opens the real dialogs by name and plays the user's part
// on them instead of waiting for input.
class WindowUi : public ScriptedUi {
public:
    // A callback left unset means the dialog is built and dropped untouched, which gives result 0,
    // the same as a rejected dialog.
    std::function<void(frmPaintObject&)> onProperties;
    std::function<void(frmSkalAchsen&)> onTicks;
    // Builds the dialog on the stack and lets the callback click in it, with no event loop. A
    // click that opens another dialog comes back into this method while the outer dialog is still
    // alive, so modalWindows lists the outer name first.
    int RunModal(const std::string& window) override {
        modalWindows.push_back(window);
        if (window == "frmPaintObject") {
            frmPaintObject d;
            if (onProperties) onProperties(d);
            return d.result();
        }
        if (window == "frmSkalAchsen") {
            frmSkalAchsen d;
            if (onTicks) onTicks(d);
            return d.result();
        }
        return 0;
    }
};

WindowUi& InstallWindowUi() {
    auto ui = std::make_shared<WindowUi>();
    // The platform now shares ownership, so the returned reference stays good until another ui is
    // installed.
    ThePlatform().ui = ui;
    return *ui;
}

// Sets by hand the state that a single selected object has. The mark is drawn into picTemp, so the
// tests call Update_picTemp before this.
void SelectObject(const PageObjectPtr& o) {
    gAktObj = o;
    gMarked = o->Mark(true, picTemp);
    gMarkCount = 1;
}

// Runs fn on the modal dialog of type T once its window is up (polling, so a
// dialog that never opens ends the wait instead of hanging the test).
template <class T>
void WhenModal(std::function<void(T&)> fn) {
    auto* timer = new QTimer;
    // The counter is shared because the lambda holds its captures as constants and could not count
    // in a plain copy.
    auto tries = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, tries, fn] {
        if (auto* d = qobject_cast<T*>(QApplication::activeModalWidget())) {
            // The timer stops before fn runs, since fn may open a nested modal loop in which
            // further ticks would arrive.
            timer->stop();
            timer->deleteLater();
            // At 5 ms a tick, the 501st miss comes after about 2.5 seconds.
            fn(*d);
        } else if (++*tries > 500) {
            timer->stop();
            timer->deleteLater();
            ADD_FAILURE() << "no modal dialog";
            // Some other dialog may be the one that is open; rejecting it lets its modal loop
            // return, so the test can finish with the failure.
            if (auto* w = qobject_cast<QDialog*>(QApplication::activeModalWidget())) w->reject();
        }
    });
    timer->start(5);
}

}  // namespace

TEST(AxisTicksDialog, OpensWithTheDiagramsTicks) {
    StartEditor(0);
    auto diagram = AddGraph(8, 0, 10, 10, 100, 60);
    diagram->TickX(10);
    diagram->Ursprung(2);
    frmSkalAchsen d;
    EXPECT_EQ(d.windowTitle().toStdString(), "Axis Properties");
    EXPECT_TRUE(d.chkTicks[0]->isChecked());
    EXPECT_EQ(Text(d.txtTicks[0]), "10");
    EXPECT_TRUE(d.txtTicks[0]->isEnabled());
    EXPECT_FALSE(d.chkTicks[1]->isChecked());
    EXPECT_EQ(Text(d.txtTicks[1]), "");
    EXPECT_FALSE(d.txtTicks[1]->isEnabled());
    EXPECT_EQ(d.cboUrsprungTicks->currentText(), "only Y-Axis");

    // An origin code no entry shows opens without a selection and is kept.
    diagram->Ursprung(7);
    frmSkalAchsen odd;
    EXPECT_EQ(odd.cboUrsprungTicks->currentIndex(), -1);
    odd.cmdOK->click();
    EXPECT_EQ(diagram->Ursprung(), 7);
}

TEST(AxisTicksDialog, OkWritesZeroForAnUncheckedAxisCancelNothing) {
    StartEditor(0);
    auto diagram = AddGraph(8, 0, 10, 10, 100, 60);
    diagram->TickX(10);
    diagram->TickY(4);
    {
        frmSkalAchsen d;
        d.chkTicks[0]->setChecked(false);
        d.txtTicks[1]->setText("6");
        d.cmdAbbrechen->click();
    }
    EXPECT_EQ(diagram->TickX(), 10);
    EXPECT_EQ(diagram->TickY(), 4);

    frmSkalAchsen d;
    d.chkTicks[0]->setChecked(false);
    EXPECT_FALSE(d.txtTicks[0]->isEnabled());
    EXPECT_EQ(Text(d.txtTicks[0]), "10");   // the box keeps its number
    d.txtTicks[1]->setText("6");
    // The list position equals the stored origin code: entry 3 is read back below as Ursprung 3.
    d.cboUrsprungTicks->setCurrentIndex(3);
    d.cmdOK->click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    // The box still says 10, so this zero comes from the cleared tick and not from the text.
    EXPECT_EQ(diagram->TickX(), 0);
    EXPECT_EQ(diagram->TickY(), 6);
    EXPECT_EQ(diagram->Ursprung(), 3);
}

TEST(AxisTicksDialog, TickBoxesTakeSpacingsTheDiagramCanStore) {
    StartEditor(0);
    auto diagram = AddGraph(8, 0, 10, 10, 100, 60);
    frmSkalAchsen d;
    d.show();
    d.chkTicks[1]->setChecked(true);
    EXPECT_EQ(d.focusWidget(), d.txtTicks[1]);   // ticking after the opening moves the focus

    // The handler is called directly. An empty box of a ticked axis turns into 0 without a
    // message.
    d.txtTicks_LostFocus(1);
    EXPECT_EQ(Text(d.txtTicks[1]), "0");
    EXPECT_TRUE(TestUi().messages.empty());
    // Both numbers lie above 255. The last one, 300, stays in the box, and the refused "Ok" below
    // depends on it.
    for (const char* bad : {"123456", "300"}) {
        d.txtTicks[1]->setText(bad);
        d.txtTicks_LostFocus(1);
        EXPECT_EQ(TestUi().messages.back().text, "Wrong value\n\rThe spacing has to be between 0 and 255") << bad;
    }
    // "Ok" with a spacing that does not fit refuses and writes nothing.
    TestUi().messages.clear();
    d.cmdOK->click();
    // Result 0 is also what a rejected dialog gives, so the single message and the returned focus
    // are what show the refusal.
    EXPECT_EQ(d.result(), 0);
    EXPECT_EQ(TestUi().messages.size(), 1u);
    EXPECT_EQ(d.focusWidget(), d.txtTicks[1]);
    d.txtTicks[1]->setText("");   // an empty ticked box stores 0
    d.cmdOK->click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(diagram->TickY(), 0);
}

TEST(PropertiesCommand, TicksStayWhenThePropertiesAreCancelled) {
    StartEditor(0);
    WindowUi& ui = InstallWindowUi();
    auto diagram = AddGraph(8, 0, 10, 10, 100, 60);
    Update_picTemp();
    SelectObject(diagram);
    // The new X of 50 is typed before the axis dialog opens and is then dropped by Cancel, while
    // the axis dialog has already stored its spacing through its own "Ok".
    ui.onProperties = [](frmPaintObject& d) {
        d.txtXY[0]->setText("50");
        d.cmdSkalierung->click();
        d.cmdAbbrechen->click();
    };
    ui.onTicks = [](frmSkalAchsen& d) {
        d.chkTicks[0]->setChecked(true);
        d.txtTicks[0]->setText("12");
        d.cmdOK->click();
    };
    mnuEditProperties_Click();
    EXPECT_EQ(ui.modalWindows, (std::vector<std::string>{"frmPaintObject", "frmSkalAchsen"}));
    EXPECT_EQ(diagram->TickX(), 12);
    EXPECT_EQ(diagram->X1(), 10);
    // The cancelled properties still leave one snapshot, matching the one change that stayed.
    EXPECT_EQ(SnapshotCount(), 1);
}

TEST(PropertiesCommand, EditPropertiesRunsTheRegisteredDialogsAndRepaints) {
    StartEditor(0);
    auto ui = std::make_shared<QtUi>();
    RegisterEditorWindows(*ui);
    ThePlatform().ui = ui;
    auto rect = AddLine(4, 10, 10, 20, 20);
    Update_picTemp();
    SelectObject(rect);

    // Armed before the command, because the command blocks in the dialog's event loop until the
    // dialog is closed.
    WhenModal<frmPaintObject>([](frmPaintObject& d) {
        EXPECT_EQ(d.windowTitle().toStdString(), "Properties Rectangle");
        d.txtXY[0]->setText("60");   // beyond X2: the corners are put in order
        d.cmdOK->click();
    });
    mnuEditProperties_Click();
    // X1 was set to 60 with X2 at 20; the swap gives 20 and 60.
    EXPECT_EQ(rect->X1(), 20);
    EXPECT_EQ(rect->X2(), 60);
    EXPECT_EQ(SnapshotCount(), 1);
    EXPECT_FALSE(gSaved);
    // Column 60 is the new right edge, and row 15 lies between the rectangle's rows 10 and 20.
    EXPECT_EQ(picTemp.GetPixel(60, 15), 0);   // the page shows the rectangle where it now is

    // The axis dialog opens by name from the properties of a diagram.
    auto diagram = AddGraph(8, 0, 10, 30, 100, 90);
    // SelectObject marks the new object without unmarking the old one, so the rectangle's mark is
    // taken off here.
    rect->Mark(false, picTemp);
    SelectObject(diagram);
    WhenModal<frmPaintObject>([](frmPaintObject& d) {
        // The inner wait has to be armed before the click on cmdSkalierung, which returns after
        // the axis dialog has closed.
        WhenModal<frmSkalAchsen>([](frmSkalAchsen& t) {
            t.cboUrsprungTicks->setCurrentIndex(1);
            t.cmdOK->click();
        });
        d.cmdSkalierung->click();
        d.cmdOK->click();
    });
    mnuEditProperties_Click();
    EXPECT_EQ(diagram->Ursprung(), 1);
    EXPECT_EQ(SnapshotCount(), 2);
}
