// The definition window's Schedulers page.
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "definitions/DefinitionTrees.h"
#include "definitions/SchedulerVariables.h"
#include "definitions/ui/KeyedTree.h"
#include "definitions/DefinitionUsers.h"
#include "definitions/ui/frmVarDef.h"
#include "platform/Platform.h"
#include "platform/qt/Win1252.h"
#include "data/Tables.h"

// Edits the four target variables of a scheduler. A click in the tree turns the node's key into
// m_SchedulerIndex, and SchedulerSelected copies that gScheduler slot into the four boxes; a slot
// whose Name is empty counts as free and shows them locked. A change in a box sets m_Changed,
// after which Update stores the texts through ::SchedulerUpdate and Discard reads the slot again.
// New and Delete rebuild the tree and the lists, and the page then shows slot 0.
void frmVarDef::FillTreeTimer() {
    treeTimer->Clear();
    QTreeWidgetItem* last = nullptr;
    for (const TreeNodeSpec& n : TimerTreeNodes()) {
        last = treeTimer->AddNode(n);
        // A node with a parent key opens its parent, so the tree comes up with its branches
        // unfolded. last ends as the final node added, which the scroll below brings into view.
        if (!n.parentKey.empty()) treeTimer->expandItem(last->parent());
    }
    if (last) treeTimer->scrollToItem(last);
}

void frmVarDef::FillCboVariable() {
    // The list begins with an empty entry, so a target can also be set to none.
    QStringList sorted{QString()};
    for (int i = 0; i < MaxVars; ++i)
        if (!gVar[i].Name.empty()) sorted << ToQString(gVar[i].Name);
    sorted.sort(Qt::CaseInsensitive);   // the lists keep their entries sorted
    std::vector<std::string> names;
    for (const QString& n : sorted) names.push_back(FromQString(n));
    for (QComboBox* c : cboVariable) FillList(c, names);
    // The page goes back to slot 0 after a refill, so callers can't rely on the former
    // m_SchedulerIndex.
    m_SchedulerIndex = 0;
    SchedulerSelected();
}

void frmVarDef::treeTimer_NodeClick(QTreeWidgetItem* node) {
    Guard("treeTimer_NodeClickErr", [&] {
        if (!node) return;
        const std::string key = KeyedTree::KeyOf(node);
        // Unlike the network-variables and Variables pages, this one gets no result from its
        // Update: the click goes on after Yes and No alike, and showing a slot replaces the typed
        // texts.
        if (m_Changed) cmdTimerUpdate_Click();
        const int slot = SchedulerSlotFromKey(key);
        if (slot < 0) return;
        m_SchedulerIndex = slot;
        SchedulerSelected();
    });
}

void frmVarDef::SchedulerSelected() {
    // A free slot (no scheduler at all, or the first slot after its scheduler was
    // deleted) offers nothing to edit: only New.
    const bool used = m_SchedulerIndex >= 0 && m_SchedulerIndex < MaxSchedulers &&
                      !gScheduler[m_SchedulerIndex].Name.empty();
    Guard("SchedulerSelectedErr", [&] {
        if (!used) {
            for (QComboBox* c : cboVariable) {
                c->setEditText(QString());
                c->setEnabled(false);
            }
            txtTimer->clear();
        } else {
            const tScheduler& s = gScheduler[m_SchedulerIndex];
            for (int k = 0; k < 4; ++k) {
                cboVariable[k]->setEditText(ToQString(s.Variable[k]));
                cboVariable[k]->setEnabled(true);
            }
            txtTimer->setText(ToQString("Scheduler" + std::to_string(m_SchedulerIndex + 1)));
        }
    });
    // Reset after the boxes are filled, since a fill may run cboVariable_Click, which sets
    // m_Changed and locks New and Delete.
    m_Changed = false;
    cmdTimerUpdate->setEnabled(false);
    cmdTimerDiscard->setEnabled(false);
    cmdTimerNew->setEnabled(true);
    cmdTimerDelete->setEnabled(used);
    cmdClose[3]->setEnabled(true);
    treeTimer->setFocus();
}

// On a free slot the handler does nothing, so no edit is opened there. Otherwise New, Delete and
// Close are locked while the edit waits for Update or Discard.
void frmVarDef::cboVariable_Click(int) {
    if (m_SchedulerIndex < 0 || m_SchedulerIndex >= MaxSchedulers || gScheduler[m_SchedulerIndex].Name.empty()) return;
    cmdTimerUpdate->setEnabled(true);
    cmdTimerDiscard->setEnabled(true);
    cmdTimerNew->setEnabled(false);
    cmdTimerDelete->setEnabled(false);
    cmdClose[3]->setEnabled(false);
    m_Changed = true;
}

