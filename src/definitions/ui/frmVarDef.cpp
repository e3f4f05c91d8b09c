// The definition window's frame: the pages and their controls, opening and the
// start-up tick, page switches, the edit-mode setters and the pick-only lists.
#include "definitions/ui/frmVarDef.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "definitions/DefinitionTrees.h"
#include "definitions/FieldChecks.h"
#include "definitions/ui/KeyedTree.h"
#include "platform/Platform.h"
#include "platform/ProgramError.h"
#include "platform/qt/DroppedChars.h"
#include "platform/qt/Win1252.h"
#include "store/ProjectState.h"
#include "data/Tables.h"

// Refills a list without waking its handlers: the blocker holds back the list's signals until the
// function returns, so a refill does not look like an edit. Qt selects the first entry added to an
// empty list by itself, so the index goes back to -1 at the end, and an editable list also gets an
// empty text. Callers therefore find a list with nothing chosen, even when entries is empty.
void FillList(QComboBox* list, const std::vector<std::string>& entries) {
    const QSignalBlocker block(list);
    list->clear();
    for (const std::string& e : entries) list->addItem(ToQString(e));
    list->setCurrentIndex(-1);
    if (list->isEditable()) list->setEditText(QString());
}

// Adds entries while keeping what the list shows. Index and text are saved separately because an
// editable list may show a text that matches no entry.
void AppendToList(QComboBox* list, const std::vector<std::string>& entries) {
    const QSignalBlocker block(list);
    const int index = list->currentIndex();
    const QString text = list->currentText();
    for (const std::string& e : entries) list->addItem(ToQString(e));
    // The index goes back before the text: setting it writes that entry's text, or an empty one
    // for -1, into the edit line. With index -1 and the text "abc", the reverse order would lose
    // "abc".
    list->setCurrentIndex(index);
    if (list->isEditable()) list->setEditText(text);
}

namespace {

// The object name is more than a label: CheckBoxValue looks up a box's value check by it, and
// RefuseField uses it to find the box that gets the focus. Renaming a box here means renaming it
// there as well.
QLineEdit* Box(QWidget* parent, const char* name, const char* tip = nullptr, int maxLength = 0) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    if (tip) e->setToolTip(tip);
    SetInputLimit(e, maxLength);
    return e;
}

QComboBox* List(QWidget* parent, const char* name, bool editable, const char* tip = nullptr) {
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    c->setEditable(editable);
    // Pressing Enter in an editable list would otherwise add the typed text as a new entry.
    c->setInsertPolicy(QComboBox::NoInsert);
    if (tip) c->setToolTip(tip);
    return c;
}

QPushButton* Button(QWidget* parent, const QString& name, const char* caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    // A push button in a dialog is an auto-default button unless told otherwise, and Enter in a
    // text box would then click one of them.
    b->setAutoDefault(false);
    return b;
}

QLabel* Caption(QWidget* parent, const char* text, const char* name = nullptr) {
    auto* l = new QLabel(text, parent);
    if (name) l->setObjectName(name);
    return l;
}

// The font of the display's pixel characters.
void UsePixelFont(QLineEdit* e) {
    QFont f("PixelPoint");
    e->setFont(f);
}

}  // namespace

// Builds the window in a fixed order. The Close buttons come before the pages because each page
// places its own in its button row, Timer1 comes before Form_Load, which starts it, and the
// handlers are connected once the pages have created their controls. Form_Load thus runs with live
// handlers.
frmVarDef::frmVarDef(QWidget* parent) : QDialog(parent) {
    setObjectName("frmVarDef");
    setWindowTitle("Variable Definition");
    setModal(true);
    auto* outer = new QVBoxLayout(this);
    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName("SSTab1");
    outer->addWidget(SSTab1);
    const char* captions[5] = {"SNVTs", "Enums", "Variables", "Schedulers", "Calculations"};
    QWidget* pages[5];
    for (int i = 0; i < 5; ++i) {
        pages[i] = new QWidget(SSTab1);
        pages[i]->setObjectName(QString("SSTab1Page%1").arg(i));
        SSTab1->addTab(pages[i], captions[i]);
    }
    // Maps a page to the index of its Close button, which does not follow the page order: page 0
    // (SNVTs) owns cmdClose(2) and page 2 (Variables) owns cmdClose(0). EditPending holds the same
    // table, so the two must change together.
    const int closeIndexOfPage[5] = {2, 1, 0, 3, 4};
    for (int page = 0; page < 5; ++page) {
        const int index = closeIndexOfPage[page];
        cmdClose[index] = Button(pages[page], QString("cmdClose(%1)").arg(index), "Close");
    }
    BuildSNVTPage(pages[0]);
    BuildEnumPage(pages[1]);
    BuildVariablesPage(pages[2]);
    BuildSchedulerPage(pages[3]);
    BuildCalculationsPage(pages[4]);
    // One size for all pages, so the window keeps its size when the page changes.
    resize(sizeHint().expandedTo(QSize(860, 580)));
    Timer1 = new QTimer(this);
    Timer1->setObjectName("Timer1");
    Timer1->setSingleShot(true);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });
    ConnectHandlers();
    // Choosing the Variables page emits currentChanged, which the handler would take for the user
    // leaving page 0. The flag silences it, and previousTab_ is then set by hand to the page
    // really on show.
    loading_ = true;
    SSTab1->setCurrentIndex(2);
    loading_ = false;
    previousTab_ = 2;
    Form_Load();
    KeepStorableTexts(this);
}

frmVarDef::~frmVarDef() {
    // Form_Load turns the wait cursor on and the start-up tick turns it off. A window destroyed
    // before that tick still has to give the cursor back.
    if (waitCursor_) TheUi().SetWaitCursor(false);
}

// ---------------------------------------------------------------------------
// Layout

namespace {
// A page: the tree on the left, the fields grid on the right, the buttons below.
struct PageFrame {
    // Both layouts belong to the page's own layout, so the struct just lends them to the function
    // that fills the page.
    QGridLayout* fields;
    QHBoxLayout* buttons;
};

// Lays out the skeleton shared by the five pages and returns the two parts that differ. The tree
// must already be a child of the page.
PageFrame Frame(QWidget* page, KeyedTree* tree) {
    auto* row = new QHBoxLayout(page);
    // The tree keeps one width on every page; the fields take the room left.
    tree->setFixedWidth(250);
    row->addWidget(tree);
    auto* right = new QVBoxLayout();
    auto* fields = new QGridLayout();
    // Column 1 holds the input fields and takes the spare width, while the captions in column 0
    // keep their natural width.
    fields->setColumnStretch(1, 1);
    right->addLayout(fields);
    // The stretch swallows the spare height, which keeps the fields at the top and the buttons at
    // the bottom whatever the number of rows.
    right->addStretch();
    auto* buttons = new QHBoxLayout();
    right->addLayout(buttons);
    row->addLayout(right, 1);
    return {fields, buttons};
}
}  // namespace

