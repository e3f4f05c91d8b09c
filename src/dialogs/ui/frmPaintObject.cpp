/*
 * Edits the object in gAktObj: its position, and for text fields, diagrams and bargraphs their own
 * properties too. The constructor builds all frames once, then Form_Load fills them from the
 * object and hides those that do not fit its kind. The signal handlers are connected during
 * building, so they also run while the boxes are being filled, and the order of filling matters.
 * Ok gathers the controls, mostly as raw text, into one PaintObjectInput; ApplyPaintObject checks
 * it and names the field it refuses. Names the object refers to but the lists lack are kept in
 * unlisted_, so that Ok can hand them on unchanged.
 */
#include "dialogs/ui/frmPaintObject.h"

#include <algorithm>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>
#include <functional>
#include <memory>

#include "dialogs/ObjectProperties.h"
#include "dialogs/ui/OkCancelRow.h"
#include "editor/EditorState.h"
#include "dialogs/ui/PageSpinner.h"
#include "model/cGraph.h"
#include "model/cLines.h"
#include "model/cPages.h"
#include "model/cText.h"
#include "platform/Legacy.h"
#include "platform/Platform.h"
#include "platform/ProgramError.h"
#include "platform/qt/DroppedChars.h"
#include "platform/qt/Win1252.h"
#include "data/Tables.h"

namespace {

// The conversion gives one byte per character, and the position code relies on it: size() of the
// result is the number of display characters.
std::string Text(const QLineEdit* box) { return FromQString(box->text()); }
void SetText(QLineEdit* box, const std::string& text) { box->setText(ToQString(text)); }
void SetNumber(QLineEdit* box, double v) { SetText(box, BoxText(v)); }
// Works in double, so a caller can compare a typed number with its limits without first fitting it
// into 16 bits.
double Number(const QLineEdit* box) { return BoxNumber(Text(box)); }
std::string ListText(const QComboBox* list) { return FromQString(list->currentText()); }

// The box read as an integer; fails as the conversion does (type mismatch for
// no number, overflow for one out of range).
int16_t ReadInteger(const QLineEdit* box) {
    const std::string t = Text(box);
    if (const auto v = BoxInteger(t)) return *v;
    // Tells the two failures apart: "40000" is a number but exceeds int16_t and raises Overflow,
    // while "abc" is no number and raises TypeMismatch.
    RaiseError(IsNumberText(t) ? err::Overflow : err::TypeMismatch);
}

void ShowFailure(const std::exception& e) {
    // A ProgramError brings its own description; other standard exceptions show what() instead.
    const auto* pe = dynamic_cast<const ProgramError*>(&e);
    MsgBox(pe ? pe->Description() : std::string(e.what()), MsgButtons::OK);
}

// Runs one step; a failure shows its description and the caller goes on.
void Step(const std::function<void()>& fn) {
    // A failure skips the rest of fn but nothing after the call. Statements that must not hinder
    // each other therefore go into separate Step calls, while those that make no sense alone share
    // one.
    try {
        fn();
    } catch (const std::exception& e) {
        ShowFailure(e);
    }
}

// Fills a list without running its handler and leaves it without a selection.
void FillList(QComboBox* list, const std::vector<std::string>& entries) {
    // addItem on an empty list makes the first entry current and would emit currentIndexChanged,
    // so the signals are held back and the selection is set to -1 afterwards.
    const QSignalBlocker block(list);
    list->clear();
    for (const std::string& e : entries) list->addItem(ToQString(e));
    list->setCurrentIndex(-1);
}

// Selects the entry equal to text (running the list's handler); none when no
// entry equals it.
void SelectEntry(QComboBox* list, const std::string& text) {
    // The handler runs only if the index really changes. After FillList the index is -1, so any
    // match counts as a change, including the empty entry at 0 for an empty text.
    const int i = list->findText(ToQString(text), Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (i >= 0) list->setCurrentIndex(i);
}

// The fixed entries keep the front places: with {"", "Constant"} the empty entry is 0, "Constant"
// is 1 and the variables start at 2.
std::vector<std::string> WithFixed(std::vector<std::string> fixed, const std::vector<std::string>& names) {
    fixed.insert(fixed.end(), names.begin(), names.end());
    return fixed;
}

// A width of 0 means no upper limit, for boxes that should fill their grid cells.
QLineEdit* NewBox(const QString& name, QWidget* parent, int width = 60) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    if (width > 0) box->setMaximumWidth(width);
    return box;
}

QComboBox* NewList(const QString& name, QWidget* parent, bool editable = false) {
    auto* list = new QComboBox(parent);
    list->setObjectName(name);
    list->setEditable(editable);
    list->setMinimumWidth(140);
    return list;
}

QLabel* NewLabel(const QString& caption, const QString& name, QWidget* parent) {
    auto* label = new QLabel(caption, parent);
    label->setObjectName(name);
    return label;
}

// Builds object names such as "txtXY(3)" for the members of an array of controls.
QString Indexed(const char* name, int i) { return QString("%1(%2)").arg(name).arg(i); }

// Keys a number box lets through: digits, Backspace and the keys that edit or
// move without typing a character.
bool DigitKey(const QKeyEvent* key) {
    // Arrow keys and the like carry no text and pass. Backspace arrives as character 8, below
    // 0x20, and passes too. A minus sign, a point or a letter is refused, so only whole numbers
    // without a sign can be typed.
    const QString t = key->text();
    if (t.size() != 1) return true;
    const char16_t c = t.at(0).unicode();
    return c < 0x20 || (c >= u'0' && c <= u'9');
}

}  // namespace

frmPaintObject::frmPaintObject(QWidget* parent) : QDialog(parent) {
    setObjectName("frmPaintObject");
    setModal(true);
    setWindowTitle("Objekt");
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(10, 10, 10, 10);
    outer->setSpacing(8);
    // The window follows the frames shown for the object's kind.
    outer->setSizeConstraint(QLayout::SetFixedSize);

    BuildPositionFrame(outer);
    BuildTextFrame(outer);
    BuildGraphFrame(outer);

    AddOkCancelRow(this, outer, cmdOK, cmdAbbrechen, [this] { cmdOK_Click(); }, [this] { cmdAbbrechen_Click(); });

    // Loading touches controls of all three frames, so it has to wait until every Build method has
    // run.
    Form_Load();
    KeepStorableTexts(this);
}

