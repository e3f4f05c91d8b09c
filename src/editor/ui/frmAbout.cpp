/*
 * Shows a modal box with title, version and contact lines, and starts a configured external tool
 * on request. The constructor builds the widgets and then calls Form_Load, which fills in the
 * texts that depend on the program. The system-information button reads the tool's path through
 * GetKeyValue, and a message appears if the tool cannot be started.
 */
#include "editor/ui/frmAbout.h"

#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QVBoxLayout>

#include "editor/ui/EditorResources.h"
#include "platform/Platform.h"
#include "platform/qt/Win1252.h"

namespace {
const char* const ProgramTitle = "Morvelan";
const char* const NotAvailable = "System-Informations are not available.";

QFrame* HorizontalLine(QWidget* parent, const char* name) {
    auto* line = new QFrame(parent);
    line->setObjectName(name);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}
}  // namespace

// The output is overwritten in both cases, so on false the caller's old value is gone and the
// string is empty. With "" as the default, a missing entry and an entry stored as empty look the
// same.
bool GetKeyValue(const std::string& keyName, const std::string& valueName, std::string& value) {
    value = TheSettings().GetSetting(keyName, valueName, "");
    return !value.empty();
}

frmAbout::frmAbout(QWidget* parent) : QDialog(parent) {
    // Comes before the icon is loaded from its :/icons resource path further down.
    InitEditorResources();
    setObjectName("frmAbout");
    setModal(true);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(14, 14, 14, 14);
    outer->setSpacing(10);

    auto* head = new QHBoxLayout();
    head->setSpacing(14);
    picIcon = new QLabel(this);
    picIcon->setObjectName("picIcon");
    picIcon->setPixmap(QPixmap(":/icons/morvelan.png").scaled(48, 48, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    picIcon->setAlignment(Qt::AlignTop);
    auto* titles = new QVBoxLayout();
    lblTitle = new QLabel(this);
    lblTitle->setObjectName("lblTitle");
    QFont big = lblTitle->font();
    // The title size is relative to the label's own font, so it follows the desktop's font
    // setting.
    big.setPointSize(big.pointSize() + 6);
    big.setBold(true);
    lblTitle->setFont(big);
    lblVersion = new QLabel(this);
    lblVersion->setObjectName("lblVersion");
    lblDescription = new QLabel(
        "Page editor and firmware generator for the Tavrolux graphic LON display.", this);
    lblDescription->setObjectName("lblDescription");
    lblDescription->setWordWrap(true);
    titles->addWidget(lblTitle);
    titles->addWidget(lblVersion);
    titles->addWidget(lblDescription);
    head->addWidget(picIcon, 0, Qt::AlignTop);
    head->addLayout(titles, 1);
    outer->addLayout(head);

    Line1 = HorizontalLine(this, "Line1");
    outer->addWidget(Line1);
    Frame1 = new QFrame(this);
    Frame1->setObjectName("Frame1");
    auto* contact = new QVBoxLayout(Frame1);
    contact->setContentsMargins(0, 0, 0, 0);
    contact->setSpacing(2);
    // The six entries must match the size of contactLabels and the loop bound below; the three
    // change together.
    const char* texts[6] = {
        "Tavrolux display systems",
        "Product support and updates:",
        "Please contact your Tavrolux distributor",
        "for documentation, device firmware",
        "and bootloader files.",
        "All rights reserved.",
    };
    for (int i = 0; i < 6; ++i) {
        auto* label = new QLabel(texts[i], Frame1);
        // Object names count from 1 while the array counts from 0: contactLabels[0] is Label1.
        label->setObjectName(QString("Label%1").arg(i + 1));
        contactLabels[i] = label;
        contact->addWidget(label);
    }
    QFont maker = contactLabels[0]->font();
    maker.setBold(true);
    contactLabels[0]->setFont(maker);
    outer->addWidget(Frame1);
    Line2 = HorizontalLine(this, "Line2");
    outer->addWidget(Line2);

    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    cmdOK = new QPushButton("&OK", this);
    cmdOK->setObjectName("cmdOK");
    // As the default button, OK is what the Enter key presses.
    cmdOK->setDefault(true);
    cmdSysInfo = new QPushButton("&System-Info...", this);
    cmdSysInfo->setObjectName("cmdSysInfo");
    for (QPushButton* b : {cmdOK, cmdSysInfo}) b->setMinimumWidth(110);
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdSysInfo);
    outer->addLayout(buttons);
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdSysInfo, &QPushButton::clicked, this, [this] { cmdSysInfo_Click(); });

    setMinimumWidth(420);
    // Must come after the labels are created, because Form_Load writes to lblVersion and lblTitle.
    Form_Load();
}

void frmAbout::Form_Load() {
    setWindowTitle(QString(ProgramTitle) + "-Info");
    lblVersion->setText(ToQString("Version " + TheProgram().Version()));
    lblTitle->setText(ProgramTitle);
}

void frmAbout::cmdOK_Click() { accept(); }

void frmAbout::cmdSysInfo_Click() { StartSysInfo(); }

void frmAbout::StartSysInfo() {
    std::string tool;
    if (GetKeyValue("SysInfo", "Path", tool)) {
        const QFileInfo file(ToQString(tool));
        // The tests run left to right and stop at the first failure, so nothing is launched unless
        // the path is an executable file. A successful start returns here without a message; the
        // other outcomes, including no configured path, fall through to the message box. The tool
        // is started detached and so can outlive this program, and the absolute path avoids a
        // search through PATH.
        if (file.isFile() && file.isExecutable() && QProcess::startDetached(file.absoluteFilePath(), {})) return;
    }
    MsgBox(NotAvailable, MsgButtons::OK);
}