// Creates the controls first and places them afterwards, row by row. The order of the row() calls
// is the order on screen, while tab order follows creation unless set otherwise, so a new field
// needs a fitting place in both lists.
void frmVarDef::BuildSNVTPage(QWidget* p) {
    treeSNVT = new KeyedTree("treeSNVT", p);
    PageFrame f = Frame(p, treeSNVT);
    txtSNVTName = Box(p, "txtSNVTName", "Name of the network variable", 16);
    cboSNVTType = List(p, "cboSNVTType", false, "Type of the network variable");
    lblSNVTType = Caption(p, "", "lblSNVTType");
    lblSNVTType->setToolTip("Lonmark SNVT-ID");
    cboSNVTIO = List(p, "cboSNVTIO", false, "Input or output network variable");
    txtSNVTSD = Box(p, "txtSNVTSD", "Selfdocumentation String");
    lblPoll = Caption(p, "Polling-Cycle[sec]:", "lblPoll");
    txtSNVTPoll = Box(p, "txtSNVTPoll", "Cycle for polling this input network variable");
    txtSNVTInfo = Box(p, "txtSNVTInfo", "See NeuronC-manual for details of binding definitions");
    cmdSNVTBindinfo = Button(p, "cmdSNVTBindinfo", "...");
    cboSNVTModifier = List(p, "cboSNVTModifier", false, "See NeuronC-manual for details of network modifiers");
    txtSNVTInit = Box(p, "txtSNVTInit", "Initial value when rebooting the device");
    txtSNVTClass = Box(p, "txtSNVTClass", "See NeuronC-manual for details of class definitions");
    cmdSNVTClass = Button(p, "cmdSNVTClass", "...");
    for (QPushButton* b : {cmdSNVTBindinfo, cmdSNVTClass}) b->setFixedWidth(32);
    txtSNVTComment = Box(p, "txtSNVTComment", "Comment for the network variable", 255);
    txtSNVTArray = Box(p, "txtSNVTArray", "Number of elements when network variable is an array");
    int r = 0;
    // Places one line of the grid and moves r on: caption in column 0, field in column 1, and the
    // small "..." button, where there is one, in column 2.
    auto row = [&](const char* label, QWidget* w, QWidget* extra = nullptr) {
        f.fields->addWidget(label ? Caption(p, label) : nullptr, r, 0);
        f.fields->addWidget(w, r, 1);
        if (extra) f.fields->addWidget(extra, r, 2);
        ++r;
    };
    row("Name:", txtSNVTName);
    row("SNVT-Type:", cboSNVTType);
    row("Type-ID:", lblSNVTType);
    row("Input/Output:", cboSNVTIO);
    row("SD-String:", txtSNVTSD);
    // The polling caption is a member, so it is placed by hand; row() would make a second label
    // from its text. The r++ in the next line does the step that row() otherwise does.
    f.fields->addWidget(lblPoll, r, 0);
    f.fields->addWidget(txtSNVTPoll, r++, 1);
    row("SNVT-Bind-Info:", txtSNVTInfo, cmdSNVTBindinfo);
    row("SNVT-Modifier:", cboSNVTModifier);
    row("Initialize:", txtSNVTInit);
    row("SNVT-Class:", txtSNVTClass, cmdSNVTClass);
    row("Comment:", txtSNVTComment);
    row("Array:", txtSNVTArray);
    cmdSNVTNew = Button(p, "cmdSNVTNew", "New");
    cmdSNVTDelete = Button(p, "cmdSNVTDelete", "Delete");
    cmdSNVTupdate = Button(p, "cmdSNVTupdate", "Update");
    cmdSNVTDiscard = Button(p, "cmdSNVTDiscard", "Discard");
    for (QPushButton* b : {cmdSNVTNew, cmdSNVTDelete, cmdSNVTupdate, cmdSNVTDiscard, cmdClose[2]})
        f.buttons->addWidget(b);
}

void frmVarDef::BuildEnumPage(QWidget* p) {
    treeEnum = new KeyedTree("treeEnum", p);
    PageFrame f = Frame(p, treeEnum);
    txtEnumName = Box(p, "txtEnumName");
    txtEnumID = Box(p, "txtEnumID");
    txtEnumMaxLen = Box(p, "txtEnumMaxLen");
    txtEnumMaxEntries = Box(p, "txtEnumMaxEntries");
    txtEnumComment = Box(p, "txtEnumComment", nullptr, 255);
    Label15 = Caption(p, "Entry:", "Label15");
    txtEnumEntry = Box(p, "txtEnumEntry");
    UsePixelFont(txtEnumEntry);
    int r = 0;
    // These five lines share one shape, so a loop makes their captions. The entry line below stays
    // out of it because its label is a member that Form_Load hides together with its box.
    for (auto [label, w] : {std::pair<const char*, QWidget*>{"Name:", txtEnumName}, {"ID:", txtEnumID},
                            {"Max. Length:", txtEnumMaxLen}, {"Entries:", txtEnumMaxEntries},
                            {"Comment:", txtEnumComment}}) {
        f.fields->addWidget(Caption(p, label), r, 0);
        f.fields->addWidget(w, r++, 1);
    }
    f.fields->addWidget(Label15, r, 0);
    f.fields->addWidget(txtEnumEntry, r, 1);
    // The ID and the number of entries start out greyed, so they cannot be typed into as built.
    txtEnumID->setEnabled(false);
    txtEnumMaxEntries->setEnabled(false);
    cmdAddEnum = Button(p, "cmdAddEnum", "New");
    cmdDelEnum = Button(p, "cmdDelEnum", "Delete");
    cmdAddEntry = Button(p, "cmdAddEntry", "Add Entry");
    cmdDelEntry = Button(p, "cmdDelEntry", "Delete Entry");
    cmdUpdateEnum = Button(p, "cmdUpdateEnum", "Update");
    cmdCancelEnum = Button(p, "cmdCancelEnum", "Discard");
    for (QPushButton* b : {cmdAddEnum, cmdDelEnum, cmdAddEntry, cmdDelEntry, cmdUpdateEnum, cmdCancelEnum, cmdClose[1]})
        f.buttons->addWidget(b);
}