// Position: the corners, or width and height, with their arrows.
void frmPaintObject::BuildPositionFrame(QVBoxLayout* outer) {
    fraKoord = new QGroupBox("Position", this);
    fraKoord->setObjectName("fraKoord");
    auto* koord = new QGridLayout(fraKoord);
    // The index has a fixed meaning throughout the class: 0 to 3 are the corners, 4 and 5 width
    // and height; even indexes are horizontal and odd ones vertical.
    const char* xyCaptions[6] = {"X1:", "Y1:", "X2:", "Y2:", "Width:", "Height:"};
    for (int i = 0; i < 6; ++i) {
        lblXY[i] = NewLabel(xyCaptions[i], Indexed("lblXY", i), fraKoord);
        txtXY[i] = NewBox(Indexed("txtXY", i), fraKoord);
        txtXY[i]->installEventFilter(this);
        spnXY[i] = new PageSpinner(Indexed("spnXY", i), Qt::Vertical, fraKoord);
        // Puts each X/Y pair in one block of three columns. Index 3 (Y2) gives row 1 and column 3,
        // right below X2 in row 0.
        const int row = i % 2, col = (i / 2) * 3;
        koord->addWidget(lblXY[i], row, col);
        koord->addWidget(txtXY[i], row, col + 1);
        koord->addWidget(spnXY[i], row, col + 2);
        connect(txtXY[i], &QLineEdit::textChanged, this, [this, i] { txtXY_Change(i); });
        connect(spnXY[i], &PageSpinner::DownClick, this, [this, i] { spnXY_DownClick(i); });
        connect(spnXY[i], &PageSpinner::UpClick, this, [this, i] { spnXY_UpClick(i); });
    }
    outer->addWidget(fraKoord);
}

// Text field: text, value or variable, element, length and decimals, link and
// selection index.
void frmPaintObject::BuildTextFrame(QVBoxLayout* outer) {
    fraEigenschaften = new QGroupBox("Additional Properties", this);
    fraEigenschaften->setObjectName("fraEigenschaften");
    auto* prop = new QGridLayout(fraEigenschaften);
    const char* modes[3] = {"Text:", "Value:", "Variable:"};
    for (int i = 0; i < 3; ++i) {
        optText[i] = new QRadioButton(modes[i], fraEigenschaften);
        optText[i]->setObjectName(Indexed("optText", i));
        // toggled also fires for the button that loses its mark; only the one that gains it may
        // set the mode, or the handler would run for both.
        connect(optText[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on) optText_Click(i);
        });
    }
    txtObject = NewBox("txtObject", fraEigenschaften, 0);
    // The display's own characters are all of one width: a fixed-pitch font
    // shows the field's extent as the display does.
    txtObject->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    txtObject->setEnabled(false);
    txtObject->installEventFilter(this);
    KeepStorableText(txtObject);
    cboVariable = NewList("cboVariable", fraEigenschaften);
    cboVariable->setEnabled(false);
    txtBereich = NewBox("txtBereich", fraEigenschaften, 0);
    txtBereich->setEnabled(false);
    lblZeitber = NewLabel("Element:", "lblZeitber", fraEigenschaften);
    cboZeitber = NewList("cboZeitber", fraEigenschaften);
    txtZeitber = NewBox("txtZeitber", fraEigenschaften);
    txtZeitber->setEnabled(false);
    spnZeitber = new PageSpinner("spnZeitber", Qt::Vertical, fraEigenschaften);
    spnZeitber->setEnabled(false);
    lblLen = NewLabel("Length:", "lblLen", fraEigenschaften);
    lblLen->setEnabled(false);
    txtLen = NewBox("txtLen", fraEigenschaften, 40);
    // The zeros here and in txtDez go in before textChanged is connected further down, so no
    // preview is built from half-made controls.
    txtLen->setText("0");
    txtLen->setEnabled(false);
    UpDownLen = new PageSpinner("UpDownLen", Qt::Vertical, fraEigenschaften);
    UpDownLen->setEnabled(false);
    lblDez = NewLabel("Decimals:", "lblDez", fraEigenschaften);
    lblDez->setEnabled(false);
    txtDez = NewBox("txtDez", fraEigenschaften, 40);
    txtDez->setText("0");
    txtDez->setEnabled(false);
    UpDownDez = new PageSpinner("UpDownDez", Qt::Vertical, fraEigenschaften);
    UpDownDez->setEnabled(false);
    chkAdresse = new QCheckBox("Link:", fraEigenschaften);
    chkAdresse->setObjectName("chkAdresse");
    chkAdresse->setEnabled(false);
    cboAdresse = NewList("cboAdresse", fraEigenschaften, true);
    cboAdresse->setEnabled(false);
    // The link names a page: what a page name cannot hold, it cannot either.
    DropCharacters(cboAdresse->lineEdit(), NameChars);
    lblIndex = NewLabel("Selection-Index:", "lblIndex", fraEigenschaften);
    txtIndex = NewBox("txtIndex", fraEigenschaften, 40);
    txtIndex->setText("0");
    txtIndex->installEventFilter(this);
    UpDown1 = new PageSpinner("UpDown1", Qt::Vertical, fraEigenschaften);
    chkInvers = new QCheckBox("Invertiert", fraEigenschaften);
    chkInvers->setObjectName("chkInvers");
    // Although hidden, the box still carries the object's IsInverse from LoadText to cmdOK_Click,
    // so it must not be removed as idle.
    chkInvers->hide();

    prop->addWidget(optText[0], 0, 0);
    prop->addWidget(txtObject, 0, 1, 1, 5);
    prop->addWidget(optText[1], 1, 0);
    prop->addWidget(optText[2], 2, 0);
    // The variable list and its range box span two rows because the modes "Value:" and "Variable:"
    // share them.
    prop->addWidget(cboVariable, 1, 1, 2, 2);
    prop->addWidget(txtBereich, 1, 3, 2, 3);
    prop->addWidget(lblZeitber, 3, 0);
    prop->addWidget(cboZeitber, 3, 1, 1, 2);
    // The element's number box keeps its arrows beside it.
    auto* zeitber = new QHBoxLayout();
    zeitber->setSpacing(2);
    zeitber->addWidget(txtZeitber);
    zeitber->addWidget(spnZeitber);
    zeitber->addStretch();
    prop->addLayout(zeitber, 3, 3, 1, 3);
    prop->addWidget(lblLen, 4, 0);
    prop->addWidget(txtLen, 4, 1);
    prop->addWidget(UpDownLen, 4, 2);
    prop->addWidget(lblDez, 4, 3);
    prop->addWidget(txtDez, 4, 4);
    prop->addWidget(UpDownDez, 4, 5);
    prop->addWidget(chkAdresse, 5, 0);
    prop->addWidget(cboAdresse, 5, 1, 1, 2);
    prop->addWidget(lblIndex, 5, 3);
    prop->addWidget(txtIndex, 5, 4);
    prop->addWidget(UpDown1, 5, 5);
    prop->addWidget(chkInvers, 6, 0);
    outer->addWidget(fraEigenschaften);

    // currentIndexChanged fires for changes made by code as well as by the user, and also when the
    // selection goes to -1. Loading uses this on purpose in some places and blocks it in others.
    connect(cboVariable, &QComboBox::currentIndexChanged, this, [this] { cboVariable_Click(); });
    connect(cboZeitber, &QComboBox::currentIndexChanged, this, [this] { cboZeitber_Click(); });
    connect(spnZeitber, &PageSpinner::DownClick, this, [this] { NumberStep(txtZeitber, -1); });
    connect(spnZeitber, &PageSpinner::UpClick, this, [this] { NumberStep(txtZeitber, 1); });
    connect(txtLen, &QLineEdit::textChanged, this, [this] { txtLen_Change(); });
    connect(txtDez, &QLineEdit::textChanged, this, [this] { txtDez_Change(); });
    connect(UpDownLen, &PageSpinner::DownClick, this, [this] { UpDownLen_DownClick(); });
    connect(UpDownLen, &PageSpinner::UpClick, this, [this] { UpDownLen_UpClick(); });
    connect(UpDownDez, &PageSpinner::DownClick, this, [this] { UpDownDez_DownClick(); });
    connect(UpDownDez, &PageSpinner::UpClick, this, [this] { UpDownDez_UpClick(); });
    connect(chkAdresse, &QCheckBox::toggled, this, [this] { chkAdresse_Click(); });
    connect(UpDown1, &PageSpinner::DownClick, this, [this] { UpDown1_DownClick(); });
    connect(UpDown1, &PageSpinner::UpClick, this, [this] { UpDown1_UpClick(); });
    connect(txtObject, &QLineEdit::textChanged, this, [this] { txtObject_Change(); });
}

