// The definition window's network-variables page.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "definitions/BoundVariables.h"
#include "definitions/DefinitionTables.h"
#include "definitions/DefinitionNames.h"
#include "definitions/MemberVariables.h"
#include "definitions/NetworkVariablesPage.h"
#include "definitions/SNVTOptions.h"
#include "definitions/VariableRecords.h"
#include "definitions/ui/KeyedTree.h"
#include "definitions/DefinitionUsers.h"
#include "definitions/ui/frmVarDef.h"
#include "platform/Legacy.h"
#include "platform/Platform.h"
#include "platform/qt/Win1252.h"
#include "data/Lookups.h"
#include "data/Tables.h"

namespace {
std::string Text(const QLineEdit* e) { return FromQString(e->text()); }
std::string Text(const QComboBox* c) { return FromQString(c->currentText()); }
// Qt's findText answers -1 when no entry matches, so callers test for i >= 0 before they select.
// Case counts: with an entry "input", the text "Input" gives -1.
int IndexOfText(const QComboBox* c, const std::string& text) {
    return c->findText(ToQString(text), Qt::MatchExactly | Qt::MatchCaseSensitive);
}
const char* const Generate = "You have to generate a new application, if you proceed !";
bool NVAssignedRenameQuestion() {
    return MsgBox("Do want to change the name in assigned variables ?", MsgButtons::YesNo, MsgIcon::None,
                  "SNVT-Variable update in assigned vars") == MsgResult::Yes;
}
}  // namespace

// A click first settles the open edit: Refused goes back to the edited node, Stored and Declined
// let the click go on. The clicked node then becomes the shown record or, if it is a type node,
// empties the page and gives the type for the next New.
void frmVarDef::treeSNVT_NodeClick(QTreeWidgetItem* node) {
    Guard("treeSNVT_NodeClickErr", [&] {
        if (!node) return;
        // The key is copied before the Update runs, since SNVTUpdate can remove a node and add it
        // again under another type. The pointer passed in may then be gone, while the key still
        // finds its node.
        const std::string key = KeyedTree::KeyOf(node);
        // A refused Update stops the click: the edit stays to be mended.
        if (m_Changed && cmdSNVTupdate_Click() == UpdateEnd::Refused)
            return KeepEditedNode(treeSNVT, "#" + std::to_string(m_SNVTIndex + 1));
        DropUnstoredNew(0);
        node = treeSNVT->Find(key);
        if (!node) return;
        if (!key.empty() && key[0] == '#') {
            // Keys count from 1 and slots from 0: "#5" gives slot 4, and SNVTUpdate builds "#5"
            // again from slot 4.
            m_SNVTIndex = std::stoi(key.substr(1)) - 1;
            m_Key = key;
            m_ParentText = KeyedTree::TextOf(node->parent());
            SetCurrentNode(treeSNVT, node);
            SNVTSelected();
        } else {
            NoSNVTSelected();
            m_ParentText = KeyedTree::TextOf(node);
        }
    });
}

void frmVarDef::SNVTSelected() {
    if (m_SNVTIndex < 0 || m_SNVTIndex >= MaxNVs) return;
    // A copy, not a reference: a handler that runs while the widgets are filled can't alter the
    // values still to be shown.
    const tNV r = gNV[m_SNVTIndex];
    Guard("SNVTSelectedErr", [&] { txtSNVTName->setText(ToQString(r.Name)); });
    Guard("SNVTSelectedErr", [&] {
        if (r.Type.empty()) cboSNVTType->setCurrentIndex(-1);
        else if (const int i = IndexOfText(cboSNVTType, r.Type); i >= 0) cboSNVTType->setCurrentIndex(i);
        lblSNVTType->setText(QString::number(gSNVT[FindSNVTByName(Text(cboSNVTType))].TypeID));
    });
    Guard("SNVTSelectedErr", [&] {
        // As with the type: an empty value selects nothing, an unknown one leaves the selection.
        for (auto [list, value] : {std::pair<QComboBox*, const std::string*>{cboSNVTIO, &r.IO},
                                   {cboSNVTModifier, &r.Modifier}}) {
            if (value->empty()) list->setCurrentIndex(-1);
            else if (const int i = IndexOfText(list, *value); i >= 0) list->setCurrentIndex(i);
        }
    });
    Guard("SNVTSelectedErr", [&] {
        txtSNVTClass->setText(ToQString(r.Class));
        txtSNVTPoll->setText(QString::number(r.Polling));
        txtSNVTInit->setText(ToQString(r.Init));
        txtSNVTArray->setText(QString::number(r.Array));
        txtSNVTInfo->setText(ToQString(r.BindInfo));
        txtSNVTSD->setText(ToQString(r.SDString));
        txtSNVTComment->setText(ToQString(r.Cmt));
    });
    // The flags are reset after the fields are filled, because a change handler started by a fill
    // may mark the page as edited.
    m_Changed = false;
    m_IsNew = false;
    cmdSNVTDelete->setEnabled(true);
    cmdSNVTNew->setEnabled(true);
    cmdSNVTupdate->setEnabled(false);
    cmdSNVTDiscard->setEnabled(false);
    for (QWidget* w : std::initializer_list<QWidget*>{cboSNVTType, txtSNVTName, txtSNVTInit, txtSNVTInfo, txtSNVTPoll,
                                                      txtSNVTClass, txtSNVTSD, txtSNVTComment, cboSNVTIO,
                                                      cboSNVTModifier, cmdSNVTClass, cmdSNVTBindinfo, cmdClose[2]})
        w->setEnabled(true);
}