// Builds the page that the window opens on. Captions kept as members are created beside their
// fields, the others on the spot in the row() calls.
void frmVarDef::BuildVariablesPage(QWidget* p) {
    treeVars = new KeyedTree("treeVars", p);
    PageFrame f = Frame(p, treeVars);
    txtName = Box(p, "txtName", "Name of the variable", 40);
    DropCharacters(txtName, NameChars);
    cboType = List(p, "cboType", false, "Type of the variable");
    txtElements = Box(p, "txtElements", "Number of elements when variable is an array", 5);
    txtInit = Box(p, "txtInit", "Initial value when rebooting the device", 10);
    UsePixelFont(txtInit);
    txtLen = Box(p, "txtLen", "Default length for displaying values", 2);
    txtDecimals = Box(p, "txtDecimals", "Default decimals for displaying values", 2);
    // In spite of its name this list belongs to the Variables page and holds the source variable;
    // the list of network variable types on the SNVTs page is cboSNVTType.
    cboSNVT = List(p, "cboSNVT", true, "Name of the source variable");
    Label5 = Caption(p, "Scale on source:", "Label5");
    txtScale = Box(p, "txtScale", "Scalefactor to source variable", 10);
    Label6 = Caption(p, "Offset on source:", "Label6");
    txtOffset = Box(p, "txtOffset", "Offset to source variable", 10);
    Label8 = Caption(p, "Backup-Variable:", "Label8");
    // Editable, yet not for typing: the edit line lets the list show a text that is not among its
    // entries, and ConnectHandlers passes the list to PickOnly, which throws typed characters
    // away.
    cboBackup = List(p, "cboBackup", true, "Name of the backup array");
    Label9 = Caption(p, "Differential-Type:", "Label9");
    cboDiff = List(p, "cboDiff", false, "Selection for differential saving");
    Label10 = Caption(p, "Block-Length:", "Label10");
    txtBlock = Box(p, "txtBlock", "Block length for segmented arrays, ig. month in a year array", 3);
    Label11 = Caption(p, "Saving-Cycle:", "Label11");
    cboSave = List(p, "cboSave", false, "Saving cycle for new values in an array");
    Label29 = Caption(p, "Comment:", "Label29");
    txtComment = Box(p, "txtComment", "Comment for the variable");
    Label33 = Caption(p, "Popup:", "Label33");
    cboPopup = List(p, "cboPopup", true, "relation for comparison");
    txtPopup = Box(p, "txtPopup", "Value for comparison", 5);
    cboMemory = List(p, "cboMemory", false, "Memorylocation for the variable");
    cboMemory->addItems({"RAM", "Data-Flash", "MultiMedia-Card"});
    chkNoPropagate = new QCheckBox("No propagate", p);
    chkNoPropagate->setObjectName("chkNoPropagate");
    chkUserEdit = new QCheckBox("Process only when user edits", p);
    chkUserEdit->setObjectName("chkUserEdit");
    int r = 0;
    // Takes a finished label widget, unlike the helper of the same name on the SNVTs page, because
    // several captions here are members.
    auto row = [&](QWidget* label, QWidget* w, QWidget* extra = nullptr) {
        f.fields->addWidget(label, r, 0);
        f.fields->addWidget(w, r, 1);
        if (extra) f.fields->addWidget(extra, r, 2);
        ++r;
    };
    row(Caption(p, "Name:"), txtName);
    row(Caption(p, "Type:"), cboType);
    row(Caption(p, "Elements:"), txtElements);
    row(Caption(p, "Initialize:"), txtInit);
    row(Caption(p, "Length:"), txtLen);
    row(Caption(p, "Decimals:"), txtDecimals);
    row(Caption(p, "Source-Variable:"), cboSNVT);
    row(Label5, txtScale);
    row(Label6, txtOffset);
    row(Label8, cboBackup);
    row(Label9, cboDiff);
    row(Label10, txtBlock);
    row(Label11, cboSave);
    // The relation and its value share the field column.
    auto* popup = new QHBoxLayout();
    popup->addWidget(cboPopup, 1);
    popup->addWidget(txtPopup);
    txtPopup->setFixedWidth(80);
    f.fields->addWidget(Label33, r, 0);
    f.fields->addLayout(popup, r++, 1);
    row(Caption(p, "Memory:"), cboMemory);
    // The two check boxes carry their own texts, so one of them simply fills the caption column.
    row(chkNoPropagate, chkUserEdit);
    row(Label29, txtComment);
    cmdAdd = Button(p, "cmdAdd", "New");
    cmdDelete = Button(p, "cmdDelete", "Delete");
    cmdUpdate = Button(p, "cmdUpdate", "Update");
    cmdCancel = Button(p, "cmdCancel", "Cancel");
    for (QPushButton* b : {cmdAdd, cmdDelete, cmdUpdate, cmdCancel, cmdClose[0]}) f.buttons->addWidget(b);
}

// Builds the page of a scheduler with its four variables. The name box starts disabled, and the
// rows of variables begin at grid row 1, below the name.
void frmVarDef::BuildSchedulerPage(QWidget* p) {
    treeTimer = new KeyedTree("treeTimer", p);
    PageFrame f = Frame(p, treeTimer);
    txtTimer = Box(p, "txtTimer");
    txtTimer->setEnabled(false);
    f.fields->addWidget(Caption(p, "Name:"), 0, 0);
    f.fields->addWidget(txtTimer, 0, 1);
    for (int i = 0; i < 4; ++i) {
        lblVar1[i] = Caption(p, "", nullptr);
        // Object names count from 0 and captions from 1: for i = 0 the list is "cboVariable(0)"
        // and stands beside "Variable1:". The handler connected to the list receives the index
        // counted from 0.
        lblVar1[i]->setObjectName(QString("lblVar1(%1)").arg(i));
        lblVar1[i]->setText(QString("Variable%1:").arg(i + 1));
        cboVariable[i] = List(p, "", true);
        cboVariable[i]->setObjectName(QString("cboVariable(%1)").arg(i));
        f.fields->addWidget(lblVar1[i], i + 1, 0);
        f.fields->addWidget(cboVariable[i], i + 1, 1);
    }
    cmdTimerNew = Button(p, "cmdTimerNew", "New");
    cmdTimerDelete = Button(p, "cmdTimerDelete", "Delete");
    cmdTimerUpdate = Button(p, "cmdTimerUpdate", "Update");
    cmdTimerDiscard = Button(p, "cmdTimerDiscard", "Discard");
    for (QPushButton* b : {cmdTimerNew, cmdTimerDelete, cmdTimerUpdate, cmdTimerDiscard, cmdClose[3]})
        f.buttons->addWidget(b);
}