// Diagram and bargraph: the variables and their ranges, then border, type,
// orientation and view side by side.
void frmPaintObject::BuildGraphFrame(QVBoxLayout* outer) {
    fraGraph = new QGroupBox(this);
    fraGraph->setObjectName("fraGraph");
    auto* graph = new QVBoxLayout(fraGraph);
    BuildAssociationFrame(graph);
    auto* options = new QHBoxLayout();
    BuildOptionFrames(options);
    BuildViewFrame(options);
    graph->addLayout(options);
    outer->addWidget(fraGraph);
}

// The variables a diagram or bargraph shows, with maximum, minimum, values and
// period, each a constant or a variable.
void frmPaintObject::BuildAssociationFrame(QVBoxLayout* graph) {
    Frame1 = new QGroupBox("Variable association", fraGraph);
    Frame1->setObjectName("Frame1");
    auto* assoc = new QGridLayout(Frame1);
    const char* varCaptions[3] = {"variable:", "variable 2:", "variable 3:"};
    // Addresses of the members, so that one loop can create each control and store it in its own
    // named field.
    QComboBox** varLists[3] = {&cboVar1, &cboVar2, &cboVar3};
    QLineEdit** varBoxes[3] = {&txtBerVar1, &txtBerVar2, &txtBerVar3};
    for (int i = 0; i < 3; ++i) {
        lblVar[i] = NewLabel(varCaptions[i], Indexed("lblVar", i), Frame1);
        *varLists[i] = NewList(QString("cboVar%1").arg(i + 1), Frame1);
        *varBoxes[i] = NewBox(QString("txtBerVar%1").arg(i + 1), Frame1, 0);
        (*varBoxes[i])->setEnabled(false);
        assoc->addWidget(lblVar[i], i, 0);
        assoc->addWidget(*varLists[i], i, 1);
        assoc->addWidget(*varBoxes[i], i, 2, 1, 2);
        // Rows 2 and 3 are built but hidden. LoadGraph fills them all the same and Ok reads them,
        // so a second and third variable of the object are still handed on.
        if (i > 0) {
            lblVar[i]->hide();
            (*varLists[i])->hide();
            (*varBoxes[i])->hide();
        }
    }
    connect(cboVar1, &QComboBox::currentIndexChanged, this, [this] { cboVar1_Click(); });
    connect(cboVar2, &QComboBox::currentIndexChanged, this, [this] { cboVar2_Click(); });
    connect(cboVar3, &QComboBox::currentIndexChanged, this, [this] { cboVar3_Click(); });

    // One constant-or-variable row: its texts, the members that receive the new controls, and the
    // handler to run when its list changes.
    struct Row {
        const char* caption;
        const char* label;
        const char* list;
        const char* box;
        const char* spinner;
        QLabel** lbl;
        QComboBox** cbo;
        QLineEdit** txt;
        PageSpinner** spn;
        void (frmPaintObject::*click)();
    };
    const Row rows[4] = {
        {"maximum:", "lblMax", "cboMax", "txtMax", "spnMax", &lblMax, &cboMax, &txtMax, &spnMax,
         &frmPaintObject::cboMax_Click},
        {"minimum:", "lblMin", "cboMin", "txtMin", "spnMin", &lblMin, &cboMin, &txtMin, &spnMin,
         &frmPaintObject::cboMin_Click},
        {"values:", "lblAnzahl", "cboAnzahl", "txtAnzahl", "spnAnzahl", &lblAnzahl, &cboAnzahl, &txtAnzahl,
         &spnAnzahl, &frmPaintObject::cboAnzahl_Click},
        {"period:", "lblZeit", "cboZeit", "txtZeit", "spnZeit", &lblZeit, &cboZeit, &txtZeit, &spnZeit,
         &frmPaintObject::cboZeit_Click},
    };
    for (int i = 0; i < 4; ++i) {
        const Row& r = rows[i];
        *r.lbl = NewLabel(r.caption, r.label, Frame1);
        *r.cbo = NewList(r.list, Frame1);
        *r.txt = NewBox(r.box, Frame1, 90);
        *r.spn = new PageSpinner(r.spinner, Qt::Vertical, Frame1);
        assoc->addWidget(*r.lbl, 3 + i, 0);
        assoc->addWidget(*r.cbo, 3 + i, 1);
        assoc->addWidget(*r.txt, 3 + i, 2);
        assoc->addWidget(*r.spn, 3 + i, 3);
        // The handler and the box are copied into the lambdas. rows is a local array and is gone
        // by the time a signal arrives, so a reference to r would dangle.
        const auto click = r.click;
        connect(*r.cbo, &QComboBox::currentIndexChanged, this, [this, click] { (this->*click)(); });
        QLineEdit* box = *r.txt;
        connect(*r.spn, &PageSpinner::DownClick, this, [this, box] { NumberStep(box, -1); });
        connect(*r.spn, &PageSpinner::UpClick, this, [this, box] { NumberStep(box, 1); });
    }
    graph->addWidget(Frame1);
}

// Border, bargraph type and orientation: two choices each.
void frmPaintObject::BuildOptionFrames(QHBoxLayout* options) {
    // Each pair gets a group box of its own as parent. Radio buttons exclude each other within one
    // parent, so sharing a parent would allow just one mark across all the pairs.
    auto optionFrame = [&](QGroupBox*& frame, const char* name, const char* caption,
                           std::array<QRadioButton*, 2>& opts, const char* optName, const char* a, const char* b) {
        frame = new QGroupBox(caption, fraGraph);
        frame->setObjectName(name);
        auto* l = new QVBoxLayout(frame);
        opts[0] = new QRadioButton(a, frame);
        opts[1] = new QRadioButton(b, frame);
        for (int i = 0; i < 2; ++i) {
            opts[i]->setObjectName(Indexed(optName, i));
            l->addWidget(opts[i]);
        }
        options->addWidget(frame);
    };
    optionFrame(fraRahmen, "fraRahmen", "Border", optRahmen, "optRahmen", "yes", "no");
    optionFrame(fraTyp, "fraTyp", "Bargraph-Type", optTyp, "optTyp", "single", "double");
    optionFrame(fraAnsicht, "fraAnsicht", "Orientation", optRichtung, "optRichtung", "horizontal", "vertical");
}