// The counterpart of SNVTSelected for a page with no record. m_SNVTIndex keeps its last value, so
// code that runs afterwards can't take a valid index as a sign that a record is shown.
void frmVarDef::NoSNVTSelected() {
    Guard("NoSNVTSelectedErr", [&] {
        for (QLineEdit* e : {txtSNVTName, txtSNVTInit, txtSNVTInfo, txtSNVTPoll, txtSNVTClass, txtSNVTSD, txtSNVTComment,
                             txtSNVTArray})
            e->clear();
        for (QComboBox* c : {cboSNVTType, cboSNVTIO, cboSNVTModifier}) c->setCurrentIndex(-1);
        lblSNVTType->clear();
        m_Changed = false;
        cmdSNVTNew->setEnabled(true);
        for (QPushButton* b : {cmdSNVTupdate, cmdSNVTDiscard, cmdSNVTDelete}) b->setEnabled(false);
        for (QWidget* w : std::initializer_list<QWidget*>{cboSNVTType, txtSNVTName, txtSNVTInit, txtSNVTInfo,
                                                          txtSNVTPoll, txtSNVTClass, txtSNVTSD, txtSNVTComment,
                                                          cboSNVTIO, cboSNVTModifier, cmdSNVTClass, cmdSNVTBindinfo})
            w->setEnabled(false);
        cmdClose[2]->setEnabled(true);
        m_IsNew = false;
    });
}

void frmVarDef::NewSNVT(const std::string& name) {
    Guard("NewSNVTErr", [&] {
        const int16_t slot = ::NewSNVT(name, m_ParentText);
        if (slot >= 0) m_SNVTIndex = slot;
        else throw std::runtime_error("All network variables are defined; no slot is free.");
    });
    m_Changed = false;
}

void frmVarDef::cmdSNVTNew_Click() {
    Guard("cmdSNVTNew_ClickErr", [&] {
        int16_t counter = static_cast<int16_t>(m_SNVTCounter);
        const std::string name = NextNVName(counter);
        m_SNVTCounter = counter;
        const int before = m_SNVTIndex;
        const int16_t slot = ::NewSNVT(name, m_ParentText);
        m_Changed = false;
        // Without a slot the counter goes back by one, the same step Discard takes for a new
        // record, so that a refused attempt doesn't push it on.
        if (slot < 0) {
            // No free slot: the record shown stays as it is.
            --m_SNVTCounter;
            m_SNVTIndex = before;
            MsgBox("All network variables are defined; no slot is free.", MsgButtons::OK, MsgIcon::None,
                   "NewSNVTErr");
            return;
        }
        m_SNVTIndex = slot;
        SNVTSelected();
        // Set after SNVTSelected, which clears m_IsNew and m_Changed and sets the buttons for a
        // stored record. Done earlier, these lines would be undone and the new record would pass
        // for an existing one.
        m_IsNew = true;
        newOnPage_ = 0;
        cmdSNVTNew->setEnabled(false);
        cmdSNVTupdate->setEnabled(true);
        cmdSNVTDiscard->setEnabled(true);
        cmdSNVTDelete->setEnabled(false);
        // A new record counts as edited before anything is typed, so a click on another node goes
        // through Update first.
        m_Changed = true;
    });
}