// Builds the name and type fields and, below them, two group boxes for the different kinds of
// calculation. Both span the two columns and have a grid row each, so either can be shown or
// hidden without moving the other's controls.
void frmVarDef::BuildCalculationsPage(QWidget* p) {
    treeLogic = new KeyedTree("treeLogic", p);
    PageFrame f = Frame(p, treeLogic);
    txtLogic = Box(p, "txtLogic", "Name of the variable", 40);
    cboOperation = List(p, "cboOperation", false);
    cboOperation->addItems({"Logic", "Compare", "Calc"});
    f.fields->addWidget(Caption(p, "Name:"), 0, 0);
    f.fields->addWidget(txtLogic, 0, 1);
    f.fields->addWidget(Caption(p, "Type:"), 1, 0);
    f.fields->addWidget(cboOperation, 1, 1);

    fraLogic = new QGroupBox("Logic", p);
    fraLogic->setObjectName("fraLogic");
    auto* lg = new QGridLayout(fraLogic);
    cboLogicOperation = List(fraLogic, "cboLogicOperation", true);
    cboLogicResult = List(fraLogic, "cboLogicResult", true);
    lg->addWidget(Caption(fraLogic, "Operation:"), 0, 0);
    lg->addWidget(cboLogicOperation, 0, 1);
    lg->addWidget(Caption(fraLogic, "Result:"), 1, 0);
    lg->addWidget(cboLogicResult, 1, 1);
    // Rows 0 and 1 hold operation and result, so source i sits in row 2 + i: the last one, i = 7,
    // is captioned "Source 8:" and lies in row 9.
    for (int i = 0; i < 8; ++i) {
        cboSource[i] = List(fraLogic, "", true);
        cboSource[i]->setObjectName(QString("cboSource(%1)").arg(i));
        lg->addWidget(new QLabel(QString("Source %1:").arg(i + 1), fraLogic), 2 + i, 0);
        lg->addWidget(cboSource[i], 2 + i, 1);
    }
    f.fields->addWidget(fraLogic, 2, 0, 1, 2);

    fraCompare = new QGroupBox("Compare", p);
    fraCompare->setObjectName("fraCompare");
    auto* cg = new QGridLayout(fraCompare);
    for (int i = 0; i < 2; ++i) {
        cboCompareSource[i] = List(fraCompare, "", true);
        cboCompareSource[i]->setObjectName(QString("cboCompareSource(%1)").arg(i));
    }
    cboCompareOperation = List(fraCompare, "cboCompareOperation", true);
    cboCompareOperation->addItems({"<", ">", "=", "<>"});
    cboCompareResult = List(fraCompare, "cboCompareResult", true);
    lblCompSource = Caption(fraCompare, "Source:", "lblCompSource");
    lblCompVal = Caption(fraCompare, "Compare-Var.:", "lblCompVal");
    lblCompOp = Caption(fraCompare, "Operation:", "lblCompOp");
    cg->addWidget(lblCompSource, 0, 0);
    cg->addWidget(cboCompareSource[0], 0, 1);
    cg->addWidget(lblCompVal, 1, 0);
    cg->addWidget(cboCompareSource[1], 1, 1);
    cg->addWidget(lblCompOp, 2, 0);
    cg->addWidget(cboCompareOperation, 2, 1);
    cg->addWidget(Caption(fraCompare, "Result:"), 3, 0);
    cg->addWidget(cboCompareResult, 3, 1);
    f.fields->addWidget(fraCompare, 3, 0, 1, 2);
    // A hidden group box takes no room in the grid, so the page opens with the Logic fields
    // directly below the type.
    fraCompare->setVisible(false);

    cmdLogicNew = Button(p, "cmdLogicNew", "New");
    cmdLogicDelete = Button(p, "cmdLogicDelete", "Delete");
    cmdLogicUpdate = Button(p, "cmdLogicUpdate", "Update");
    cmdLogicCancel = Button(p, "cmdLogicCancel", "Cancel");
    for (QPushButton* b : {cmdLogicNew, cmdLogicDelete, cmdLogicUpdate, cmdLogicCancel, cmdClose[4]})
        f.buttons->addWidget(b);
}

// ---------------------------------------------------------------------------
// Handlers

void frmVarDef::PickOnly(QComboBox* list, bool deleteKeyPasses) {
    // A list that is not editable has no edit line and takes no typed text, so there is nothing to
    // filter.
    if (!list->lineEdit()) return;
    // The keyboard focus rests on the list itself (its text box passes the focus
    // on to it), and the list hands each key straight to the text box, past the
    // box's filters: the keys are judged where they arrive as well.
    for (QWidget* w : std::initializer_list<QWidget*>{list, list->lineEdit()}) {
        w->installEventFilter(this);
        // The flags travel with the widget as properties, and eventFilter reads them from
        // whichever of the two widgets receives the key. They must be set on both, or a key would
        // slip through at the other one.
        w->setProperty("morvelanPickOnly", true);
        w->setProperty("morvelanDeletePasses", deleteKeyPasses);
    }
}