// The axes, bar or line, and the ticks button.
void frmPaintObject::BuildViewFrame(QHBoxLayout* options) {
    fraView = new QGroupBox("View", fraGraph);
    fraView->setObjectName("fraView");
    auto* view = new QGridLayout(fraView);
    chkAchse[0] = new QCheckBox(" X-Axis", fraView);
    chkAchse[1] = new QCheckBox(" Y-Axis", fraView);
    optView[0] = new QRadioButton("Bar", fraView);
    optView[1] = new QRadioButton("Line", fraView);
    for (int i = 0; i < 2; ++i) {
        chkAchse[i]->setObjectName(Indexed("chkAchse", i));
        optView[i]->setObjectName(Indexed("optView", i));
        view->addWidget(chkAchse[i], i, 0);
        view->addWidget(optView[i], i, 2);
    }
    // LoadGraph sets this pair anew only for a diagram; with a bargraph "Bar" stays marked and is
    // what Ok passes as barView.
    optView[0]->setChecked(true);
    cmdSkalierung = new QPushButton("&Ticks", fraView);
    cmdSkalierung->setObjectName("cmdSkalierung");
    // Push buttons in a dialog are auto-default unless told otherwise; without this, Enter could
    // open the ticks dialog instead of confirming.
    cmdSkalierung->setAutoDefault(false);
    view->addWidget(cmdSkalierung, 0, 1, 2, 1);
    connect(cmdSkalierung, &QPushButton::clicked, this, [this] { cmdSkalierung_Click(); });
    options->addWidget(fraView);
}

void frmPaintObject::Form_Load() {
    // A shared pointer of its own keeps the object alive during loading, whatever the handlers do.
    // Without a current object the dialog stays unfilled.
    const auto obj = gAktObj;
    if (!obj) return;
    unlisted_.clear();
    Step([&] {
        // The kind comes first because the switch below and the arrow handlers depend on it. The
        // position is filled before LoadText, since every change of txtObject reads X1 to work out
        // X2.
        tag_ = obj->Tag();
        SetNumber(txtXY[0], obj->X1());
        SetNumber(txtXY[1], obj->Y1());
        // Width and height count both edge columns: X1 = 10 and X2 = 49 give 40. Writing them runs
        // txtXY_Change, which computes X2 and Y2 from the corner already in place; the stored X2
        // and Y2 are written last, so they have the final word.
        SetNumber(txtXY[4], obj->X2() - obj->X1() + 1);
        SetNumber(txtXY[5], obj->Y2() - obj->Y1() + 1);
        SetNumber(txtXY[2], obj->X2());
        SetNumber(txtXY[3], obj->Y2());
    });
    switch (tag_) {
    case ObjectKind::Line:
    case ObjectKind::Rectangle:
    case ObjectKind::Clock:
        setWindowTitle(tag_ == ObjectKind::Line        ? "Properties Line"
                       : tag_ == ObjectKind::Rectangle ? "Properties Rectangle"
                                                       : "Properties Analogclock");
        fraEigenschaften->hide();
        fraGraph->hide();
        break;
    case ObjectKind::Text:
        LoadText();
        break;
    case ObjectKind::Diagram:
    case ObjectKind::Bargraph:
        LoadGraph();
        break;
    default:
        // A remark: only its position applies. The frames of the other kinds
        // stay hidden, so that the dialog fits a small screen with its buttons.
        fraEigenschaften->hide();
        fraGraph->hide();
        break;
    }
    adjustSize();
    // Reported once, after all lists are loaded, so one message covers every missing name. The
    // window title it uses has been set by then.
    if (!unlisted_.empty()) {
        std::vector<UnlistedReference> references;
        for (const auto& entry : unlisted_) references.push_back(entry.second);
        MsgBox(UnlistedReferencesMessage(references), MsgButtons::OK, MsgIcon::Information,
               FromQString(windowTitle()));
    }
}

void frmPaintObject::LoadText() {
    // If the object calls itself a text but is not a cText, nothing is loaded and the frames stay
    // as built.
    const auto field = std::dynamic_pointer_cast<cText>(gAktObj);
    if (!field) return;
    setWindowTitle("Properties Text");
    Step([&] { chkInvers->setChecked(field->IsInverse()); });
    fraEigenschaften->show();
    fraGraph->hide();

    // Read up front into locals, since the lists are filled long before some of these are used. If
    // one getter fails, the properties after it keep their empty or zero start value and loading
    // goes on.
    std::string zeitber, variable, adresse;
    int16_t opt = 0;
    Step([&] {
        zeitber = field->Zeitber();
        variable = field->Variable();
        opt = field->Opt();
        adresse = field->Adresse();
    });
    FillList(cboZeitber, {"Constant"});
    if (zeitber == "Constant") {
        Step([&] {
            // Selecting runs cboZeitber_Click, which unlocks the number box and its arrows; the
            // stored number is written after that.
            cboZeitber->setCurrentIndex(0);
            SetNumber(txtZeitber, field->iZeit());
        });
    }

    // One pass over the variable table fills both lists.
    FillList(cboVariable, {});
    int chosen = -1;
    for (int i = 0; i < MaxVars; ++i) {
        const tVariable& v = gVar[static_cast<size_t>(i)];
        if (v.Name.empty()) continue;
        // The variable list takes scalars and arrays of up to 256 elements; the element list below
        // takes only entries with Array under 2. An array of 10 therefore appears in the first
        // list alone.
        if (v.Array < 257) {
            const QSignalBlocker block(cboVariable);
            cboVariable->addItem(ToQString(v.Name));
            // The first entry added would become current by itself. It is deselected so that
            // choosing entry 0 later is still a change and runs cboVariable_Click.
            if (cboVariable->count() == 1) cboVariable->setCurrentIndex(-1);
            if (v.Name == variable) {
                // Only remembered here and selected after the loop, once the mode is known. If two
                // entries had the same name, the last would win.
                chosen = cboVariable->count() - 1;
                SetText(txtBereich, v.Bereich);
            }
        }
        if (v.Array < 2) {
            {
                const QSignalBlocker block(cboZeitber);
                // The selection may already be "Constant"; it is put back while signals are
                // blocked, so adding an entry never runs the handler.
                const int keep = cboZeitber->currentIndex();
                cboZeitber->addItem(ToQString(v.Name));
                cboZeitber->setCurrentIndex(keep);
            }
            // Outside the blocked scope on purpose: here cboZeitber_Click must run to set the
            // number box for the chosen variable.
            if (v.Name == zeitber) Step([&] { cboZeitber->setCurrentIndex(cboZeitber->count() - 1); });
        }
    }
    // Has to follow the loop, as it judges by whether the finished list has a selection.
    NoteUnlisted(cboZeitber, "Element:", zeitber, VarFilter::Scalars);
    if (opt != 0) {
        // Runs cboVariable_Click, which puts in the variable's own length, decimals and preview
        // and unlocks the element controls for an array. The field's stored length and decimals
        // replace these values further down.
        if (chosen >= 0) Step([&] { cboVariable->setCurrentIndex(chosen); });
        // A fixed text shows and stores no variable.
        NoteUnlisted(cboVariable, opt == 1 ? "Value:" : "Variable:", variable, VarFilter::UpTo256);
    } else {
        Step([&] {
            // Shown as Ok would store it.
            std::string text = field->Text();
            std::replace(text.begin(), text.end(), '"', '\'');
            SetText(txtObject, text);
        });
    }

    std::vector<std::string> pages;
    if (gPages)
        for (const PagePtr& p : *gPages) pages.push_back(p->Name());
    FillList(cboAdresse, pages);
    int linked = -1;
    for (size_t i = 0; i < pages.size(); ++i)
        if (pages[i] == adresse) linked = static_cast<int>(i);
    cboAdresse->setEditText(QString());

    Step([&] {
        if (opt < 0 || opt > 2) RaiseError(err::SubscriptOutOfRange);
        // Marking the button runs optText_Click while the link box is still unticked. For the
        // modes 0 and 1 that zeroes the selection index, and for a fixed text an empty box becomes
        // "Text".
        optText[static_cast<size_t>(opt)]->setChecked(true);
    });
    // Comes after the mode, because optText_Click enables or disables the link controls according
    // to the link mark it finds. A linked page that is not in gPages shows as an empty name with
    // the box ticked.
    if (!adresse.empty()) {
        cboAdresse->setEnabled(true);
        chkAdresse->setChecked(true);
        cboAdresse->setCurrentIndex(linked);
        if (linked < 0) cboAdresse->setEditText(QString());
    }
    // Length before decimals: txtDez_Change sets decimals that are not below the length to 0. With
    // 6 and 2 stored, writing 2 while the length was still 0 would lose it.
    Step([&] { SetNumber(txtLen, field->VLen()); });
    Step([&] { SetNumber(txtDez, field->Dez()); });
    // A text field's extent follows from its characters, so only X1 and Y1 stay open; X2, Y2,
    // width and height are locked.
    for (int i = 2; i < 6; ++i) {
        txtXY[i]->setEnabled(false);
        spnXY[i]->setEnabled(false);
    }
    // Written last, because optText_Click and chkAdresse_Click both put 0 or gNextTextIndex into
    // this box on the way.
    Step([&] { SetNumber(txtIndex, field->Index()); });
}