// Tests the name, the numbers and the bound variables, then asks, then stores through SNVTUpdate.
// Refused means the edit still has to be mended, Declined that No was answered, and Stored that
// the record is in gNV.
UpdateEnd frmVarDef::cmdSNVTupdate_Click() {
    // Starts as Refused, so an early return from the lambda reports a refusal without setting
    // anything.
    UpdateEnd end = UpdateEnd::Refused;
    Guard("cmdSNVTupdate_ClickErr", [&] {
        const std::string name = Text(txtSNVTName);
        if (name.empty()) {
            MsgBox("The SNVT-Name is necessary !", MsgButtons::OK, MsgIcon::None, "Input error");
            return;
        }
        // The name as the generated files judge it.
        if (const std::string refusal = DefinitionNameRefusal(
                NameSource::Kind::NetworkVariable, static_cast<int16_t>(m_SNVTIndex), name, IsNewOn(0), Text(cboSNVTIO));
            !refusal.empty()) {
            MsgBox(refusal, MsgButtons::OK, MsgIcon::None, "Input error");
            return;
        }
        // Every number is checked before anything is stored.
        if (const auto problem = CheckNVPage(NVValues())) return RefuseField(*problem);
        // The variables bound to it keep fitting what it offers.
        // (Without a type the Update is refused for it once asked.)
        if (!IsNewOn(0) && m_SNVTIndex >= 0 && m_SNVTIndex < MaxNVs && cboSNVTType->currentIndex() >= 0) {
            // The page is stored into a copy first, so the effect on the bound variables can be
            // judged while gNV still holds the old record. Messages that StoreNVPage returns are
            // passed over in this trial; SNVTUpdate shows them at the real store.
            tNV changed = gNV[m_SNVTIndex];
            StoreNVPage(NVValues(), changed);
            if (const std::string refusal = NetworkVariableChangeRefusal(static_cast<int16_t>(m_SNVTIndex), changed);
                !refusal.empty()) {
                MsgBox(refusal, MsgButtons::OK, MsgIcon::None, "SNVT-Variable update");
                return;
            }
        }
        // No drops the typed edit: only the buttons answer (not Escape, not the close box).
        if (MsgBox("Do you really want to update the SNVT-Variable: " + name + " ?\r\n" + Generate, MsgButtons::YesNo,
                   MsgIcon::Question, "SNVT-Variable update", MsgEscape::Ignored) != MsgResult::Yes) {
            end = UpdateEnd::Declined;
            return;
        }
        if (!SNVTUpdate()) return;
        end = UpdateEnd::Stored;
        // m_IsNew must still be set here, so it is cleared after this question and not in
        // SNVTUpdate. The record is stored by now, and No skips just the generation.
        if (IsNewOn(0) && MsgBox("Do you want to generate variables assigned to this SNVT-Variable ?", MsgButtons::YesNo,
                              MsgIcon::None, "Generation of assigned variables") == MsgResult::Yes)
            VarGeneration();
        m_IsNew = false;
        cmdClose[2]->setEnabled(true);
    });
    return end;
}

NVPageValues frmVarDef::NVValues() const {
    NVPageValues v;
    v.name = Text(txtSNVTName);
    // The label is the source of the type number. toInt gives 0 for an empty label, which is the
    // state after cboSNVTType_Click with no type chosen.
    v.typeID = static_cast<int16_t>(lblSNVTType->text().toInt());
    v.type = Text(cboSNVTType);
    v.io = Text(cboSNVTIO);
    v.array = Text(txtSNVTArray);
    v.modifier = Text(cboSNVTModifier);
    v.nvClass = Text(txtSNVTClass);
    v.bindInfo = Text(txtSNVTInfo);
    v.sdString = Text(txtSNVTSD);
    v.init = Text(txtSNVTInit);
    v.poll = Text(txtSNVTPoll);
    v.comment = Text(txtSNVTComment);
    return v;
}

