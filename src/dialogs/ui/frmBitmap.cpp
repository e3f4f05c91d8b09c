/*
 * Shows the state of a BitmapEditor in a fixed-size dialog and feeds the user's input back to it.
 * Clicks, mouse moves on the zoomed view and focus changes go through Run, which copies the typed
 * texts into the form, calls the form's handler, reports an error and redraws the controls from
 * the form. A handler closes the window by setting form.unloaded, which Run checks last. The form
 * is therefore the authority: a value set in a control that TakeInput does not read is overwritten
 * by the next ShowState.
 */
#include "dialogs/ui/frmBitmap.h"

#include <QComboBox>
#include <QEvent>
#include <QFile>
#include <QFocusEvent>
#include <QGroupBox>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>

#include "model/Document.h"
#include "dialogs/ui/PageSpinner.h"
#include "platform/Platform.h"
#include "platform/ProgramError.h"
#include "platform/qt/QtClipboard.h"
#include "platform/qt/Win1252.h"
#include "platform/qt/DroppedChars.h"

namespace {

// The fixed size of the window, from which ShowState also works out the place of the zoomed view.
constexpr int InnerWidth = 409;
constexpr int InnerHeight = 397;
constexpr int32_t InvalidPicture = 481;

// The colour number holds red in its lowest byte, then green, then blue: 0xFF8000 gives red 0,
// green 128, blue 255.
QColor ColorOf(uint32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

QString Swatch(uint32_t c) {
    return QString("background-color: %1; border: 1px solid #808080;").arg(ColorOf(c).name());
}

// Auto-default is off because Qt would otherwise let Enter press whichever button has the focus;
// cmdOK is made the default explicitly.
QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption, int x, int y, int w = 97,
                        int h = 25) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setGeometry(x, y, w, h);
    b->setAutoDefault(false);
    return b;
}

QLabel* MakeLabel(QWidget* parent, const QString& name, const QString& caption, int x, int y, int w = 70) {
    auto* l = new QLabel(caption, parent);
    l->setObjectName(name);
    l->setGeometry(x, y, w, 21);
    return l;
}

}  // namespace

// Fails with a ProgramError in both cases, a missing file and a file Qt cannot decode, so that Run
// can show the reason as a message. The existence test comes first because the reader returns the
// same null image for both.
Picture ReadPictureWithQt(const std::string& path) {
    const QString file = QString::fromStdString(path);
    if (!QFile::exists(file)) RaiseError(err::FileNotFound);
    QImageReader reader(file);
    const QImage image = reader.read();
    if (image.isNull()) throw ProgramError(InvalidPicture, "Morvelan", "Invalid picture");
    return PictureFromImage(image);
}

// ---------------------------------------------------------------------------
// The zoomed view

BitmapView::BitmapView(QWidget* parent) : QWidget(parent) {
    setObjectName("picEdit");
    // Without tracking, Qt sends move events just while a mouse button is held, so MouseMove means
    // dragging.
    setMouseTracking(false);
    // Qt no longer clears the background, so paintEvent has to cover the whole widget itself; its
    // first black fill does that.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// The black fill stays visible as the one-pixel border, since the rest is drawn into a rectangle
// one pixel smaller on each side. The picture is stretched to that rectangle whatever its size,
// and a null image leaves it white.
void BitmapView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor(Qt::black));
    const QImage image = ImageFromPicture(picBitmap);
    const QRect inner(1, 1, width() - 2, height() - 2);
    p.fillRect(inner, QColor(Qt::white));
    if (!image.isNull()) p.drawImage(inner, image);
}

// Subtracting 1 removes the border, so widget position 1 becomes 0. A press on the left or top
// border gives a value below 0, and the position is passed on without a range check.
void BitmapView::mousePressEvent(QMouseEvent* event) {
    const QPointF pos = event->position();
    emit MouseDown(pos.x() - 1, pos.y() - 1);
}

// Qt keeps sending moves to the pressed widget when the pointer leaves it, so a drag can report
// negative positions or ones beyond the inner area.
void BitmapView::mouseMoveEvent(QMouseEvent* event) {
    const QPointF pos = event->position();
    emit MouseMove(pos.x() - 1, pos.y() - 1);
}