void frmPaintObject::LoadGraph() {
    const auto graph = std::dynamic_pointer_cast<cGraph>(gAktObj);
    if (!graph) return;
    fraEigenschaften->hide();
    fraGraph->show();

    const std::vector<std::string> scalars = VariableNames(VarFilter::Scalars);
    // A diagram plots arrays, a bargraph single values; the same filter must be used for the note
    // on missing names, or its reason would not match the list.
    const std::vector<std::string> plotted = tag_ == ObjectKind::Diagram ? VariableNames(VarFilter::Arrays) : scalars;
    const VarFilter plottedFilter = tag_ == ObjectKind::Diagram ? VarFilter::Arrays : VarFilter::Scalars;
    Step([&] {
        FillList(cboVar1, plotted);
        SelectEntry(cboVar1, graph->Variable());
        NoteUnlisted(cboVar1, "variable:", graph->Variable(), plottedFilter);
        // Variables 2 and 3 are optional and get an empty entry to say so; variable 1 has none.
        FillList(cboVar2, WithFixed({""}, plotted));
        SelectEntry(cboVar2, graph->Variable2());
        NoteUnlisted(cboVar2, "variable 2:", graph->Variable2(), plottedFilter);
        FillList(cboVar3, WithFixed({""}, plotted));
        SelectEntry(cboVar3, graph->Variable3());
        NoteUnlisted(cboVar3, "variable 3:", graph->Variable3(), plottedFilter);
    });

    // A constant-or-variable row: the entry equal to the property, and with
    // "Constant" the number beside it.
    auto row = [&](QComboBox* list, QLineEdit* box, PageSpinner* spinner, const std::string& property,
                   const std::function<std::string()>& constant, bool rangeOfVariable, const char* caption) {
        list->setEnabled(true);
        FillList(list, WithFixed({"", "Constant"}, scalars));
        // Runs the row's handler, which already locks or unlocks the box and shows a variable's
        // range. An empty property selects the empty entry, and the handler clears the box, so
        // nothing remains to be done below.
        SelectEntry(list, property);
        NoteUnlisted(list, caption, property, VarFilter::Scalars);
        if (property.empty()) return;
        if (ListText(list) == "Constant") {
            box->setEnabled(true);
            spinner->setEnabled(true);
            SetText(box, constant());
        } else if (!rangeOfVariable) {
            // The handler has just written the variable's range into the box. Maximum and minimum
            // clear it again, while period and values pass rangeOfVariable as true and keep it.
            box->setEnabled(false);
            spinner->setEnabled(false);
            box->clear();
        }
    };
    Step([&] {
        // The constant is passed as a function, so it is read only when the row really holds
        // "Constant".
        row(cboMax, txtMax, spnMax, graph->Maximum(), [&] { return BoxText(graph->Max()); }, false, "maximum:");
    });
    Step([&] {
        row(cboMin, txtMin, spnMin, graph->Minimum(), [&] { return BoxText(graph->Min()); }, false, "minimum:");
    });

    // Types 0 to 2 are diagrams and higher ones bargraphs.
    if (graph->Typ() > 2) {
        setWindowTitle("Properties Bargraph");
        for (QWidget* w : std::initializer_list<QWidget*>{cboZeit, txtZeit, lblZeit, spnZeit, cboAnzahl, txtAnzahl,
                                                          lblAnzahl, spnAnzahl, optView[0], optView[1], fraView,
                                                          chkAchse[0], chkAchse[1], cmdSkalierung})
            w->hide();
        const int16_t typ = graph->Typ();
        // Types 3 to 6 hold two choices in one number: 3 is vertical single, 4 horizontal single,
        // 5 vertical double, 6 horizontal double. Type 5, for instance, marks optRichtung[1] and
        // optTyp[1]. Any other value leaves both pairs unmarked.
        if (typ >= 3 && typ <= 6) {
            optRichtung[typ == 3 || typ == 5 ? 1 : 0]->setChecked(true);
            optTyp[typ <= 4 ? 0 : 1]->setChecked(true);
        }
        optRahmen[graph->Rahmen() == 1 ? 0 : 1]->setChecked(true);
    } else {
        // The period and the number of values show a chosen variable's range.
        Step([&] {
            row(cboZeit, txtZeit, spnZeit, graph->Zeit(), [&] { return BoxText(graph->iZeit()); }, true, "period:");
        });
        Step([&] {
            row(cboAnzahl, txtAnzahl, spnAnzahl, graph->Anzahl(), [&] { return BoxText(graph->iAnzahl()); }, true,
                "values:");
        });
        setWindowTitle("Properties Diagramm");
        for (QWidget* w : std::initializer_list<QWidget*>{lblZeit, cboZeit, txtZeit, spnZeit, lblAnzahl, cboAnzahl,
                                                          txtAnzahl, spnAnzahl, optView[0], optView[1]})
            w->show();
        // A LineTyp other than zero means bars, zero means a line.
        optView[graph->LineTyp() ? 0 : 1]->setChecked(true);
        fraAnsicht->hide();
        fraRahmen->hide();
        fraTyp->hide();
        const int16_t typ = graph->Typ();
        // Type 0 shows both axes, 1 only the X axis and 2 only the Y axis.
        chkAchse[0]->setChecked(typ == 0 || typ == 1);
        chkAchse[1]->setChecked(typ == 0 || typ == 2);
    }
}