// One filter serves all watched widgets, told apart by their properties: pick-only lists, boxes
// with a key filter, and boxes checked on losing the focus. Returning true swallows the event. A
// box may carry more than one mark: txtInit has both a key filter and a value check.
bool frmVarDef::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && watched->property("morvelanPickOnly").toBool()) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Delete is decided here once and for all: swallowed for an ordinary pick-only list,
        // passed on where the property allows it, which holds for cboSNVT. The source variable can
        // thus be cleared from the keyboard. Keys without text, such as the arrows, fall through
        // and keep working.
        if (key->key() == Qt::Key_Delete) return !watched->property("morvelanDeletePasses").toBool();
        if (!key->text().isEmpty()) return true;   // typed characters are discarded
    }
    if (event->type() == QEvent::KeyPress && watched->property("morvelanKeyFilter").isValid() &&
        static_cast<QKeyEvent*>(event)->key() != Qt::Key_Delete) {   // Delete types no character
        auto* key = static_cast<QKeyEvent*>(event);
        // The property holds "name" or "display"; whatever is not "name" is judged as display
        // text.
        const bool nameBox = watched->property("morvelanKeyFilter").toString() == "name";
        // A name box judges the character typed, before the code page turns one
        // it has no byte for into "?": every such character lies above code 122.
        if (nameBox && !key->text().isEmpty() &&
            (key->text().size() > 1 || key->text().at(0).unicode() > 122))
            return true;
        const std::string typed = FromQString(key->text());
        if (typed.size() == 1) {
            // The cast keeps codes above 127 positive. As a signed char, byte 233 would reach the
            // filter as -23.
            const int code = static_cast<unsigned char>(typed[0]);
            // The filter's answer has three meanings: 0 discards the key, the same code lets the
            // box handle the key itself, and a different code is the character to enter in its
            // place.
            const int entered = nameBox ? NameKeyFilter(code) : DisplayTextKeyFilter(code);
            if (entered == 0) return true;
            if (entered != code) {
                // The replacement goes in at the cursor, over a selection if there is one, and
                // emits textChanged, so the edit mode starts as with normal typing. Returning true
                // afterwards stops the original character from being entered too. The cast holds
                // because ConnectHandlers gives the key filter property to line edits alone.
                static_cast<QLineEdit*>(watched)->insert(ToQString(std::string(1, static_cast<char>(entered))));
                return true;
            }
        }
    }
    if (event->type() == QEvent::FocusOut && watched->property("morvelanChecked").toBool())
        CheckBoxValue(static_cast<QLineEdit*>(watched));
    // Losing the focus is watched, not stopped: after the check the event goes on to the box,
    // which still needs it.
    return QDialog::eventFilter(watched, event);
}

