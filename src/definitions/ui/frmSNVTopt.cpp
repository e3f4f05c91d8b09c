/*
 * Edits one of two option texts, gBindInfoText or gClassText, through check boxes and radio
 * buttons. The caller fills the text before creating the dialog, because the constructor ends with
 * Form_Load, which parses it and shows the frame that belongs to it. Ok builds the text anew from
 * whichever frame is shown and writes it back to the same global; Cancel leaves both globals
 * alone. The visible frame is thus the one record of which text is being edited.
 */
#include "definitions/ui/frmSNVTopt.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "definitions/SNVTOptions.h"
#include "platform/qt/Win1252.h"

namespace {
// The parent owns the box and deletes it. The caller still has to add it to a layout.
QCheckBox* Check(QWidget* parent, const char* name, const char* caption) {
    auto* c = new QCheckBox(caption, parent);
    c->setObjectName(name);
    return c;
}
QRadioButton* Option(QWidget* parent, const QString& name, const char* caption) {
    auto* o = new QRadioButton(caption, parent);
    o->setObjectName(name);
    return o;
}
}  // namespace

frmSNVTopt::frmSNVTopt(QWidget* parent) : QDialog(parent) {
    setObjectName("frmSNVTopt");
    setWindowTitle("SNVT options");
    setModal(true);
    auto* outer = new QVBoxLayout(this);

    Frame1 = new QGroupBox("Connection-info definition", this);
    Frame1->setObjectName("Frame1");
    auto* f1 = new QVBoxLayout(Frame1);
    chkOffline = Check(Frame1, "chkOffline", "offline");
    f1->addWidget(chkOffline);
    // Each set of radio buttons needs a group box of its own: buttons with the same parent exclude
    // one another, so in a shared frame choosing a priority would clear the service.
    Frame4 = new QGroupBox(Frame1);
    Frame4->setObjectName("Frame4");
    auto* f4 = new QHBoxLayout(Frame4);
    const char* services[3] = {"unackd", "unackd_rpt", "ackd"};
    // The position in this array is the service number that Form_Load and Command1_Click exchange
    // with the parsed text: 0 unackd, 1 unackd_rpt, 2 ackd.
    for (int i = 0; i < 3; ++i) {
        optackd[i] = Option(Frame4, QString("optackd(%1)").arg(i), services[i]);
        f4->addWidget(optackd[i]);
    }
    chkAckd = Check(Frame4, "chkAckd", "config");
    f4->addWidget(chkAckd);
    f1->addWidget(Frame4);
    Frame3 = new QGroupBox(Frame1);
    Frame3->setObjectName("Frame3");
    auto* f3 = new QHBoxLayout(Frame3);
    optAuth[0] = Option(Frame3, "optAuth(0)", "authenticated");
    optAuth[1] = Option(Frame3, "optAuth(1)", "nonauthenticated");
    chkAuth = Check(Frame3, "chkAuth", "config");
    for (QWidget* w : std::initializer_list<QWidget*>{optAuth[0], optAuth[1], chkAuth}) f3->addWidget(w);
    f1->addWidget(Frame3);
    Frame2 = new QGroupBox(Frame1);
    Frame2->setObjectName("Frame2");
    auto* f2 = new QHBoxLayout(Frame2);
    optPrio[0] = Option(Frame2, "optPrio(0)", "priority");
    optPrio[1] = Option(Frame2, "optPrio(1)", "nonpriority");
    chkPrio = Check(Frame2, "chkPrio", "config");
    for (QWidget* w : std::initializer_list<QWidget*>{optPrio[0], optPrio[1], chkPrio}) f2->addWidget(w);
    f1->addWidget(Frame2);
    chkNonbind = Check(Frame1, "chkNonbind", "nonbind");
    f1->addWidget(chkNonbind);
    outer->addWidget(Frame1);

    Frame5 = new QGroupBox("Class definition", this);
    Frame5->setObjectName("Frame5");
    auto* f5 = new QGridLayout(Frame5);
    chkConfig = Check(Frame5, "chkConfig", "config");
    chkConst = Check(Frame5, "chkConst", "const");
    chkEeprom = Check(Frame5, "chkEeprom", "eeprom");
    chkFar = Check(Frame5, "chkFar", "far");
    chkOffchip = Check(Frame5, "chkOffchip", "offchip");
    chkOnchip = Check(Frame5, "chkOnchip", "onchip");
    chkUninit = Check(Frame5, "chkUninit", "uninit");
    const auto boxes = ClassBoxes();
    // Fills two columns row by row: box 5 goes to row 2, column 1, and the last box, 6, stands
    // alone in row 3.
    for (int i = 0; i < 7; ++i) f5->addWidget(boxes[i], i / 2, i % 2);
    outer->addWidget(Frame5);
    // Both frames start hidden so that Form_Load can show just the one it fills.
    Frame1->setVisible(false);
    Frame5->setVisible(false);

    auto* buttons = new QHBoxLayout();
    buttons->addStretch();
    Command1 = new QPushButton("Ok", this);
    Command1->setObjectName("Command1");
    Command2 = new QPushButton("Cancel", this);
    Command2->setObjectName("Command2");
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    outer->addLayout(buttons);
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    for (QRadioButton* o : optAuth)
        connect(o, &QRadioButton::toggled, this, [this](bool on) {
            // Changing the choice toggles two buttons, one off and one on; only the one switched
            // on counts as the click. The connection is made before Form_Load, so loading a text
            // triggers it too.
            if (on) optAuth_Click();
        });
    Form_Load();
}