// ---- Buttons ----

void frmPaintObject::cmdOK_Click() {
    PaintObjectInput in;
    // Only the four corners are handed over. Width and height need no place of their own, as
    // txtXY_Change has already turned each change of them into X2 or Y2.
    for (int i = 0; i < 4; ++i) in.xy[static_cast<size_t>(i)] = Text(txtXY[i]);
    in.text = Text(txtObject);
    // With neither of the first two buttons marked the result is 2; this also holds for kinds
    // other than text, where no mode is ever marked.
    in.opt = optText[0]->isChecked() ? 0 : optText[1]->isChecked() ? 1 : 2;
    // With a fixed text the list has no selection, so ListText gives an empty name; the other
    // modes use Chosen, which can bring back a name that is not listed.
    in.variable = in.opt != 0 ? Chosen(cboVariable) : ListText(cboVariable);
    in.link = chkAdresse->isChecked();
    in.adresse = ListText(cboAdresse);
    in.zeitber = Chosen(cboZeitber);
    in.zeitberNumber = Text(txtZeitber);
    in.index = Text(txtIndex);
    in.inverse = chkInvers->isChecked();
    in.len = Text(txtLen);
    in.dez = Text(txtDez);
    // The controls of hidden frames are read as well; the structure is filled the same way for
    // every kind of object.
    in.barView = optView[0]->isChecked();
    in.horizontal = optRichtung[0]->isChecked();
    in.single = optTyp[0]->isChecked();
    in.border = optRahmen[0]->isChecked();
    in.axisX = chkAchse[0]->isChecked();
    in.axisY = chkAchse[1]->isChecked();
    in.var1 = Chosen(cboVar1);
    in.var2 = Chosen(cboVar2);
    in.var3 = Chosen(cboVar3);
    in.maximum = Chosen(cboMax);
    in.maxNumber = Text(txtMax);
    in.minimum = Chosen(cboMin);
    in.minNumber = Text(txtMin);
    in.zeit = Chosen(cboZeit);
    in.zeitNumber = Text(txtZeit);
    in.anzahl = Chosen(cboAnzahl);
    in.anzahlNumber = Text(txtAnzahl);

    PaintField refused = PaintField::None;
    try {
        // An exception shows its message and leaves the dialog open with everything typed still in
        // place.
        refused = ApplyPaintObject(in);
    } catch (const std::exception& e) {
        ShowFailure(e);
        return;
    }
    switch (refused) {
    // Only this case closes the dialog. In the others the dialog stays open and the focus goes to
    // the refused field, so the user can correct it and press Ok again.
    case PaintField::None: accept(); return;
    case PaintField::X1: ReturnFocus(txtXY[0]); return;
    case PaintField::Y1: ReturnFocus(txtXY[1]); return;
    case PaintField::X2: ReturnFocus(txtXY[2]); return;
    case PaintField::Y2: ReturnFocus(txtXY[3]); return;
    case PaintField::Variable: cboVariable->setFocus(); return;
    case PaintField::Zeitber: ReturnFocus(txtZeitber); return;
    case PaintField::Index: ReturnFocus(txtIndex); return;
    case PaintField::Max: ReturnFocus(txtMax); return;
    case PaintField::Min: ReturnFocus(txtMin); return;
    case PaintField::Zeit: ReturnFocus(txtZeit); return;
    case PaintField::Anzahl: ReturnFocus(txtAnzahl); return;
    }
}

void frmPaintObject::cmdAbbrechen_Click() { reject(); }

void frmPaintObject::cmdSkalierung_Click() { TheUi().RunModal("frmSkalAchsen"); }

// ---- Constant-or-variable rows and range lists ----

void frmPaintObject::ConstantOrVariable(QComboBox* list, QLineEdit* box, PageSpinner* spinner) {
    // "Constant" unlocks the box and leaves its text alone, the empty entry locks and clears it,
    // and a variable locks it and shows that variable's range.
    const std::string entry = ListText(list);
    const bool constant = entry == "Constant";
    box->setEnabled(constant);
    spinner->setEnabled(constant);
    if (entry.empty()) box->clear();
    const int slot = FindChosenVariable(entry);
    if (slot >= 0) SetText(box, gVar[static_cast<size_t>(slot)].Bereich);
}

void frmPaintObject::cboMax_Click() { ConstantOrVariable(cboMax, txtMax, spnMax); }
void frmPaintObject::cboMin_Click() { ConstantOrVariable(cboMin, txtMin, spnMin); }
void frmPaintObject::cboAnzahl_Click() { ConstantOrVariable(cboAnzahl, txtAnzahl, spnAnzahl); }
void frmPaintObject::cboZeit_Click() { ConstantOrVariable(cboZeit, txtZeit, spnZeit); }
void frmPaintObject::cboZeitber_Click() { ConstantOrVariable(cboZeitber, txtZeitber, spnZeitber); }

void frmPaintObject::RangeOf(QComboBox* list, QLineEdit* box) {
    // Serves lists without a "Constant" entry, so the box is purely a display of the range. A name
    // that FindChosenVariable does not find leaves the box unchanged.
    const std::string entry = ListText(list);
    if (entry.empty()) {
        box->clear();
        return;
    }
    const int slot = FindChosenVariable(entry);
    if (slot >= 0) SetText(box, gVar[static_cast<size_t>(slot)].Bereich);
}

void frmPaintObject::cboVar1_Click() { RangeOf(cboVar1, txtBerVar1); }
void frmPaintObject::cboVar2_Click() { RangeOf(cboVar2, txtBerVar2); }
void frmPaintObject::cboVar3_Click() { RangeOf(cboVar3, txtBerVar3); }

// ---- Variable, length and decimals of a text field ----

