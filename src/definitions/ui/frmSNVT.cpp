/*
 * Builds a dialog with a list of the named rows of gSNVT and one box per column, and fills the
 * boxes from the row chosen. The constructor creates the widgets, connects the signals and then
 * runs Form_Load, which fills the list and rows_ together. cboSNVT_Click uses rows_ to get from a
 * list position back to a table row, so both must keep the same order. The boxes are never read
 * back, so text typed into them does not reach the table.
 */
#include "definitions/ui/frmSNVT.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/qt/Win1252.h"
#include "data/Tables.h"

frmSNVT::frmSNVT(QWidget* parent) : QDialog(parent) {
    setObjectName("frmSNVT");
    setWindowTitle("SNVT-Information");
    setModal(true);
    auto* outer = new QVBoxLayout(this);
    cboSNVT = new QComboBox(this);
    cboSNVT->setObjectName("cboSNVT");
    outer->addWidget(cboSNVT);
    auto* grid = new QGridLayout();
    // Each label is paired with the address of the member that will hold its box, so the loop
    // below can create the box and set the member in one step.
    const std::pair<const char*, QLineEdit**> boxes[] = {
        {"Type-ID", &txtTypeID},       {"Name", &txtName},         {"Comment:", &txtCmt},
        {"Format", &txtFmt},           {"Length", &txtLen},        {"Fields", &txtFlds},
        {"Type", &txtType},            {"RangeMin", &txtRangeMin}, {"RangeMax", &txtRangeMax},
        {"ScaleInc", &txtScaleInc},    {"ScaleFixed", &txtScaleFixed}, {"ScaleOffset", &txtScaleOffset},
        {"Offset", &txtOffs},          {"Size", &txtSize},         {"Units", &txtUnits},
        {"ID-Type", &txtIDType},       {"Array", &txtArray},
    };
    // Must follow the order of boxes entry by entry, since the loop takes the object name by row
    // number.
    const char* names[] = {"txtTypeID", "txtName", "txtCmt", "txtFmt", "txtLen", "txtFlds", "txtType", "txtRangeMin",
                           "txtRangeMax", "txtScaleInc", "txtScaleFixed", "txtScaleOffset", "txtOffs", "txtSize",
                           "txtUnits", "txtIDType", "txtArray"};
    int r = 0;
    for (const auto& [label, box] : boxes) {
        *box = new QLineEdit(this);
        (*box)->setObjectName(names[r]);
        grid->addWidget(new QLabel(label, this), r, 0);
        (*box)->setMinimumWidth(180);   // room for the longer names and units
        grid->addWidget(*box, r, 1);
        ++r;
    }
    outer->addLayout(grid);
    Command1 = new QPushButton("Ok", this);
    Command1->setObjectName("Command1");
    outer->addWidget(Command1, 0, Qt::AlignRight);
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(cboSNVT, &QComboBox::currentIndexChanged, this, [this] { cboSNVT_Click(); });
    // Comes last because it writes into the boxes, which must exist by then.
    Form_Load();
}

void frmSNVT::Form_Load() {
    rows_.clear();
    for (int k = 0; k < static_cast<int>(gSNVT.size()); ++k)
        if (!gSNVT[k].Name.empty()) {
            // The row is noted before the entry is added: adding the first entry to an empty combo
            // box makes it current, which already calls cboSNVT_Click. With rows 0 and 2 named and
            // 1 unnamed, rows_ becomes {0, 2} and entry 1 shows row 2.
            rows_.push_back(k);
            cboSNVT->addItem(ToQString(gSNVT[k].Name));
        }
    if (cboSNVT->count() > 0) {
        cboSNVT->setCurrentIndex(0);
        // Called directly because setCurrentIndex sends no signal when entry 0 is already the
        // current one.
        cboSNVT_Click();
    }
}

void frmSNVT::cboSNVT_Click() {
    const int k = cboSNVT->currentIndex();
    // The index is -1 while nothing is selected, as with a table without named rows; the boxes
    // then keep what they show.
    if (k < 0 || k >= static_cast<int>(rows_.size())) return;
    // Each entry shows its own row, also when unnamed rows lie before it.
    const tSNVT& s = gSNVT[rows_[k]];
    txtTypeID->setText(QString::number(s.TypeID));
    txtName->setText(ToQString(s.Name));
    txtCmt->setText(ToQString(s.Cmt));
    txtFmt->setText(ToQString(s.Fmt));
    txtLen->setText(QString::number(s.Len));
    txtFlds->setText(QString::number(s.Flds));
    txtType->setText(ToQString(s.Type));
    txtRangeMin->setText(QString::number(s.RangeMin));
    txtRangeMax->setText(QString::number(s.RangeMax));
    txtScaleInc->setText(QString::number(s.ScaleInc));
    txtScaleFixed->setText(QString::number(s.ScaleFixed));
    txtScaleOffset->setText(QString::number(s.ScaleOffset));
    txtOffs->setText(QString::number(s.Offs));
    txtSize->setText(QString::number(s.Size));
    txtUnits->setText(ToQString(s.Units));
    txtIDType->setText(QString::number(s.IDType));
    txtArray->setText(QString::number(s.Array));
}

// There is nothing to store, so Ok just closes the dialog.
void frmSNVT::Command1_Click() { accept(); }
