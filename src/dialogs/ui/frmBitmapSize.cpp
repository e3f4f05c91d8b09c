/*
 * Asks for the name and size of a new bitmap and passes the answer to BitmapSizeOK, or reports a
 * cancel through BitmapSizeCancel. Each way of ending sets closing_ before it leaves, so that a
 * cancel is reported once.
 */
#include "dialogs/ui/frmBitmapSize.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "dialogs/BitmapSize.h"
#include "platform/qt/DroppedChars.h"
#include "platform/qt/Win1252.h"

frmBitmapSize::frmBitmapSize(QWidget* parent) : QDialog(parent) {
    setObjectName("frmBitmapSize");
    setWindowTitle("New Bitmap");
    setModal(true);
    setFixedSize(228, 142);
    // The layout is laid out in pixels for a small dialog font.
    QFont small = font();
    small.setPixelSize(11);
    setFont(small);

    Label1 = new QLabel("Name:", this);
    Label1->setObjectName("Label1");
    Label1->setGeometry(8, 8, 56, 21);
    txtName = new QLineEdit(this);
    txtName->setObjectName("txtName");
    txtName->setGeometry(64, 8, 153, 21);
    DropCharacters(txtName, NameChars);
    lblGroesse = new QLabel("Please select the Bitmap-Size:", this);
    lblGroesse->setObjectName("lblGroesse");
    lblGroesse->setGeometry(8, 32, 212, 21);
    const char* captions[2] = {"32 x 32 Bitmap", "16 x 16 Bitmap"};
    for (int i = 0; i < 2; ++i) {
        optGroesse[i] = new QRadioButton(captions[i], this);
        optGroesse[i]->setObjectName(QString("optGroesse(%1)").arg(i));
        optGroesse[i]->setGeometry(72, 56 + 24 * i, 140, 21);
    }
    cmdOK = new QPushButton("&Ok", this);
    cmdOK->setObjectName("cmdOK");
    cmdOK->setGeometry(24, 112, 65, 25);
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton("&Cancel", this);
    cmdCancel->setObjectName("cmdCancel");
    cmdCancel->setGeometry(136, 112, 65, 25);
    cmdCancel->setAutoDefault(false);
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });

    Form_Load();
    KeepStorableTexts(this);
}

void frmBitmapSize::Form_Load() {
    // The 16 x 16 size is preselected. Radio buttons of one parent exclude each other, so this
    // line already clears the other one.
    optGroesse[1]->setChecked(true);
    optGroesse[0]->setChecked(false);
}

// The focus is set again after the show event, since activating the window can still move it.
void frmBitmapSize::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    txtName->setFocus();
    QTimer::singleShot(0, txtName, [this] { txtName->setFocus(); });
}

void frmBitmapSize::cmdOK_Click() {
    // The flag is true for 32 x 32 and false for 16 x 16. A refusal leaves the dialog open with
    // its entries.
    if (!BitmapSizeOK(FromQString(txtName->text()), optGroesse[0]->isChecked())) return;
    closing_ = true;
    accept();
}

void frmBitmapSize::cmdCancel_Click() {
    BitmapSizeCancel();
    closing_ = true;
    // Calls the base class directly, as the override below would lead back here.
    QDialog::reject();
}

// Escape and the window frame arrive here and take the path of the Cancel button, so
// BitmapSizeCancel runs for them too.
void frmBitmapSize::reject() {
    if (closing_) {
        QDialog::reject();
        return;
    }
    cmdCancel_Click();
}