void frmPaintObject::cboVariable_Click() {
    const std::string entry = ListText(cboVariable);
    const int slot = FindChosenVariable(entry);
    if (slot < 0) {
        // Reached when the selection is taken away, as a fixed text does; length, decimals and
        // preview stay as they are.
        if (entry.empty()) txtBereich->clear();
        return;
    }
    const tVariable v = gVar[static_cast<size_t>(slot)];
    // Each write below triggers a new preview, so the order counts. Going from length 8 with 3
    // decimals to a variable of length 2 would otherwise preview 3 decimals in 2 places. The
    // decimals come after the length because they are checked against it.
    txtDez->setText("0");
    SetNumber(txtLen, v.Laenge);
    SetNumber(txtDez, v.Dezimal);
    SetText(txtBereich, v.Bereich);
    // Kept for later: RebuildPreview uses this type when the user changes the length.
    AktVarTyp = v.Typ;
    // After length and decimals, since their handlers fill txtObject too, partly still with the
    // former type; this preview replaces theirs. It also runs txtObject_Change and so adjusts the
    // position boxes.
    SetText(txtObject, VariablePreview(v));
    // Only an array has an element to choose; for a scalar the three element controls are locked.
    const bool array = v.Array > 1;
    cboZeitber->setEnabled(array);
    txtZeitber->setEnabled(array);
    spnZeitber->setEnabled(array);
}

void frmPaintObject::RebuildPreview() {
    try {
        // With a fixed text the box holds what the user typed, which a preview must not overwrite.
        if (optText[0]->isChecked()) return;
        const auto len = BoxInteger(Text(txtLen));
        if (Number(txtDez) == 0) {
            // A length that does not read as an integer, as while it is being retyped, leaves the
            // last preview standing and raises no message.
            if (len) SetText(txtObject, MaskPreview(AktVarTyp, *len));
        } else {
            const auto dez = BoxInteger(Text(txtDez));
            if (len && dez) SetText(txtObject, DecimalPreview(*len, *dez));
        }
    } catch (const std::exception& e) {
        ShowFailure(e);
    }
}

void frmPaintObject::txtLen_Change() {
    // setText runs this handler again from within. Typing 20 turns into 16, the inner call builds
    // the preview, and the outer one then builds the same again.
    if (Number(txtLen) > 16) txtLen->setText("16");
    RebuildPreview();
}

void frmPaintObject::txtDez_Change() {
    // Decimals must stay below the length, and at most 3. With length 5, typing 4 gives 3; with
    // length 3, typing 3 gives 0. With length 0 this writes "0" over "0", which emits no signal,
    // so the handler does not call itself forever.
    if (Number(txtDez) >= Number(txtLen)) txtDez->setText("0");
    if (Number(txtDez) > 3) txtDez->setText("3");
    RebuildPreview();
}

void frmPaintObject::UpDownLen_DownClick() {
    if (Number(txtLen) > 0) SetNumber(txtLen, Number(txtLen) - 1);
}

void frmPaintObject::UpDownLen_UpClick() {
    if (Number(txtLen) < 16) SetNumber(txtLen, Number(txtLen) + 1);
}

void frmPaintObject::UpDownDez_DownClick() {
    if (Number(txtDez) > 0) SetNumber(txtDez, Number(txtDez) - 1);
}

void frmPaintObject::UpDownDez_UpClick() {
    const double dez = Number(txtDez);
    // Stops before the step that txtDez_Change would answer with 0: with length 3 the arrow ends
    // at 2, since 2 + 1 is not below 3.
    if (dez < 3 && dez + 1 < Number(txtLen)) SetNumber(txtDez, dez + 1);
}

// ---- Mode, link and selection index ----

void frmPaintObject::optText_Click(int Index) {
    const bool linked = chkAdresse->isChecked();
    txtIndex->setEnabled(linked);
    UpDown1->setEnabled(linked);
    // A link needs a selection index, so a 0 is replaced by gNextTextIndex; an index already given
    // is kept.
    if (linked && Number(txtIndex) == 0) SetNumber(txtIndex, gNextTextIndex);

    const bool fixed = Index == 0;
    txtObject->setEnabled(fixed);
    cboVariable->setEnabled(!fixed);
    for (QWidget* w : std::initializer_list<QWidget*>{lblLen, txtLen, UpDownLen, lblDez, txtDez, UpDownDez})
        w->setEnabled(!fixed);
    if (fixed) {
        if (txtObject->text().isEmpty()) txtObject->setText("Text");
        cboVariable->setCurrentIndex(-1);
        // Needed besides the line above: if the list had no selection already, no signal comes and
        // cboVariable_Click does not clear the range. This happens when LoadText has shown the
        // range of a variable with the same name.
        txtBereich->clear();
        cboZeitber->setEnabled(false);
        txtZeitber->setEnabled(false);
        spnZeitber->setEnabled(false);
    }
    if (Index == 2) {
        // In the mode "Variable:" the link is locked but the selection index is open whether or
        // not a link is ticked.
        chkAdresse->setEnabled(false);
        cboAdresse->setEnabled(false);
        txtIndex->setEnabled(true);
        UpDown1->setEnabled(true);
        if (Number(txtIndex) == 0) SetNumber(txtIndex, gNextTextIndex);
    } else {
        chkAdresse->setEnabled(true);
        cboAdresse->setEnabled(linked);
    }
    // Last, once the mode has decided whether the box is open. Going from "Variable:" with index 5
    // to an unlinked text locks the box and sets it to 0, so no unused index reaches Ok.
    if (!txtIndex->isEnabled()) txtIndex->setText("0");
}

void frmPaintObject::chkAdresse_Click() {
    const bool linked = chkAdresse->isChecked();
    cboAdresse->setEnabled(linked);
    txtIndex->setEnabled(linked);
    UpDown1->setEnabled(linked);
    // The same rule as in optText_Click: no link means index 0, and a new link with index 0 takes
    // gNextTextIndex.
    if (!linked)
        txtIndex->setText("0");
    else if (Number(txtIndex) == 0)
        SetNumber(txtIndex, gNextTextIndex);
}

void frmPaintObject::UpDown1_DownClick() {
    if (Number(txtIndex) > 0) SetNumber(txtIndex, Number(txtIndex) - 1);
}

void frmPaintObject::UpDown1_UpClick() {
    // The arrows keep the index between 0 and 32; the last upward step goes from 31 to 32.
    if (Number(txtIndex) < 32) SetNumber(txtIndex, Number(txtIndex) + 1);
}

// ---- Text and position ----

void frmPaintObject::txtObject_Change() {
    try {
        // Runs for typed text and for previews alike, since both change the box. FitTextX gives a
        // new X1 when the text needs moving; only without one is the right edge worked out from
        // the characters.
        const int x = ReadInteger(txtXY[0]);
        const int characters = static_cast<int>(Text(txtObject).size());
        if (const auto shifted = FitTextX(x, characters)) {
            SetNumber(txtXY[0], *shifted);
        } else {
            // Were gCharW 8, 5 characters at X1 = 16 would first give X2 = 56. The width becomes
            // 56 - 16 = 40, and the width rule then sets X2 to 16 + 40 - 1 = 55.
            SetNumber(txtXY[2], x + characters * gCharW);
            // The width box's rule makes X2 the last column of the text, also when
            // the width stays as it was.
            const QString width = txtXY[4]->text();
            SetNumber(txtXY[4], ReadInteger(txtXY[2]) - ReadInteger(txtXY[0]));
            // An unchanged text emits no textChanged, so the rule is called by hand; otherwise X2
            // would stay one column too far right, at 56 in the example.
            if (txtXY[4]->text() == width) txtXY_Change(4);
        }
    } catch (const std::exception& e) {
        ShowFailure(e);
    }
}