void BitmapView::mouseReleaseEvent(QMouseEvent*) { emit MouseUp(); }

// ---------------------------------------------------------------------------
// The window

frmBitmap::frmBitmap(QWidget* parent) : QDialog(parent) {
    setObjectName("frmBitmap");
    setWindowTitle("Properties Bitmap");
    setModal(true);
    setFixedSize(InnerWidth, InnerHeight);
    // The layout is laid out in pixels for a small dialog font.
    QFont small = font();
    small.setPixelSize(11);
    setFont(small);
    // Set before Form_Load and the button handlers run, so that a picture file is already read
    // through Qt when one of them needs it.
    SetPictureFileReader(&ReadPictureWithQt);

    fraEigenschaften = new QGroupBox("Properties", this);
    fraEigenschaften->setObjectName("fraEigenschaften");
    fraEigenschaften->setGeometry(8, 8, 281, 108);
    lblName = MakeLabel(fraEigenschaften, "lblName", "Name:", 8, 24, 80);
    txtName = new QLineEdit(fraEigenschaften);
    txtName->setObjectName("txtName");
    txtName->setGeometry(88, 24, 153, 21);
    txtName->setReadOnly(true);
    txtName->setMaxLength(32);
    // Occupies the same place as txtName; the form's two visibility flags decide which of them
    // shows.
    cboName = new QComboBox(fraEigenschaften);
    cboName->setObjectName("cboName");
    cboName->setGeometry(88, 24, 185, 21);
    cboName->setEditable(false);

    const char* xyCaptions[2] = {"X1:", "Y1:"};
    // Each spinner touches its box: 88 + 33 = 121 and 224 + 33 = 257. It is 4 pixels higher than
    // the box and starts 2 above it, which centres it.
    const int labelX[2] = {8, 168}, boxX[2] = {88, 224}, spinX[2] = {121, 257};
    for (int i = 0; i < 2; ++i) {
        const QString index = QString("(%1)").arg(i);
        lblXY[i] = MakeLabel(fraEigenschaften, "lblXY" + index, xyCaptions[i], labelX[i], 56, 40);
        txtXY[i] = new QLineEdit(fraEigenschaften);
        txtXY[i]->setObjectName("txtXY" + index);
        txtXY[i]->setGeometry(boxX[i], 56, 33, 21);
        txtXY[i]->installEventFilter(this);
        spnXY[i] = new PageSpinner("spnXY" + index, Qt::Vertical, fraEigenschaften);
        spnXY[i]->setGeometry(spinX[i], 54, 16, 25);
        // The index is captured by value because the loop variable is gone when the click arrives.
        connect(spnXY[i], &PageSpinner::DownClick, this, [this, i] { Run([this, i] { form.spnXY_DownClick(i); }); });
        connect(spnXY[i], &PageSpinner::UpClick, this, [this, i] { Run([this, i] { form.spnXY_UpClick(i); }); });
    }
    lblVar = MakeLabel(fraEigenschaften, "lblVar", "Variable:", 8, 80);
    cboVariable = new QComboBox(fraEigenschaften);
    cboVariable->setObjectName("cboVariable");
    cboVariable->setEditable(true);
    // Typed names must not join the list, as ShowState compares the list with the form's and would
    // rebuild it.
    cboVariable->setInsertPolicy(QComboBox::NoInsert);
    cboVariable->setGeometry(88, 80, 129, 21);
    txtValue = new QLineEdit(fraEigenschaften);
    txtValue->setObjectName("txtValue");
    txtValue->setGeometry(224, 80, 33, 21);
    spnValue = new PageSpinner("spnValue", Qt::Vertical, fraEigenschaften);
    spnValue->setGeometry(257, 78, 16, 25);
    connect(spnValue, &PageSpinner::DownClick, this, [this] { Run([this] { form.spnValue_DownClick(); }); });
    connect(spnValue, &PageSpinner::UpClick, this, [this] { Run([this] { form.spnValue_UpClick(); }); });

    cmdOK = MakeButton(this, "cmdOK", "&Ok", 304, 16);
    cmdOK->setDefault(true);
    cmdUpdate = MakeButton(this, "cmdUpdate", "&Update", 304, 48);
    cmdDelete = MakeButton(this, "cmdDelete", "&Delete", 304, 80);
    cmdNew = MakeButton(this, "cmdNew", "&New", 304, 112);
    cmdImportClip = MakeButton(this, "cmdImportClip", "&Import Clipboard", 304, 144);
    cmdImportFile = MakeButton(this, "cmdImportFile", "Import &File", 304, 176);
    cmdCancel = MakeButton(this, "cmdCancel", "&Close", 304, 216);
    cmdPlus = MakeButton(this, "cmdPlus", "+", 368, 248, 25, 25);
    cmdPlus->setToolTip("Zoom +");
    cmdMinus = MakeButton(this, "cmdMinus", "-", 368, 280, 25, 25);
    cmdMinus->setToolTip("Zoom -");
    QFont bold = cmdMinus->font();
    bold.setBold(true);
    cmdMinus->setFont(bold);
    Command1 = MakeButton(this, "Command1", "Command1", 304, 320);
    Command1->setVisible(false);

    lblWhite = MakeLabel(this, "lblWhite", QString(), 328, 248, 25);
    lblWhite->setFixedSize(25, 25);
    lblWhite->setStyleSheet("background-color: palette(window); border: 1px solid #808080;");
    lblWhite->setToolTip("Colour white selection");
    // A label has no click signal, so the presses on both swatches are caught in eventFilter.
    lblWhite->installEventFilter(this);
    lblBlack = MakeLabel(this, "lblBlack", QString(), 328, 280, 25);
    lblBlack->setFixedSize(25, 25);
    lblBlack->setStyleSheet(Swatch(0));
    lblBlack->setToolTip("Colour black selection");
    lblBlack->installEventFilter(this);
    lblColorSelection = MakeLabel(this, "lblColorSelection", QString(), 312, 272, 9);
    lblColorSelection->setFixedSize(9, 9);

    picEdit = new BitmapView(this);
    connect(picEdit, &BitmapView::MouseDown, this,
            [this](double x, double y) { Run([this, x, y] { form.picEdit_MouseDown(x, y); }); });
    connect(picEdit, &BitmapView::MouseMove, this,
            [this](double x, double y) { Run([this, x, y] { form.picEdit_MouseMove(x, y); }); });
    connect(picEdit, &BitmapView::MouseUp, this, [this] { Run([this] { form.picEdit_MouseUp(); }); });

    // Qt emits activated on a choice by the user and not on setCurrentIndex, so ShowState can set
    // the index without calling SelectName again.
    connect(cboName, qOverload<int>(&QComboBox::activated), this,
            [this](int index) { Run([this, index] { form.SelectName(index); }); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { Run([this] { form.cmdOK_Click(); }); });
    connect(cmdUpdate, &QPushButton::clicked, this, [this] { Run([this] { form.cmdUpdate_Click(); }); });
    connect(cmdDelete, &QPushButton::clicked, this, [this] { Run([this] { form.cmdDelete_Click(); }); });
    connect(cmdNew, &QPushButton::clicked, this, [this] { Run([this] { form.cmdNew_Click(); }); });
    connect(cmdImportClip, &QPushButton::clicked, this, [this] { Run([this] { form.cmdImportClip_Click(); }); });
    connect(cmdImportFile, &QPushButton::clicked, this, [this] { Run([this] { form.cmdImportFile_Click(); }); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { Run([this] { form.cmdCancel_Click(); }); });
    connect(cmdPlus, &QPushButton::clicked, this, [this] { Run([this] { form.cmdPlus_Click(); }); });
    connect(cmdMinus, &QPushButton::clicked, this, [this] { Run([this] { form.cmdMinus_Click(); }); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });

    // Runs after the controls and connections exist, because Run reads the boxes first and
    // ShowState then touches nearly every control.
    Run([this] { form.Form_Load(); });
    KeepStorableTexts(this);
}

// The name list is left out, since its choice reaches the form as an index through SelectName.
void frmBitmap::TakeInput() {
    for (int i = 0; i < 2; ++i) form.txtXY[static_cast<size_t>(i)] = FromQString(txtXY[i]->text());
    form.txtValue = FromQString(txtValue->text());
    form.cboVariable = FromQString(cboVariable->currentText());
}

// Once the window is closing, late events such as a box losing its focus are ignored. ShowState
// also runs after an error, so the controls match whatever state the handler left behind.
void frmBitmap::Run(const std::function<void()>& handler) {
    if (closing_) return;
    TakeInput();
    try {
        handler();
    } catch (const ProgramError& e) {
        MsgBox(e.Description());
    } catch (const std::exception& e) {
        MsgBox(e.what());
    }
    ShowState();
    if (form.unloaded) {
        // Set before done, because hiding the window can move the focus and so call Run again
        // through eventFilter.
        closing_ = true;
        done(QDialog::Accepted);
    }
}

// Copies the form into the controls and can run again inside itself when a focus change calls Run.
// Typed boxes are written just when their text differs, since setText would move the cursor to the
// end while the user is working in them.
void frmBitmap::ShowState() {
    fraEigenschaften->setTitle(ToQString(form.fraEigenschaften));
    lblName->setText(ToQString(form.lblName));
    txtName->setVisible(form.txtNameVisible);
    txtName->setText(ToQString(form.txtName));
    cboName->setVisible(form.cboNameVisible);
    {
        const QSignalBlocker block(cboName);
        // The list is rebuilt just when the count, a text or the data of an entry differs. The
        // index is set in either case, because the form may have changed the selection alone.
        bool same = cboName->count() == static_cast<int>(form.cboName.size());
        for (int i = 0; same && i < cboName->count(); ++i)
            same = cboName->itemText(i) == ToQString(form.cboName[static_cast<size_t>(i)].text) &&
                   cboName->itemData(i).toLongLong() == form.cboName[static_cast<size_t>(i)].data;
        if (!same) {
            cboName->clear();
            for (const auto& item : form.cboName)
                cboName->addItem(ToQString(item.text), QVariant::fromValue<qlonglong>(item.data));
        }
        cboName->setCurrentIndex(form.cboNameIndex);
    }
    for (QWidget* w : {static_cast<QWidget*>(lblWhite), static_cast<QWidget*>(lblBlack),
                       static_cast<QWidget*>(lblColorSelection)})
        w->setVisible(form.swatchesVisible);
    lblColorSelection->setStyleSheet(Swatch(form.lblColorSelection));
    for (int i = 0; i < 2; ++i) {
        lblXY[i]->setVisible(form.placedFieldsVisible);
        txtXY[i]->setVisible(form.placedFieldsVisible);
        spnXY[i]->setVisible(form.placedFieldsVisible);
        const QString text = ToQString(form.txtXY[static_cast<size_t>(i)]);
        if (txtXY[i]->text() != text) txtXY[i]->setText(text);
    }
    lblVar->setVisible(form.placedFieldsVisible);
    cboVariable->setVisible(form.placedFieldsVisible);
    txtValue->setVisible(form.placedFieldsVisible);
    spnValue->setVisible(form.placedFieldsVisible);
    {
        const QSignalBlocker block(cboVariable);
        QStringList items;
        for (const auto& v : form.cboVariableList) items << ToQString(v);
        QStringList present;
        for (int i = 0; i < cboVariable->count(); ++i) present << cboVariable->itemText(i);
        if (items != present) {
            cboVariable->clear();
            cboVariable->addItems(items);
        }
        // Comes after the refill, because clearing and filling an editable combo box changes its
        // edit text; this puts the form's text back.
        if (cboVariable->currentText() != ToQString(form.cboVariable)) cboVariable->setEditText(ToQString(form.cboVariable));
    }
    if (txtValue->text() != ToQString(form.txtValue)) txtValue->setText(ToQString(form.txtValue));

    cmdOK->setEnabled(form.cmdOKEnabled);
    cmdUpdate->setEnabled(form.cmdUpdateEnabled);
    cmdDelete->setEnabled(form.cmdDeleteEnabled);
    cmdDelete->setText(ToQString(form.cmdDeleteCaption));
    cmdNew->setEnabled(form.cmdNewEnabled);
    cmdCancel->setEnabled(form.cmdCancelEnabled);
    cmdImportClip->setEnabled(form.cmdImportClipEnabled);
    cmdImportFile->setEnabled(form.cmdImportFileEnabled);
    cmdPlus->setEnabled(form.cmdPlusEnabled);
    cmdMinus->setEnabled(form.cmdMinusEnabled);

    // The view's centre sits 55 pixels left of and below the centre of the window.
    const int w = form.ViewWidth(), h = form.ViewHeight();
    picEdit->zoom = form.m_Zoom;
    picEdit->setEnabled(form.picEditEnabled);
    // The view stays centred at 204 - 55 = 149 across and 198 + 55 = 253 down as its size changes.
    // A view of 258 by 258 would start at x = 204 - 129 - 55 = 20 and y = 253 - 129 = 124.
    picEdit->setGeometry(InnerWidth / 2 - w / 2 - 55, InnerHeight / 2 + 55 - h / 2, w, h);
    // Needed even when the size is unchanged, since the picture's pixels may have changed.
    picEdit->update();

    QWidget* target = nullptr;
    switch (form.focus) {
    case BitmapFocus::txtName: target = txtName; break;
    case BitmapFocus::txtX1: target = txtXY[0]; break;
    case BitmapFocus::txtY1: target = txtXY[1]; break;
    case BitmapFocus::txtValue: target = txtValue; break;
    case BitmapFocus::None: break;
    }
    // The request is used up before the focus moves: setFocus can make a position box lose its
    // focus, which leads back here through Run, and a request still pending would then be served
    // again. It is also used up when the target is hidden.
    form.focus = BitmapFocus::None;
    if (target && target->isVisible()) {
        target->setFocus();
        // Repeated once the current event is finished, because a focus change still in progress
        // could take the focus away from the target again.
        QTimer::singleShot(0, target, [target] { target->setFocus(); });
    }
}

bool frmBitmap::eventFilter(QObject* watched, QEvent* event) {
    for (int i = 0; i < 2; ++i) {
        if (watched != txtXY[i]) continue;
        if (event->type() == QEvent::FocusIn) {
            // Delayed until after the current event, as the mouse click that gives the focus would
            // otherwise place the cursor and clear the selection.
            QTimer::singleShot(0, txtXY[i], [box = txtXY[i]] { box->selectAll(); });
        } else if (event->type() == QEvent::FocusOut) {
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            // A message box or another window taking the focus is no leaving.
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && !closing_)
                Run([this, i] { form.txtXY_LostFocus(i); });
        } else if (event->type() == QEvent::KeyPress) {
            const QString text = static_cast<QKeyEvent*>(event)->text();
            // Control characters such as Backspace and Enter pass unasked, as do keys without
            // text. For the others a result of 0 from the form swallows the key.
            if (text.size() == 1 && text[0].unicode() >= 32 &&
                form.txtXY_KeyPress(i, static_cast<char>(text[0].unicode() & 0xFF)) == 0)
                return true;   // dropped
        }
    }
    // The press is handed on to the dialog afterwards, as watching the swatches does not consume
    // it.
    if (event->type() == QEvent::MouseButtonPress) {
        if (watched == lblBlack) Run([this] { form.lblBlack_Click(); });
        else if (watched == lblWhite) Run([this] { form.lblWhite_Click(); });
    }
    return QDialog::eventFilter(watched, event);
}

void frmBitmap::Command1_Click() { TheUi().RunModal("frmBitmapLarge"); }

// Before closing, the form's handler decides: the window goes away just when it sets unloaded, and
// then through done in Run. The direct way to QDialog is left for calls that arrive once closing
// has begun.
void frmBitmap::reject() {
    if (closing_) {
        QDialog::reject();
        return;
    }
    Run([this] { form.cmdCancel_Click(); });
}