// Stores the page in gNV, then brings the tree and the variables that name the record into line.
// False means that nothing was stored. m_IsNew is left set, as the caller still needs it.
bool frmVarDef::SNVTUpdate() {
    if (cboSNVTType->currentIndex() < 0) {
        MsgBox("The SNVT-Type is necessary", MsgButtons::OK, MsgIcon::None, "Input error");
        return false;
    }
    if (m_SNVTIndex < 0 || m_SNVTIndex >= MaxNVs) return false;
    tNV& r = gNV[m_SNVTIndex];
    const std::string oldName = r.Name, oldType = r.Type;
    // A rename that would leave the variables bound to it naming nothing is
    // asked about before anything is stored: No refuses it.
    std::optional<bool> assigned;
    // The optional stays empty unless the question is asked here. With a refusal pending, No ends
    // the Update with nothing stored and Yes is remembered; without one the question comes after
    // the store, where No just leaves the references alone.
    if (!IsNewOn(0) && Text(txtSNVTName) != oldName) {
        if (const std::string refusal = NetworkVariableRenameWithoutUsersRefusal(oldName); !refusal.empty()) {
            assigned = NVAssignedRenameQuestion();
            if (!*assigned) {
                MsgBox(refusal, MsgButtons::OK, MsgIcon::None, "SNVT-Variable update in assigned vars");
                return false;
            }
        }
    }
    // Empty entries become "0" on the page itself, before NVValues reads it, so page and record
    // agree.
    if (txtSNVTInit->text().isEmpty()) txtSNVTInit->setText("0");
    if (txtSNVTPoll->text().isEmpty()) txtSNVTPoll->setText("0");
    const NVPageValues v = NVValues();
    for (const std::string& failure : StoreNVPage(v, r)) MsgBox(failure, MsgButtons::OK, MsgIcon::None, "SNVTUpdateErr");
    const std::string key = "#" + std::to_string(m_SNVTIndex + 1);
    Guard("SNVTUpdateErr", [&] {
        QTreeWidgetItem* node = treeSNVT->Find(key);
        if (!IsNewOn(0) && node) {
            // The branches are the types, so a record with a new type has to move: its node is
            // removed and added again under r.Type with the same key. Otherwise a new text is
            // enough.
            if (r.Type != oldType) {
                treeSNVT->RemoveKey(key);
                SetCurrentNode(treeSNVT, treeSNVT->AddNode(r.Type, key, r.Name));
            } else {
                KeyedTree::SetText(node, r.Name);
            }
        } else {
            if (node) treeSNVT->RemoveKey(key);
            SetCurrentNode(treeSNVT, treeSNVT->AddNode(r.Type, key, r.Name));
        }
    });
    if (!IsNewOn(0) && r.Name != oldName && (assigned ? *assigned : NVAssignedRenameQuestion())) {
        int16_t n = 0;
        Guard("SNVTUpdateErr", [&] { RenameAssignedVars(oldName, r.Name, n); });
        MsgBox(std::to_string(n) + " assignments found and renamed", MsgButtons::OK, MsgIcon::None,
               "Renamed variables");
    }
    m_Changed = false;
    cmdSNVTDelete->setEnabled(true);
    cmdSNVTNew->setEnabled(true);
    cmdSNVTupdate->setEnabled(false);
    cmdSNVTDiscard->setEnabled(false);
    return true;
}