void frmPaintObject::txtXY_Change(int Index) {
    // The end column belongs to the object, hence the minus 1: X1 = 10 and width 40 give 49. It
    // works in this direction only; changes of X2 or Y2 do not write back to width or height, so
    // the handlers cannot chase each other.
    if (Index == 4) SetNumber(txtXY[2], Number(txtXY[0]) + Number(txtXY[4]) - 1);
    if (Index == 5) SetNumber(txtXY[3], Number(txtXY[1]) + Number(txtXY[5]) - 1);
}

void frmPaintObject::txtXY_LostFocus(int Index) {
    QLineEdit* box = txtXY[static_cast<size_t>(Index)];
    // An emptied box counts as 0 and is filled before the test, so the test gets a number to
    // judge.
    if (box->text().isEmpty()) box->setText("0");
    if (!CheckPositionText(Index, Text(box))) ReturnFocus(box);
}

void frmPaintObject::spnXY_DownClick(int Index) {
    QLineEdit* box = txtXY[static_cast<size_t>(Index)];
    // If the box cannot be read, the message is shown, v stays 0 and the box ends up with 0.
    int v = 0;
    Step([&] { v = ReadInteger(box); });
    if (v > 0) {
        // This comparison depends on the order of the ObjectKind values; rearranging them changes
        // which kinds move by whole cells instead of by 1.
        if (tag_ >= ObjectKind::Text) {
            if (Index == 0) {
                v -= gCharW;
                // The right edge moves along with the text. Were gCharW 8, 5 characters at X1 = 16
                // would go to X1 = 8 and X2 = 48.
                SetNumber(txtXY[2], v + static_cast<int>(Text(txtObject).size()) * gCharW);
            } else {
                v -= 8;
                SetNumber(txtXY[3], v + 8);
            }
        } else {
            v -= 1;
        }
    }
    SetNumber(box, v);
}

void frmPaintObject::spnXY_UpClick(int Index) {
    QLineEdit* box = txtXY[static_cast<size_t>(Index)];
    int v = 0;
    Step([&] { v = ReadInteger(box); });
    // Even indexes are horizontal and limited by gMaxX, the others vertical and limited by gMaxY.
    // At the limit the value is written back unchanged.
    if (Index == 0 || Index == 2 || Index == 4) {
        if (v < gMaxX) {
            if (tag_ == ObjectKind::Text) {
                v += gCharW;
                const int characters = static_cast<int>(Text(txtObject).size());
                const auto shifted = FitTextX(v, characters);
                // FitTextX may pull the new position back to suit the text's length; a negative
                // result is ignored and the plain step kept.
                if (shifted && *shifted >= 0) v = *shifted;
                SetNumber(txtXY[2], v + characters * gCharW);
            } else {
                v += 1;
            }
        }
    } else if (v < gMaxY) {
        if (tag_ == ObjectKind::Text) {
            // Keeps the new Y1 below gMaxY: were that 64, a step from 48 to 56 would be allowed
            // and one from 56 refused.
            if (v < gMaxY - 8) {
                v += 8;
                SetNumber(txtXY[3], v + 8);
            }
        } else {
            v += 1;
        }
    }
    SetNumber(box, v);
}

// Sets no bounds, so a step down from 0 gives -1.
void frmPaintObject::NumberStep(QLineEdit* box, int step) { SetNumber(box, Number(box) + step); }

void frmPaintObject::NoteUnlisted(QComboBox* list, const std::string& caption, const std::string& name,
                                  VarFilter filter) {
    // Call this only after the list is filled and the entry selected: a list without a selection
    // is what marks the name as missing. An empty name refers to nothing and needs no note.
    if (name.empty() || list->currentIndex() >= 0) return;
    std::string why = WhyNotListed(name, filter);
    if (why.empty()) why = "is not in the list";
    // Stored with its list, because Chosen looks the name up by the list it belongs to.
    unlisted_.emplace_back(list, UnlistedReference{caption, name, why});
}

std::string frmPaintObject::Chosen(const QComboBox* list) const {
    // As long as the user selects nothing, the missing name is returned, so pressing Ok does not
    // drop the reference. Any selection, even the empty entry, takes precedence over it.
    if (list->currentIndex() < 0)
        for (const auto& [shown, reference] : unlisted_)
            if (shown == list) return reference.name;
    return ListText(list);
}

void frmPaintObject::ReturnFocus(QLineEdit* box) {
    box->setFocus();
    box->selectAll();
    // Once the click or key that moved the focus away has been handled.
    QTimer::singleShot(0, box, [box] {
        box->setFocus();
        box->selectAll();
    });
}

bool frmPaintObject::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (watched == txtObject) {
        // Delayed, because a mouse click that brings the focus goes on to place the cursor and
        // would undo a selection made right now.
        if (type == QEvent::FocusIn) QTimer::singleShot(0, txtObject, [this] { txtObject->selectAll(); });
        if (type == QEvent::KeyPress) {
            // The euro sign has no glyph of its own on the display: it becomes 131.
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->text() == ToQString("\x80")) {
                txtObject->insert(ToQString("\x83"));
                // Returning true swallows the key; otherwise the box would insert the euro sign as
                // well.
                return true;
            }
        }
    } else if (watched == txtIndex) {
        if (type == QEvent::KeyPress && !DigitKey(static_cast<QKeyEvent*>(event))) return true;
    } else {
        for (int i = 0; i < 6; ++i) {
            // Only the six position boxes are left to handle; any other object falls through to
            // the base class.
            if (watched != txtXY[i]) continue;
            if (type == QEvent::FocusIn) QTimer::singleShot(0, txtXY[i], [this, i] { txtXY[i]->selectAll(); });
            if (type == QEvent::KeyPress && !DigitKey(static_cast<QKeyEvent*>(event))) return true;
            if (type == QEvent::FocusOut) {
                const auto reason = static_cast<QFocusEvent*>(event)->reason();
                // A message box or another window taking the focus is no leaving of
                // the box; nor is Cancel, which closes without looking at it, or Ok,
                // which tests the box itself.
                const QWidget* next = QApplication::focusWidget();
                // Tabbing from X1 to Y1 therefore tests X1, while switching to another program and
                // back does not.
                if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason &&
                    next != cmdAbbrechen && next != cmdOK)
                    QTimer::singleShot(0, this, [this, i] {
                        // Put off until the focus change is complete, because the test may show a
                        // message or move the focus back. By then the dialog may have closed, so a
                        // hidden or already accepted one is left alone.
                        if (isVisible() && result() == 0) txtXY_LostFocus(i);
                    });
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}
