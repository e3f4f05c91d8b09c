/*
 * Lets the user pick or type a page name and passes it to GotoPageDialogOK. The constructor builds
 * the widgets and ends with Form_Load, which fills the list from gPages. The dialog itself does
 * not check the name; Cancel leaves without making that call.
 */
#include "editor/ui/frmGotoPage.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QVBoxLayout>
#include <algorithm>

#include "editor/EditorState.h"
#include "editor/Pages.h"
#include "model/cPages.h"
#include "platform/qt/Win1252.h"

frmGotoPage::frmGotoPage(QWidget* parent) : QDialog(parent) {
    setObjectName("frmGotoPage");
    setWindowTitle("Goto Page");
    setModal(true);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(12, 12, 12, 12);
    Label1 = new QLabel("Page Name:", this);
    Label1->setObjectName("Label1");
    cboPageName = new QComboBox(this);
    cboPageName->setObjectName("cboPageName");
    cboPageName->setEditable(true);
    // The box is editable, and without this policy pressing Enter would add the typed text to the
    // list as a new item.
    cboPageName->setInsertPolicy(QComboBox::NoInsert);
    cboPageName->setMinimumWidth(200);
    outer->addWidget(Label1);
    outer->addWidget(cboPageName);
    auto* buttons = new QHBoxLayout();
    buttons->addStretch();
    Command1 = new QPushButton("&Ok", this);
    Command1->setObjectName("Command1");
    Command1->setDefault(true);
    Command2 = new QPushButton("&Cancel", this);
    Command2->setObjectName("Command2");
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    outer->addLayout(buttons);
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    Form_Load();
}

void frmGotoPage::Form_Load() {
    cboPageName->clear();
    QStringList names;
    // With no page collection loaded the list simply stays empty.
    if (gPages)
        for (const PagePtr& p : *gPages) names << ToQString(p->Name());
    // The list is kept in alphabetical order, letter case aside.
    std::stable_sort(names.begin(), names.end(),
                     [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    // The stable sort leaves names that differ only in case in page order: "Main" followed by
    // "MAIN" stays that way.
    cboPageName->addItems(names);
    // Filling an empty combo box selects its first item, so the selection and the edit text are
    // cleared to make the dialog open with a blank field.
    cboPageName->setCurrentIndex(-1);
    cboPageName->clearEditText();
    adjustSize();
}

void frmGotoPage::Command1_Click() {
    // currentText() is what stands in the edit field, so it can be a typed name that is not in the
    // list.
    GotoPageDialogOK(FromQString(cboPageName->currentText()));
    accept();
}

void frmGotoPage::Command2_Click() { reject(); }