// The order matters: ask, settle the references to the name, free the slot, then clean the tree
// and the page. The refusal for variables in use returns while table, tree and references are
// still untouched.
void frmVarDef::cmdSNVTDelete_Click() {
    Guard("cmdSNVTDelete_ClickErr", [&] {
        if (m_SNVTIndex < 0 || m_SNVTIndex >= MaxNVs) return;
        // Taken from the table because references hold the stored name, while txtSNVTName may hold
        // an edit that was not stored.
        const std::string nvName = gNV[m_SNVTIndex].Name;
        if (MsgBox("Do you really want to delete the SNVT-Variable: " + Text(txtSNVTName) + " ?\r\n" + Generate,
                   MsgButtons::YesNo, MsgIcon::Question, "SNVT-Variable delete", MsgEscape::Answers,
                   MsgDefault::Second) != MsgResult::Yes)
            return;
        // Neither answer by itself stops the delete; the choice is between losing the assigned
        // variables and keeping them with an emptied assignment. The second button, No, is the
        // default.
        if (MsgBox("Do want to delete the assigned variables ?", MsgButtons::YesNo, MsgIcon::None,
                   "SNVT-Variable delete", MsgEscape::Answers, MsgDefault::Second) == MsgResult::Yes) {
            // None of the variables that go with it may be one that something else still uses.
            if (const std::string used = VariablesInUseLines(AssignedVariables(nvName)); !used.empty()) {
                MsgBox("The SNVT-Variable " + nvName + " cannot be deleted, its assigned variables are used:\r\n" +
                           used,
                       MsgButtons::OK, MsgIcon::None, "SNVT-Variable delete");
                return;
            }
            int16_t n = 0;
            // An empty new name makes this call the delete of the assigned variables instead of a
            // rename.
            RenameAssignedVars(nvName, "", n);
            MsgBox(std::to_string(n) + " assignments found and deleted", MsgButtons::OK, MsgIcon::None,
                   "Deleted variables");
        } else {
            // The variables stay; what named the network variable names nothing now.
            const int16_t n = EmptyAssignments(nvName);
            MsgBox(std::to_string(n) + " assignments found and emptied", MsgButtons::OK, MsgIcon::None,
                   "Emptied assignments");
        }
        DeleteNV(static_cast<int16_t>(m_SNVTIndex));
        const std::string key = "#" + std::to_string(m_SNVTIndex + 1);
        if (treeSNVT->Find(key)) treeSNVT->RemoveKey(key);
        NoSNVTSelected();
        m_Changed = false;
        cmdSNVTNew->setEnabled(true);
        for (QPushButton* b : {cmdSNVTupdate, cmdSNVTDiscard, cmdSNVTDelete}) b->setEnabled(false);
    });
}

// A new record is taken out of its slot and the counter set back; an existing one is read again
// from gNV, which the edit has not touched.
void frmVarDef::cmdSNVTDiscard_Click() {
    Guard("", [&] {
        if (IsNewOn(0)) {
            DeleteNV(static_cast<int16_t>(m_SNVTIndex));
            --m_SNVTCounter;
            NoSNVTSelected();
        } else {
            SNVTSelected();
        }
    });
    cmdClose[2]->setEnabled(true);
}

void frmVarDef::cboSNVTIO_Click() {
    SNVTChanged();
    const std::string io = Text(cboSNVTIO);
    // An output has no polling entry to type: it is set to 0 and locked. For an input and for an
    // empty choice the field opens again.
    if (io == "output") {
        txtSNVTPoll->setText("0");
        txtSNVTPoll->setEnabled(false);
    } else {
        txtSNVTPoll->setEnabled(true);
    }
    if (io != "input" && io != "output") return;
    const std::string name = NameForDirection(Text(txtSNVTName), io);
    if (name != Text(txtSNVTName)) txtSNVTName->setText(ToQString(name));
    lblPoll->setText(io == "input" ? "Polling-Cycle[sec]:" : "Propag.-Cycle[sec]:");
}

// NVValues reads the type number from this label, so the label has to follow the list, or the
// record would be stored with the number of another type.
void frmVarDef::cboSNVTType_Click() {
    // No type chosen: no type number either.
    if (cboSNVTType->currentIndex() < 0) lblSNVTType->clear();
    else lblSNVTType->setText(QString::number(gSNVT[FindSNVTByName(Text(cboSNVTType))].TypeID));
    SNVTChanged();
}

void frmVarDef::cmdSNVTBindinfo_Click() {
    gBindInfoText = txtSNVTInfo->text().isEmpty() ? std::string(" ") : Text(txtSNVTInfo);
    TheUi().RunModal("frmSNVTopt");
    txtSNVTInfo->setText(ToQString(gBindInfoText));
}

void frmVarDef::cmdSNVTClass_Click() {
    gClassText = txtSNVTClass->text().isEmpty() ? std::string(" ") : Text(txtSNVTClass);
    // Both buttons open the same form. From the bind-info button gBindInfoText arrives with at
    // least a blank, here it arrives empty, so the two calls differ in this.
    gBindInfoText.clear();
    TheUi().RunModal("frmSNVTopt");
    txtSNVTClass->setText(ToQString(gClassText));
}

// Works from the page, which right after a store shows the record. Counts below 2 become 1: "0"
// gives 1 element, "5" gives 5.
void frmVarDef::VarGeneration() {
    const int elements = static_cast<int>(LeadingNumber(Text(txtSNVTArray)));
    ::VarGeneration(Text(txtSNVTName), Text(cboSNVTIO) == "output", static_cast<int16_t>(elements > 1 ? elements : 1),
                    static_cast<int16_t>(lblSNVTType->text().toInt()));
}
