/*
 * Builds and runs the dialog for a page's name, corner coordinates and refresh time. The
 * constructor creates and connects the controls, then Form_Load fills them with defaults for a new
 * page or with the values of gPage. Typed coordinates are corrected as they change, while
 * FieldNumber turns whatever a field holds into a number in range for the arrows and for OK.
 * cmdOK_Click passes the values to PageDialogOK and closes the dialog only if they are accepted.
 * The other ways out lead through PageDialogCancel, and closing_ keeps that from running once the
 * outcome is settled.
 */
#include "editor/ui/frmPageName.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "editor/EditorState.h"
#include "editor/Pages.h"
#include "dialogs/ui/PageSpinner.h"
#include "model/cLines.h"
#include "platform/qt/DroppedChars.h"
#include "platform/qt/Win1252.h"

// With limits 0 and 255, "300" gives 255, "-5" gives 0 and "abc" gives 0. A row of thirty nines
// does not fit a qlonglong, so the conversion fails, but the digit check still recognises it as
// too large and returns 255.
int FieldNumber(const QString& text, int lo, int hi) {
    const QString t = text.trimmed();
    bool ok = false;
    const qlonglong v = t.toLongLong(&ok);
    if (ok) return static_cast<int>(std::clamp<qlonglong>(v, lo, hi));
    // Empty text starts as false and so gives lo. A minus sign is no digit, so a negative number
    // too long to convert also ends at lo.
    bool digits = !t.isEmpty();
    for (const QChar c : t)
        if (!c.isDigit()) digits = false;
    return digits ? hi : lo;
}

frmPageName::frmPageName(QWidget* parent) : QDialog(parent) {
    setObjectName("frmPageName");
    setModal(true);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(12, 12, 12, 12);
    outer->setSpacing(8);

    lblName = new QLabel("Pagename:", this);
    lblName->setObjectName("lblName");
    txtName = new QLineEdit(this);
    txtName->setObjectName("txtName");
    DropCharacters(txtName, NameChars);
    SetInputLimit(txtName, 40);
    txtName->installEventFilter(this);
    outer->addWidget(lblName);
    outer->addWidget(txtName);

    auto* grid = new QGridLayout();
    grid->setHorizontalSpacing(6);
    const char* captions[4] = {"X1:", "Y1:", "X2:", "Y2:"};
    for (int i = 0; i < 4; ++i) {
        const QString index = QString("(%1)").arg(i);
        lblXY[i] = new QLabel(captions[i], this);
        lblXY[i]->setObjectName("lblXY" + index);
        txtXY[i] = new QLineEdit(this);
        txtXY[i]->setObjectName("txtXY" + index);
        txtXY[i]->setMaximumWidth(60);
        spnXY[i] = new PageSpinner("spnXY" + index, Qt::Vertical, this);
        // The index runs down the columns: 0 and 1 fill the left half, 2 and 3 the right. For i =
        // 3, row is 1 and col is 3, so Y2 has its label in column 3, its field in 4 and its arrows
        // in 5.
        const int row = i % 2, col = (i / 2) * 3;
        grid->addWidget(lblXY[i], row, col);
        grid->addWidget(txtXY[i], row, col + 1);
        grid->addWidget(spnXY[i], row, col + 2);
        connect(txtXY[i], &QLineEdit::textChanged, this, [this, i] { txtXY_Change(i); });
        connect(spnXY[i], &PageSpinner::DownClick, this, [this, i] { spnXY_DownClick(i); });
        connect(spnXY[i], &PageSpinner::UpClick, this, [this, i] { spnXY_UpClick(i); });
    }
    outer->addLayout(grid);

    auto* timeRow = new QHBoxLayout();
    Label1 = new QLabel("Refreshing time [sec]", this);
    Label1->setObjectName("Label1");
    txtAktZeit = new QLineEdit(this);
    txtAktZeit->setObjectName("txtAktZeit");
    txtAktZeit->setMaximumWidth(60);
    spnAktZeit = new PageSpinner("spnAktZeit", Qt::Vertical, this);
    timeRow->addWidget(Label1);
    timeRow->addWidget(txtAktZeit);
    timeRow->addWidget(spnAktZeit);
    timeRow->addStretch();
    outer->addLayout(timeRow);
    connect(spnAktZeit, &PageSpinner::DownClick, this, [this] { spnAktZeit_DownClick(); });
    connect(spnAktZeit, &PageSpinner::UpClick, this, [this] { spnAktZeit_UpClick(); });

    auto* buttons = new QHBoxLayout();
    buttons->addStretch();
    cmdOK = new QPushButton("Ok", this);
    cmdOK->setObjectName("cmdOK");
    cmdOK->setDefault(true);
    cmdAbbrechen = new QPushButton("Cancel", this);
    cmdAbbrechen->setObjectName("cmdAbbrechen");
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdAbbrechen);
    outer->addLayout(buttons);
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdAbbrechen, &QPushButton::clicked, this, [this] { cmdAbbrechen_Click(); });
    connect(txtName, &QLineEdit::textChanged, this, [this] { txtName_Change(); });

    // Loading comes after the connections, so the texts set there already pass through
    // txtXY_Change and txtName_Change.
    Form_Load();
    KeepStorableTexts(this);
}

