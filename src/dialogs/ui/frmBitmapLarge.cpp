/*
 * Takes the clipboard's picture on Paste, shows it, and hands it to WriteBildBib on Save together
 * with a width and height. Paste must come first: it fills the picture and both scale values, and
 * Save uses what Paste stored without reading the boxes again.
 */
#include "dialogs/ui/frmBitmapLarge.h"

#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>

#include "dialogs/BitmapLarge.h"
#include "platform/Legacy.h"
#include "platform/Platform.h"
#include "platform/ProgramError.h"
#include "platform/qt/QtClipboard.h"
#include "platform/qt/Win1252.h"

namespace {

// The number at the start of a box's text (none counts as 0), kept to a sane range.
int ScaleOf(const QLineEdit* box) {
    // The negated test also turns "not a number" into 0. Fractions are cut off and large values
    // capped: "0.5" gives 0, "1.9" gives 1 and "20000" gives 10000.
    const double v = LeadingNumber(FromQString(box->text()));
    if (!(v >= 1)) return 0;
    return v > 10000 ? 10000 : static_cast<int>(v);
}

}  // namespace

frmBitmapLarge::frmBitmapLarge(QWidget* parent) : QDialog(parent) {
    setObjectName("frmBitmapLarge");
    setWindowTitle("Form1");
    setModal(true);
    setFixedSize(537, 378);
    // The layout is laid out in pixels for a small dialog font.
    QFont small = font();
    small.setPixelSize(11);
    setFont(small);

    Picture1 = new QLabel(this);
    Picture1->setObjectName("Picture1");
    // The boxes sit centred on the buttons beside them; Save in the corner.
    Picture1->setGeometry(8, 8, 521, 296);
    Picture1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Picture1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label1 = new QLabel("Width", this);
    Label1->setObjectName("Label1");
    Label1->setGeometry(16, 314, 64, 21);
    txtWidth = new QLineEdit(this);
    txtWidth->setObjectName("txtWidth");
    txtWidth->setGeometry(88, 314, 81, 21);
    Label2 = new QLabel("Heigth", this);
    Label2->setObjectName("Label2");
    Label2->setGeometry(16, 346, 64, 21);
    txtHeight = new QLineEdit(this);
    txtHeight->setObjectName("txtHeight");
    txtHeight->setGeometry(88, 346, 81, 21);
    Command1 = new QPushButton("Paste", this);
    Command1->setObjectName("Command1");
    Command1->setGeometry(184, 312, 89, 25);
    Command2 = new QPushButton("Copy", this);
    Command2->setObjectName("Command2");
    Command2->setGeometry(184, 344, 89, 25);
    Command3 = new QPushButton("Save", this);
    Command3->setObjectName("Command3");
    Command3->setGeometry(448, 344, 81, 25);
    // With no default button, Enter in one of the boxes neither pastes nor saves.
    for (QPushButton* b : {Command1, Command2, Command3}) b->setAutoDefault(false);
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
}

// The sizes are read at this moment, so a box edited later counts from the next Paste on. The old
// picture is dropped first; a clipboard without a picture therefore leaves the window empty.
void frmBitmapLarge::Command1_Click() {
    scaleHeight = ScaleOf(txtHeight);
    scaleWidth = ScaleOf(txtWidth);
    picture.reset();
    if (TheClipboard().HasPicture()) picture = TheClipboard().GetPicture();
    Picture1->setPixmap(picture ? QPixmap::fromImage(ImageFromPicture(*picture)) : QPixmap());
}

// Tests the picture held since the last Paste, whatever the clipboard contains now. A ProgramError
// while writing is shown as a message, and the window stays open with its picture for another try.
void frmBitmapLarge::Command3_Click() {
    if (!picture) {
        MsgBox("No Bitmap in clipboard !");
        return;
    }
    try {
        WriteBildBib(picture, scaleWidth, scaleHeight);
    } catch (const ProgramError& e) {
        MsgBox(e.Description());
    }
}
