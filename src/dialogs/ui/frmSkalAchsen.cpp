/*
 * Edits the tick spacing of both axes and the origin choice of the diagram in gAktObj. The
 * constructor builds and connects the controls, then calls Form_Load, which fills them from the
 * diagram. Ticking a check box enables its field, and a field that loses the focus is tested once
 * that event is over. Ok hands the raw contents to ApplyAxisTicks, which tests and stores them; if
 * a field is refused, it gets the focus back and the dialog stays open. Cancel stores nothing.
 */
#include "dialogs/ui/frmSkalAchsen.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <memory>

#include "dialogs/AxisTicks.h"
#include "dialogs/ui/OkCancelRow.h"
#include "model/Document.h"
#include "model/cGraph.h"
#include "platform/qt/Win1252.h"
#include "platform/qt/DroppedChars.h"

frmSkalAchsen::frmSkalAchsen(QWidget* parent) : QDialog(parent) {
    setObjectName("frmSkalAchsen");
    setModal(true);
    setWindowTitle("Axis Properties");
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(10, 10, 10, 10);

    Frame1 = new QGroupBox("Axis:", this);
    Frame1->setObjectName("Frame1");
    auto* grid = new QGridLayout(Frame1);
    const char* axes[2] = {"X-Axis:", "Y-Axis:"};
    for (int i = 0; i < 2; ++i) {
        const QString index = QString("(%1)").arg(i);
        Label1[i] = new QLabel(axes[i], Frame1);
        Label1[i]->setObjectName("Label1" + index);
        chkTicks[i] = new QCheckBox(" Division", Frame1);
        chkTicks[i]->setObjectName("chkTicks" + index);
        txtTicks[i] = new QLineEdit(Frame1);
        txtTicks[i]->setObjectName("txtTicks" + index);
        txtTicks[i]->setMaximumWidth(60);
        // The dialog watches its own fields: eventFilter needs their events to block keys and to
        // notice the loss of focus.
        txtTicks[i]->installEventFilter(this);
        lblPixel[i] = new QLabel("Pixel", Frame1);
        lblPixel[i]->setObjectName("lblPixel" + index);
        grid->addWidget(Label1[i], i, 0);
        grid->addWidget(chkTicks[i], i, 1);
        grid->addWidget(txtTicks[i], i, 2);
        grid->addWidget(lblPixel[i], i, 3);
        connect(chkTicks[i], &QCheckBox::toggled, this, [this, i] { chkTicks_Click(i); });
    }
    outer->addWidget(Frame1);

    auto* origin = new QHBoxLayout();
    lblUrsprung = new QLabel("Ticks at origin:", this);
    lblUrsprung->setObjectName("lblUrsprung");
    cboUrsprungTicks = new QComboBox(this);
    cboUrsprungTicks->setObjectName("cboUrsprungTicks");
    cboUrsprungTicks->addItems({"none", "only X-Axis", "only Y-Axis", "X- and Y-Axis"});
    cboUrsprungTicks->setCurrentIndex(-1);
    origin->addWidget(lblUrsprung);
    origin->addWidget(cboUrsprungTicks);
    origin->addStretch();
    outer->addLayout(origin);

    AddOkCancelRow(this, outer, cmdOK, cmdAbbrechen, [this] { cmdOK_Click(); }, [this] { cmdAbbrechen_Click(); });

    Form_Load();
    KeepStorableTexts(this);
}