std::array<QCheckBox*, 7> frmSNVTopt::ClassBoxes() const {
    // The order is a contract: ParseClass and BuildClass exchange plain arrays of seven flags,
    // matched to these boxes by position. A box moved here without them would set another option.
    return {chkConfig, chkConst, chkEeprom, chkFar, chkOffchip, chkOnchip, chkUninit};
}

void frmSNVTopt::Form_Load() {
    // A non-empty connection text takes precedence, even if gClassText is filled as well.
    // Otherwise the class frame appears, also when gClassText is empty, so a class can be defined
    // from nothing. A caller that wants the class frame must therefore leave gBindInfoText empty.
    if (!gBindInfoText.empty()) {
        const BindInfoChoices c = ParseBindInfo(gBindInfoText);
        chkOffline->setChecked(c.offline);
        optackd[c.service]->setChecked(true);
        chkAckd->setChecked(c.serviceConfig);
        // Set after the service on purpose or not, this order matters: switching on
        // "authenticated" runs optAuth_Click, which replaces the service chosen above with ackd.
        optAuth[c.auth]->setChecked(true);
        chkAuth->setChecked(c.authConfig);
        optPrio[c.priority]->setChecked(true);
        chkPrio->setChecked(c.priorityConfig);
        chkNonbind->setChecked(c.nonbind);
        Frame1->setVisible(true);
    } else {
        const auto ticked = ParseClass(gClassText);
        const auto boxes = ClassBoxes();
        for (int i = 0; i < 7; ++i) boxes[i]->setChecked(ticked[i]);
        Frame5->setVisible(true);
    }
}

void frmSNVTopt::optAuth_Click() {
    // Choosing "authenticated" moves the service to ackd; choosing "nonauthenticated" leaves the
    // service as it is.
    if (optAuth[0]->isChecked()) optackd[2]->setChecked(true);
}

void frmSNVTopt::Command1_Click() {
    // isHidden tells whether the frame itself was hidden, whereas isVisible would also be false
    // whenever the dialog is not on screen.
    if (!Frame1->isHidden()) {
        BindInfoChoices c;
        c.offline = chkOffline->isChecked();
        // The last number of each chain is also the result when no button is checked: ackd here,
        // and nonauthenticated and nonpriority below.
        c.service = optackd[0]->isChecked() ? 0 : optackd[1]->isChecked() ? 1 : 2;
        c.serviceConfig = chkAckd->isChecked();
        c.auth = optAuth[0]->isChecked() ? 0 : 1;
        c.authConfig = chkAuth->isChecked();
        c.priority = optPrio[0]->isChecked() ? 0 : 1;
        c.priorityConfig = chkPrio->isChecked();
        c.nonbind = chkNonbind->isChecked();
        gBindInfoText = BuildBindInfo(c);
    } else if (!Frame5->isHidden()) {
        std::array<bool, 7> ticked{};
        const auto boxes = ClassBoxes();
        for (int i = 0; i < 7; ++i) ticked[i] = boxes[i]->isChecked();
        gClassText = BuildClass(ticked);
    }
    accept();
}

// Nothing needs undoing, because the choices stay in the widgets until Ok stores them.
void frmSNVTopt::Command2_Click() { reject(); }