void frmVarDef::keyPressEvent(QKeyEvent* event) {
    // QDialog closes on Escape. Returning before the base class sees the key keeps the window
    // open, so an edit cannot be dropped by a stray key press.
    if (event->key() == Qt::Key_Escape) {
        event->ignore();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Checks one box and shows the outcome in its colour, tooltip and "morvelanFlagged" property. It
// is called when a marked box loses the focus and once per box from the start-up tick. The rule is
// worked out first; CheckValue then works on a CheckedBox record, and the result is copied back to
// the widget.
void frmVarDef::CheckBoxValue(QLineEdit* box) {
    if (refocusing_) return;   // the focus leaves because a flagged box takes it back
    CheckSpec spec;
    // The initial value has no fixed rule: what it may hold depends on the variable's type, name
    // and comment as they stand now in the other fields. The remaining boxes get their rule by
    // object name.
    if (box == txtInit) {
        spec = InitCheckSpec(cboType->currentIndex(), FromQString(txtName->text()), FromQString(txtComment->text()));
    } else if (const auto fixed = FieldCheckFor(FromQString(box->objectName()))) {
        spec = *fixed;
    }
    if (spec.typeName.empty()) return;   // no check: the box keeps its colour and tooltip
    // The record stays in checks_ between calls, so colour and flag from the last check are still
    // known to the next one. Text and tooltip are read afresh because they may have changed on the
    // widget meanwhile.
    CheckedBox& c = checks_[box];
    c.text = FromQString(box->text());
    c.toolTip = FromQString(box->toolTip());
    CheckValue(c, spec.typeName, spec.low, spec.high);
    box->setToolTip(ToQString(c.toolTip));
    box->setStyleSheet(c.backColor == CheckFailColor ? QString("QLineEdit { background-color: #FFFFC0; }")
                                                     : QString());
    box->setProperty("morvelanFlagged", c.flagged);
    if (c.focusBack) {
        // setFocus sends FocusOut at once to the box the user was moving to. If that box is
        // checked too and also holds a bad value, it would demand the focus for itself and the two
        // would pull it back and forth; the flag makes the inner call return at the top.
        refocusing_ = true;
        box->setFocus();
        refocusing_ = false;
    }
}

// Ties the widgets to their handlers and marks the boxes that eventFilter treats specially. It
// must run after the pages are built, since it uses the control pointers, and once only, since a
// second run would make each handler run twice.
void frmVarDef::ConnectHandlers() {
    for (int i = 0; i < 5; ++i)
        connect(cmdClose[i], &QPushButton::clicked, this, [this, i] { cmdClose_Click(i); });
    // Qt reports just the page entered, so previousTab_ supplies the page left. It is updated
    // before SSTab1_Click runs, because that method sets it back when the page may not be left.
    connect(SSTab1, &QTabWidget::currentChanged, this, [this](int index) {
        if (loading_) return;
        const int left = previousTab_;
        previousTab_ = index;
        SSTab1_Click(left);
    });

    // Text boxes that only enter the edit mode.
    for (QLineEdit* e : {txtName, txtInit, txtLen, txtDecimals, txtOffset, txtScale, txtBlock, txtComment, txtPopup})
        connect(e, &QLineEdit::textChanged, this, [this] { NodeChanged(); });
    // textChanged also fires when the program sets a text, not just on typing. Code that fills
    // these boxes for display enters the edit mode too, unless it blocks the signals or resets the
    // state afterwards.
    for (QLineEdit* e : {txtSNVTName, txtSNVTArray, txtSNVTPoll, txtSNVTInit, txtSNVTClass, txtSNVTInfo, txtSNVTSD,
                         txtSNVTComment})
        connect(e, &QLineEdit::textChanged, this, [this] { SNVTChanged(); });
    connect(cboSNVTModifier, &QComboBox::currentIndexChanged, this, [this] { SNVTChanged(); });
    for (QLineEdit* e : {txtEnumName, txtEnumMaxLen, txtEnumMaxEntries, txtEnumComment, txtEnumEntry})
        connect(e, &QLineEdit::textChanged, this, [this] { EnumChanged(); });
    connect(txtLogic, &QLineEdit::textChanged, this, [this] { SetLogicChanged(); });
    for (QComboBox* c : {cboLogicOperation, cboLogicResult, cboCompareOperation, cboCompareResult, cboCompareSource[0],
                         cboCompareSource[1]}) {
        // Two signals are needed: editTextChanged catches a new text however it gets there, and
        // activated catches a choice by the user even if it repeats the current entry.
        connect(c, &QComboBox::editTextChanged, this, [this] { SetLogicChanged(); });
        connect(c, &QComboBox::activated, this, [this] { SetLogicChanged(); });
    }
    // The eight sources listen to activated alone, so filling them from the program does not count
    // as an edit.
    for (QComboBox* c : cboSource) connect(c, &QComboBox::activated, this, [this] { SetLogicChanged(); });

    // Pick-only lists.
    for (QComboBox* c : {cboBackup, cboLogicResult, cboCompareOperation, cboCompareResult, cboCompareSource[0],
                         cboCompareSource[1]})
        PickOnly(c, false);
    for (QComboBox* c : cboSource) PickOnly(c, false);
    // The one pick-only list in which Delete still works.
    PickOnly(cboSNVT, true);

    // Key filters of the name boxes and the boxes of display text.
    for (QLineEdit* e : {txtName, txtEnumName, txtSNVTName}) {
        e->setProperty("morvelanKeyFilter", "name");
        e->installEventFilter(this);
    }
    for (QLineEdit* e : {txtInit, txtEnumEntry}) {
        e->setProperty("morvelanKeyFilter", "display");
        e->installEventFilter(this);
    }
    // Value checks when a box loses the focus.
    for (QLineEdit* e : {txtElements, txtBlock, txtLen, txtDecimals, txtOffset, txtScale, txtPopup, txtInit,
                         txtSNVTArray, txtSNVTPoll}) {
        e->setProperty("morvelanChecked", true);
        // txtInit already had this filter installed above. Qt moves an existing filter instead of
        // adding it twice, so its events are still judged once.
        e->installEventFilter(this);
    }

    // Trees.
    connect(treeVars, &KeyedTree::NodeClick, this, [this](QTreeWidgetItem* n) { treeVars_NodeClick(n); });
    connect(treeSNVT, &KeyedTree::NodeClick, this, [this](QTreeWidgetItem* n) { treeSNVT_NodeClick(n); });
    connect(treeEnum, &KeyedTree::NodeClick, this, [this](QTreeWidgetItem* n) { treeEnum_NodeClick(n); });
    connect(treeTimer, &KeyedTree::NodeClick, this, [this](QTreeWidgetItem* n) { treeTimer_NodeClick(n); });
    connect(treeLogic, &KeyedTree::NodeClick, this, [this](QTreeWidgetItem* n) { treeLogic_NodeClick(n); });

    // Variables page.
    for (QComboBox* c : {cboDiff, cboPopup, cboSNVT}) {
        connect(c, &QComboBox::currentIndexChanged, this, [this] { ShortEditMode(); });
        // cboPopup and cboSNVT are editable and can change their text without changing the index;
        // cboDiff is not and needs the index signal alone. One choice may send both signals, so
        // ShortEditMode has to bear being called twice.
        if (c->isEditable()) connect(c, &QComboBox::editTextChanged, this, [this] { ShortEditMode(); });
    }
    connect(cboBackup, &QComboBox::editTextChanged, this, [this] { cboBackup_Change(); });
    connect(cboType, &QComboBox::currentIndexChanged, this, [this] { cboType_Click(); });
    connect(cboSave, &QComboBox::currentIndexChanged, this, [this] { cboSave_Click(); });
    connect(cboMemory, &QComboBox::currentIndexChanged, this, [this] { cboMemory_Click(); });
    // clicked comes from the user only: setChecked in the program does not enter the edit mode.
    connect(chkNoPropagate, &QCheckBox::clicked, this, [this] { ShortEditMode(); });
    connect(chkUserEdit, &QCheckBox::clicked, this, [this] { ShortEditMode(); });
    connect(txtElements, &QLineEdit::textChanged, this, [this] { txtElements_Change(); });
    connect(cmdAdd, &QPushButton::clicked, this, [this] { cmdAdd_Click(); });
    // The button ignores the result of the update; SSTab1_Click calls the same method and uses it
    // to decide whether the page may be left.
    connect(cmdUpdate, &QPushButton::clicked, this, [this] { cmdUpdate_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    connect(cmdDelete, &QPushButton::clicked, this, [this] { cmdDelete_Click(); });

    // SNVTs page.
    connect(cboSNVTIO, &QComboBox::currentIndexChanged, this, [this] { cboSNVTIO_Click(); });
    connect(cboSNVTType, &QComboBox::currentIndexChanged, this, [this] { cboSNVTType_Click(); });
    connect(cmdSNVTNew, &QPushButton::clicked, this, [this] { cmdSNVTNew_Click(); });
    connect(cmdSNVTupdate, &QPushButton::clicked, this, [this] { cmdSNVTupdate_Click(); });
    connect(cmdSNVTDelete, &QPushButton::clicked, this, [this] { cmdSNVTDelete_Click(); });
    connect(cmdSNVTDiscard, &QPushButton::clicked, this, [this] { cmdSNVTDiscard_Click(); });
    connect(cmdSNVTBindinfo, &QPushButton::clicked, this, [this] { cmdSNVTBindinfo_Click(); });
    connect(cmdSNVTClass, &QPushButton::clicked, this, [this] { cmdSNVTClass_Click(); });

    // Enums page.
    connect(cmdAddEnum, &QPushButton::clicked, this, [this] { cmdAddEnum_Click(); });
    connect(cmdAddEntry, &QPushButton::clicked, this, [this] { cmdAddEntry_Click(); });
    connect(cmdDelEntry, &QPushButton::clicked, this, [this] { cmdDelEntry_Click(); });
    connect(cmdDelEnum, &QPushButton::clicked, this, [this] { cmdDelEnum_Click(); });
    connect(cmdUpdateEnum, &QPushButton::clicked, this, [this] { cmdUpdateEnum_Click(); });
    connect(cmdCancelEnum, &QPushButton::clicked, this, [this] { cmdCancelEnum_Click(); });

    // Schedulers page.
    for (int i = 0; i < 4; ++i)
        connect(cboVariable[i], &QComboBox::activated, this, [this, i] { cboVariable_Click(i); });
    connect(cmdTimerNew, &QPushButton::clicked, this, [this] { cmdTimerNew_Click(); });
    connect(cmdTimerUpdate, &QPushButton::clicked, this, [this] { cmdTimerUpdate_Click(); });
    connect(cmdTimerDiscard, &QPushButton::clicked, this, [this] { cmdTimerDiscard_Click(); });
    connect(cmdTimerDelete, &QPushButton::clicked, this, [this] { cmdTimerDelete_Click(); });

    // Calculations page.
    connect(cboOperation, &QComboBox::activated, this, [this] { cboOperation_Click(); });
    connect(cmdLogicNew, &QPushButton::clicked, this, [this] { cmdLogicNew_Click(); });
    connect(cmdLogicUpdate, &QPushButton::clicked, this, [this] { cmdLogicUpdate_Click(); });
    connect(cmdLogicDelete, &QPushButton::clicked, this, [this] { cmdLogicDelete_Click(); });
    connect(cmdLogicCancel, &QPushButton::clicked, this, [this] { cmdLogicCancel_Click(); });
}

// Runs a piece of work and turns an exception into a message, because an exception must not travel
// through Qt's event loop. Work after the throwing statement is skipped, so callers choose the
// size of the piece: the tree fillers wrap each node by itself, and a bad node costs just that
// node.
void frmVarDef::Guard(const char* title, const std::function<void()>& work) {
    try {
        work();
    } catch (const ProgramError& e) {
        MsgBox(e.Description(), MsgButtons::OK, MsgIcon::None, title);
    } catch (const std::exception& e) {
        MsgBox(e.what(), MsgButtons::OK, MsgIcon::None, title);
    }
}

// Reports a refused field and then puts the cursor into it. The field is named by its object name;
// if no widget has that name, the message still appears and the focus stays where it is.
void frmVarDef::RefuseField(const PageFieldProblem& problem) {
    MsgBox(problem.message, MsgButtons::OK, MsgIcon::None, "Input error");
    if (auto* box = findChild<QWidget*>(ToQString(problem.field))) box->setFocus();
}

// Marks the node of the given key as current without reporting a click, since the blocked signals
// would otherwise load the record over the one being edited. An empty or unknown key leaves the
// tree with nothing selected.
void frmVarDef::KeepEditedNode(KeyedTree* tree, const std::string& key) {
    const QSignalBlocker block(tree);
    if (QTreeWidgetItem* node = key.empty() ? nullptr : tree->Find(key)) {
        tree->setCurrentItem(node);
    } else {
        tree->setCurrentItem(nullptr);
        // Dropping the current item and dropping the selection are separate things in Qt, so both
        // are done.
        tree->clearSelection();
    }
}

// The node is looked up by key on each call instead of being kept as a pointer, because refilling
// a tree deletes its items. The answer is null when no tree was set or the key is no longer in it.
QTreeWidgetItem* frmVarDef::CurrentNode() const {
    return m_NodeTree ? m_NodeTree->Find(m_NodeKey) : nullptr;
}

void frmVarDef::SetCurrentNode(KeyedTree* tree, QTreeWidgetItem* node) {
    m_NodeTree = tree;
    m_NodeKey = KeyedTree::KeyOf(node);
}

// ---------------------------------------------------------------------------
// Opening, start-up tick, page switch, close

void frmVarDef::FillVariablesTree(const char* title) {
    // The old nodes go first, so a second call does not meet its own keys. The title is used for
    // the message box of a node that fails.
    treeVars->Clear();
    FillList(cboType, TypeListNames());
    // A refused node (an enumeration bearing a type's name) is reported; the rest is built.
    for (const TreeNodeSpec& n : VariablesTreeNodes()) Guard(title, [&] { treeVars->AddNode(n); });
}

// Fills lists and trees and puts the controls into their starting state; called at the end of the
// constructor. The rest of the set-up waits for Timer1, and the wait cursor set here stays on
// until that tick. waitCursor_ records that it is still owed back.
void frmVarDef::Form_Load() {
    gSaved = false;
    TheUi().SetWaitCursor(true);
    waitCursor_ = true;
    m_EnumCounter = m_SNVTCounter = m_VarCounter = m_LogicCounter = 1;
    Guard("Form_LoadErr", [&] {
        FillList(cboSNVTModifier, {"", "synchronized", "polled"});
        FillList(cboSNVTIO, {"input", "output"});
        FillList(cboDiff, {"no", "yes"});
        FillList(cboSave, {"", "1 minute", "2 minutes", "3 minutes", "4 minutes", "5 minutes", "10 minutes",
                           "15 minutes", "20 minutes", "30 minutes", "1 hour", "2 hours", "4 hours", "6 hours",
                           "8 hours", "12 hours", "daily", "weekly", "when update occurs"});
        FillList(cboPopup, {"", "<", "=", "<>", ">"});
    });
    FillVariablesTree("Form_LoadErr");
    // The SNVT types and the network variables under them.
    const std::vector<std::string> types = SNVTTypeNames();
    FillList(cboSNVTType, types);
    // The type nodes must stand before the network variables are added, since those hang beneath
    // them.
    for (const std::string& type : types) Guard("Form_LoadErr", [&] { treeSNVT->AddNode("", type, type); });
    FillList(cboSNVT, {});
    // Remembers the last node that was added. If a later one fails inside its Guard, the earlier
    // value remains, and with no network variables it stays null and nothing is scrolled.
    QTreeWidgetItem* last = nullptr;
    for (const TreeNodeSpec& n : NVTreeChildren()) {
        // A network variable without a type has no node; one whose type is unknown is reported.
        Guard("Form_LoadErr", [&] { last = treeSNVT->AddNode(n); });
    }
    if (last) treeSNVT->scrollToItem(last);
    for (QComboBox* c : cboVariable) FillList(c, {});
    Guard("Form_LoadErr", [&] { FillTreeTimer(); });
    for (QLineEdit* e : {txtEnumName, txtEnumID, txtEnumMaxLen, txtEnumMaxEntries, txtEnumComment, txtEnumEntry})
        e->setEnabled(false);
    cmdAddEnum->setEnabled(true);
    for (QPushButton* b : {cmdUpdateEnum, cmdCancelEnum, cmdDelEnum, cmdAddEntry, cmdDelEntry}) b->setEnabled(false);
    txtEnumEntry->setVisible(false);
    Label15->setVisible(false);
    // Until the start-up tick the pages show nothing to edit.
    NoLogicSelected();
    // The single shot fires from the event loop, so Timer1_Timer cannot run before this method has
    // returned.
    Timer1->setInterval(100);
    Timer1->start();
}

void frmVarDef::Timer1_Timer() {
    Timer1->stop();
    // Each box is enabled and checked once on its empty text, which passes.
    for (QLineEdit* e : {txtBlock, txtInit, txtDecimals, txtElements, txtEnumMaxLen, txtLen, txtOffset, txtScale,
                         txtSNVTArray, txtSNVTPoll}) {
        e->setEnabled(true);
        CheckBoxValue(e);
    }
    // These follow the loop because it leaves its boxes enabled although nothing is selected yet.
    NoSNVTSelected();
    NoNodeSelected();
    if (waitCursor_) TheUi().SetWaitCursor(false);
    waitCursor_ = false;
}

// Runs after the tab has already changed, with the page just left as its argument. It first stores
// a pending edit of that page, then may go back to it, and otherwise fills the page entered and
// forgets the old selection. Example: on page 0 a new record is changed and its update refused;
// stays becomes true, the tab returns to 0, and m_Changed and m_Key survive because the method
// returns before the end.
void frmVarDef::SSTab1_Click(int PreviousTab) {
    const int entered = SSTab1->currentIndex();
    bool stays = false;
    Guard("", [&] {
        // Starts as Stored so that a page without changes, or page 3, which has no update here,
        // does not hold the user back.
        UpdateEnd end = UpdateEnd::Stored;
        if (m_Changed) {
            switch (PreviousTab) {
                case 0: end = cmdSNVTupdate_Click(); break;
                case 1: end = cmdUpdateEnum_Click(); break;
                case 2: end = cmdUpdate_Click(); break;
                case 4: end = cmdLogicUpdate_Click(); break;
                default: break;
            }
        }
        // A record made by New whose Update was refused is neither dropped nor
        // left: its page stays on show with what was typed, to be mended.
        const bool newOnPage = (PreviousTab == 0 && IsNewOn(0)) || (PreviousTab == 2 && IsNewOn(2)) ||
                               (PreviousTab == 4 && m_IsNewLogic);
        if (end == UpdateEnd::Refused && newOnPage) {
            stays = true;
            return;
        }
        DropUnstoredNew(PreviousTab);
    });
    if (stays) {
        // Going back emits currentChanged again; the flag keeps this from counting as another page
        // switch.
        loading_ = true;
        SSTab1->setCurrentIndex(PreviousTab);
        loading_ = false;
        previousTab_ = PreviousTab;
        return;
    }
    // Filling the entered page has its own Guard, so an error there is reported and the reset
    // below still takes place. Page 0 is not refilled.
    Guard("", [&] {
        switch (entered) {
            case 2: ReenterVariablesPage(); break;
            case 3: FillCboVariable(); break;
            case 1: FillTreeEnum(); break;
            case 4:
                m_LogicParentText.clear();   // New takes no result from an earlier visit
                FillLogicTree();
                NoLogicSelected();
                break;
            default: break;
        }
    });
    // The reset comes after the filling because texts set there can raise the change signals and
    // set m_Changed. The key and parent text belong to the page that was left.
    m_Key.clear();
    m_ParentText.clear();
    m_Changed = false;
}

// The five Close buttons act alike, so the index is not used. Going through done() also drops new
// records that were not stored.
void frmVarDef::cmdClose_Click(int) { done(0); }

// Undoes a record made by New by running that page's own Discard or Cancel. Pages 1 and 3 have no
// such case here, and a page without a new record is left alone.
void frmVarDef::DropUnstoredNew(int page) {
    if (page == 0 && IsNewOn(0)) cmdSNVTDiscard_Click();
    if (page == 2 && IsNewOn(2)) cmdCancel_Click();
    if (page == 4 && m_IsNewLogic) cmdLogicCancel_Click();
}

void frmVarDef::done(int result) {
    // However the window is closed, no record made by New stays unless it was stored.
    for (int page : {0, 2, 4}) Guard("", [&] { DropUnstoredNew(page); });
    QDialog::done(result);
}

// Tells whether closing would lose an edit. Either sign is enough: the change flag, or a greyed
// Close button on the page shown. The flag matters on page 4, where SetLogicChanged does not grey
// the Close button. Example: page 2 gives kCloseOfPage[2] = 0, so cmdClose[0] is asked; with no
// current page (-1) the flag alone decides.
bool frmVarDef::EditPending() const {
    // The Close button of each page, by the page's index.
    static constexpr int kCloseOfPage[5] = {2, 1, 0, 3, 4};
    const int page = SSTab1->currentIndex();
    const QPushButton* close = page >= 0 && page < 5 ? cmdClose[static_cast<size_t>(kCloseOfPage[page])] : nullptr;
    return m_Changed || (close && !close->isEnabled());
}

void frmVarDef::closeEvent(QCloseEvent* event) {
    // The close box (the window manager's close, Alt+F4) would drop the edit
    // that the page on show holds: it does nothing then, as the greyed Close.
    if (EditPending()) {
        event->ignore();
        return;
    }
    // Each page has its own Guard, so an error while dropping one new record is reported and the
    // other pages still get their turn.
    for (int page : {0, 2, 4}) Guard("", [&] { DropUnstoredNew(page); });
    QDialog::closeEvent(event);
}

// ---------------------------------------------------------------------------
// Edit mode

void frmVarDef::NodeChanged() {
    // Switches the Variables page to edit mode: the record in hand must be stored or cancelled
    // before another is made, one is deleted, or the window is closed. It runs on each keystroke,
    // so it sets fixed states and does nothing that would add up.
    cmdAdd->setEnabled(false);
    cmdDelete->setEnabled(false);
    cmdClose[0]->setEnabled(false);
    cmdUpdate->setEnabled(true);
    cmdCancel->setEnabled(true);
    m_Changed = true;
}

void frmVarDef::SNVTChanged() {
    cmdSNVTNew->setEnabled(false);
    cmdSNVTDelete->setEnabled(false);
    cmdClose[2]->setEnabled(false);
    cmdSNVTupdate->setEnabled(true);
    cmdSNVTDiscard->setEnabled(true);
    // m_Changed is shared by the pages. This works because SSTab1_Click settles the edit and
    // clears the flag whenever a page is left.
    m_Changed = true;
}

void frmVarDef::EnumChanged() {
    cmdAddEnum->setEnabled(false);
    // Adding and deleting entries is closed off as well, so the entries cannot change while the
    // enumeration's own fields hold an edit not yet stored.
    cmdAddEntry->setEnabled(false);
    cmdDelEntry->setEnabled(false);
    cmdClose[1]->setEnabled(false);
    cmdUpdateEnum->setEnabled(true);
    cmdCancelEnum->setEnabled(true);
    m_Changed = true;
}

// Unlike its three counterparts this leaves the page's Close button as it is, so on the
// Calculations page m_Changed is what tells EditPending about the edit.
void frmVarDef::SetLogicChanged() {
    cmdLogicNew->setEnabled(false);
    cmdLogicDelete->setEnabled(false);
    cmdLogicUpdate->setEnabled(true);
    cmdLogicCancel->setEnabled(true);
    m_Changed = true;
}