void frmSkalAchsen::Form_Load() {
    // setChecked below emits toggled and so runs chkTicks_Click at once. While opened_ is false,
    // that handler enables the field but does not move the focus.
    opened_ = false;
    const auto graph = std::dynamic_pointer_cast<cGraph>(gAktObj);
    // If gAktObj holds no cGraph, both spacings read as 0 and the dialog still opens.
    const int16_t ticks[2] = {graph ? graph->TickX() : int16_t{0}, graph ? graph->TickY() : int16_t{0}};
    for (int i = 0; i < 2; ++i) {
        if (ticks[i] != 0) {
            chkTicks[i]->setChecked(true);
            txtTicks[i]->setText(QString::number(ticks[i]));
        } else {
            // The check box starts unticked, so for a spacing of 0 no toggled signal comes that
            // would disable the field.
            txtTicks[i]->setEnabled(false);
        }
    }
    // An origin code outside the list shows no entry; "Ok" then keeps it.
    const int ursprung = graph ? graph->Ursprung() : 0;
    // With four entries, codes 0 to 3 select their entry, while 4 or -1 gives index -1.
    cboUrsprungTicks->setCurrentIndex(ursprung >= 0 && ursprung < cboUrsprungTicks->count() ? ursprung : -1);
    opened_ = true;
    adjustSize();
}

void frmSkalAchsen::chkTicks_Click(int Index) {
    QLineEdit* box = txtTicks[static_cast<size_t>(Index)];
    if (chkTicks[static_cast<size_t>(Index)]->isChecked()) {
        box->setEnabled(true);
        if (opened_) box->setFocus();
    } else {
        box->setEnabled(false);
    }
}

// An empty field is rewritten as "0" before the test. A text that CheckTickText turns down brings
// the focus back with the whole text selected.
void frmSkalAchsen::txtTicks_LostFocus(int Index) {
    QLineEdit* box = txtTicks[static_cast<size_t>(Index)];
    if (box->text().isEmpty()) box->setText("0");
    if (!CheckTickText(FromQString(box->text()))) ReturnFocus(box);
}

void frmSkalAchsen::cmdOK_Click() {
    AxisTicksInput in;
    for (size_t i = 0; i < 2; ++i) {
        in.ticked[i] = chkTicks[i]->isChecked();
        in.spacing[i] = FromQString(txtTicks[i]->text());
    }
    in.ursprung = cboUrsprungTicks->currentIndex();
    // A negative answer means the values were accepted; otherwise it is the index of the refused
    // field, 0 for x and 1 for y.
    const int refused = ApplyAxisTicks(in);
    if (refused < 0)
        accept();
    else
        ReturnFocus(txtTicks[static_cast<size_t>(refused)]);
}

void frmSkalAchsen::cmdAbbrechen_Click() { reject(); }

// Sets the focus at once and again from the event loop, since a focus change still in progress
// could take it away. The field is the timer's context object, so the second step is dropped if
// the field is destroyed first.
void frmSkalAchsen::ReturnFocus(QLineEdit* box) {
    box->setFocus();
    box->selectAll();
    QTimer::singleShot(0, box, [box] {
        box->setFocus();
        box->selectAll();
    });
}

bool frmSkalAchsen::eventFilter(QObject* watched, QEvent* event) {
    for (int i = 0; i < 2; ++i) {
        if (watched != txtTicks[i]) continue;
        if (event->type() == QEvent::KeyPress) {
            // Digits and Backspace; keys that type no character edit or move.
            const QString t = static_cast<QKeyEvent*>(event)->text();
            // Swallows a single printable character that is not a digit: '-' (0x2D) stops here,
            // '7' passes, and Backspace (0x08) lies below 0x20. Pasted text is not filtered by
            // this, so the later tests have to deal with it.
            if (t.size() == 1 && t.at(0).unicode() >= 0x20 && !(t.at(0) >= u'0' && t.at(0) <= u'9')) return true;
        }
        if (event->type() == QEvent::FocusOut) {
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            // Not when a message box takes the focus, nor for Cancel (which closes
            // without looking at the box) or Ok (which tests it itself).
            const QWidget* next = QApplication::focusWidget();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason &&
                next != cmdAbbrechen && next != cmdOK)
                QTimer::singleShot(0, this, [this, i] {
                    // The dialog may have closed before the timer fires. It is then hidden or has
                    // a nonzero result, and the field must not be tested any more.
                    if (isVisible() && result() == 0) txtTicks_LostFocus(i);
                });
        }
    }
    return QDialog::eventFilter(watched, event);
}