void frmVarDef::cmdTimerNew_Click() {
    const int16_t n = NewScheduler();
    if (n == 0) MsgBox("All 10 schedulers are defined.", MsgButtons::OK, MsgIcon::Information, "Scheduler");
    if (n <= 0) return;   // refused: it has said why
    FillTreeTimer();
    FillCboVariable();
}

void frmVarDef::cmdTimerUpdate_Click() {
    Guard("cmdTimerUpdate_ClickErr", [&] {
        if (m_SchedulerIndex < 0 || m_SchedulerIndex >= MaxSchedulers || gScheduler[m_SchedulerIndex].Name.empty())
            return;
        // No drops the typed edit: only the buttons answer (not Escape, not the close box).
        if (MsgBox("Do you really want to update the " + FromQString(txtTimer->text()) + " ?", MsgButtons::YesNo,
                   MsgIcon::None, "Scheduler update", MsgEscape::Ignored) == MsgResult::Yes) {
            SchedulerUpdate();
            // Shows the slot as stored, so the boxes hold what the table took and not just what
            // was typed.
            SchedulerSelected();
        }
    });
    cmdClose[3]->setEnabled(true);
    treeTimer->setEnabled(true);
}

void frmVarDef::SchedulerUpdate() {
    Guard("SchedulerSelectedErr", [&] {
        if (gSchedulerCount < 1 || gScheduler[m_SchedulerIndex].Name.empty()) return;
        std::array<std::string, 4> targets;
        for (int k = 0; k < 4; ++k) targets[k] = FromQString(cboVariable[k]->currentText());
        ::SchedulerUpdate(static_cast<int16_t>(m_SchedulerIndex), targets);
        for (int k = 0; k < 4; ++k) {
            // The scheduler counts from 1 and its variables from 0: slot 2 has the keys
            // "#Scheduler3_Variable0" to "#Scheduler3_Variable3".
            const std::string key =
                "#Scheduler" + std::to_string(m_SchedulerIndex + 1) + "_Variable" + std::to_string(k);
            if (QTreeWidgetItem* node = treeTimer->Find(key)) KeyedTree::SetText(node, targets[k]);
        }
        // Comes after the store and doesn't undo it: the notice informs and refuses nothing.
        if (const std::string notice = SchedulerTargetNotice(static_cast<int16_t>(m_SchedulerIndex), targets);
            !notice.empty())
            MsgBox(notice, MsgButtons::OK, MsgIcon::Exclamation, "Scheduler update");
    });
    m_Changed = false;
    cmdTimerUpdate->setEnabled(false);
    cmdTimerDiscard->setEnabled(false);
    cmdTimerNew->setEnabled(true);
    cmdTimerDelete->setEnabled(true);
    cmdClose[3]->setEnabled(true);
    treeTimer->setFocus();
}

void frmVarDef::cmdTimerDiscard_Click() {
    Guard("", [&] { SchedulerSelected(); });
    cmdClose[3]->setEnabled(true);
}

void frmVarDef::cmdTimerDelete_Click() {
    if (m_SchedulerIndex < 0 || m_SchedulerIndex >= MaxSchedulers || gScheduler[m_SchedulerIndex].Name.empty()) return;
    // Its variables go with it: none of them may be one that something else still
    // uses (its own display page among them).
    const std::string name = gScheduler[m_SchedulerIndex].Name;
    if (const std::string used =
            VariablesInUseLines(SchedulerOwnVariables(static_cast<int16_t>(m_SchedulerIndex)), name);
        !used.empty()) {
        MsgBox("The " + name + " cannot be deleted, its variables are used:\r\n" + used, MsgButtons::OK, MsgIcon::None,
               "Scheduler delete");
        return;
    }
    if (MsgBox("Do you really want to delete the " + FromQString(txtTimer->text()) + " ?", MsgButtons::YesNo,
               MsgIcon::None, "Scheduler delete", MsgEscape::Answers, MsgDefault::Second) != MsgResult::Yes)
        return;
    // Only a scheduler in use is deleted, so the count keeps counting those.
    if (gSchedulerCount >= 1 && !gScheduler[m_SchedulerIndex].Name.empty())
        DeleteScheduler(static_cast<int16_t>(m_SchedulerIndex));
    // The lists need the refill as well as the tree, as they still offer the names of the
    // variables that were deleted with the scheduler.
    FillTreeTimer();
    FillCboVariable();
    m_SchedulerIndex = 0;
    SchedulerSelected();
}