void frmPageName::Form_Load() {
    if (gPageDlgNew) {
        setWindowTitle("New page");
        // The name "new" acts as a marker for a page without a name yet: the field stays empty and
        // the label asks for one. Another name is offered as it stands.
        if (gPageDlgName == "new") {
            lblName->setText("Define a name for the page:");
            txtName->setText(QString());
        } else {
            lblName->setText("Pagename:");
            txtName->setText(ToQString(gPageDlgName));
        }
        txtXY[0]->setText("0");
        txtXY[1]->setText("0");
        txtXY[2]->setText(QString::number(gMaxX));
        txtXY[3]->setText(QString::number(gMaxY));
        txtAktZeit->setText("0");
        oldName_.clear();
    } else {
        setWindowTitle("Page properties");
        lblName->setText("Pagename:");
        // Without a current page the fields of a freshly built dialog stay empty, and the call to
        // txtName_Change below then switches OK off.
        if (gPage) {
            txtName->setText(ToQString(gPage->Name()));
            txtXY[0]->setText(QString::number(gPage->X1()));
            txtXY[1]->setText(QString::number(gPage->Y1()));
            txtXY[2]->setText(QString::number(gPage->X2()));
            txtXY[3]->setText(QString::number(gPage->Y2()));
            txtAktZeit->setText(QString::number(gPage->AktZeit()));
            oldName_ = gPage->Name();
        }
    }
    // Called directly because QLineEdit sends no textChanged when the text stays the same. Setting
    // an empty name in an empty field would otherwise leave OK enabled.
    txtName_Change();
    adjustSize();
}

void frmPageName::txtName_Change() { cmdOK->setEnabled(!txtName->text().isEmpty()); }

void frmPageName::txtName_GotFocus() {
    // After the focus has arrived, or the click that brought it would undo the selection.
    QTimer::singleShot(0, txtName, [this] { txtName->selectAll(); });
    txtName->selectAll();
}

bool frmPageName::eventFilter(QObject* watched, QEvent* event) {
    // The event is noticed but not consumed, so the field still takes the focus in the usual way.
    if (watched == txtName && event->type() == QEvent::FocusIn) txtName_GotFocus();
    return QDialog::eventFilter(watched, event);
}

void frmPageName::txtXY_Change(int Index) {
    const QString text = txtXY[Index]->text().trimmed();
    bool ok = false;
    const qlonglong v = text.toLongLong(&ok);
    if (!ok) return;   // empty or half typed: judged on OK
    const int limit = (Index == 0 || Index == 2) ? gMaxX : gMaxY;
    // The first clamp makes the value fit an int yet keeps it recognisably out of range. With a
    // limit of 127, an input of 5000000000 becomes 128, and ClampPageCoordinate still sees a value
    // above the limit.
    const int clamped = ClampPageCoordinate(Index, static_cast<int>(std::clamp<qlonglong>(v, -1, limit + 1)));
    // setText fires textChanged and so runs this handler again; the nested run writes nothing once
    // the value equals its clamped form. Text such as "007" is left alone, since only the numbers
    // are compared.
    if (clamped != v) txtXY[Index]->setText(QString::number(clamped));
}

void frmPageName::spnXY_DownClick(int Index) {
    const int limit = (Index == 0 || Index == 2) ? gMaxX : gMaxY;
    // The step itself is not limited here: from 0 it writes -1, and the textChanged this causes
    // makes txtXY_Change pass it through ClampPageCoordinate.
    txtXY[Index]->setText(QString::number(FieldNumber(txtXY[Index]->text(), 0, limit) - 1));
}

void frmPageName::spnXY_UpClick(int Index) {
    const int limit = (Index == 0 || Index == 2) ? gMaxX : gMaxY;
    txtXY[Index]->setText(QString::number(FieldNumber(txtXY[Index]->text(), 0, limit) + 1));
}

void frmPageName::spnAktZeit_DownClick() {
    // This field has no change handler to correct it, so the step is limited here: at 0 the result
    // is max(-1, 0) = 0.
    txtAktZeit->setText(QString::number(std::max(FieldNumber(txtAktZeit->text(), 0, 255) - 1, 0)));
}

void frmPageName::spnAktZeit_UpClick() {
    // At 255 the result is min(256, 255) = 255; an empty field counts as 0 and becomes 1.
    txtAktZeit->setText(QString::number(std::min(FieldNumber(txtAktZeit->text(), 0, 255) + 1, 255)));
}

void frmPageName::cmdOK_Click() {
    if (txtName->text().isEmpty()) return;
    PageDialogValues v;
    v.name = FromQString(txtName->text());
    // The fields are judged again because txtXY_Change lets unfinished text stand. An empty X2 is
    // taken as 0, not as the right edge.
    v.x1 = static_cast<int16_t>(FieldNumber(txtXY[0]->text(), 0, gMaxX));
    v.y1 = static_cast<int16_t>(FieldNumber(txtXY[1]->text(), 0, gMaxY));
    v.x2 = static_cast<int16_t>(FieldNumber(txtXY[2]->text(), 0, gMaxX));
    v.y2 = static_cast<int16_t>(FieldNumber(txtXY[3]->text(), 0, gMaxY));
    v.aktZeit = static_cast<int16_t>(FieldNumber(txtAktZeit->text(), 0, 255));
    // On refusal the dialog stays open with all entries kept. oldName_ is empty for a new page and
    // otherwise holds the name the page had on loading.
    if (!PageDialogOK(v, oldName_)) {
        txtName->setFocus();
        return;
    }
    // Set before accept(), so that a reject() arriving while the dialog closes cannot run
    // PageDialogCancel on accepted values.
    closing_ = true;
    accept();
}

void frmPageName::cmdAbbrechen_Click() {
    PageDialogCancel();
    closing_ = true;
    QDialog::reject();
}

// Escape and the window's close box arrive here through QDialog. With the outcome still open they
// take the Cancel button's path, which sets closing_ and calls the base class directly.
void frmPageName::reject() {
    if (closing_) {
        QDialog::reject();
        return;
    }
    cmdAbbrechen_Click();
}
