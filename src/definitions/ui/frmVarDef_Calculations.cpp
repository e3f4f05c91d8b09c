// The definition window's Calculations page: logic, compare and calc operations.
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

#include "definitions/CalculationsPage.h"
#include "definitions/DefinitionTables.h"
#include "definitions/DefinitionTrees.h"
#include "definitions/ui/KeyedTree.h"
#include "definitions/ui/frmVarDef.h"
#include "platform/Platform.h"
#include "platform/qt/Win1252.h"
#include "data/Tables.h"

namespace {
// Lets the user edit the records of gLogic, shown in a tree under the names of their result
// variables. A click on an operation loads its record into the boxes, Update checks the boxes and
// writes them back to the same slot, and New takes a slot at once but gets its tree node only when
// first stored. m_LogicIndex names the slot being edited, m_IsNewLogic marks one not stored yet,
// and m_LogicParentText holds the result name used for new records and for noticing a moved one.
// Filling the boxes runs the change handling too, so the routines that fill them set m_Changed and
// the buttons last.
std::string Text(const QComboBox* c) { return FromQString(c->currentText()); }
// Shows a stored name even if the list no longer offers it: the index becomes -1 and the text is
// still written. The index goes first because setting it overwrites the edit text.
void Show(QComboBox* c, const std::string& text) {
    const int i = c->findText(ToQString(text), Qt::MatchExactly | Qt::MatchCaseSensitive);
    c->setCurrentIndex(i);
    c->setEditText(ToQString(text));
}
void Empty(QComboBox* c) {
    c->setCurrentIndex(-1);
    c->setEditText(QString());
}
}  // namespace

void frmVarDef::FillLogicTree() {
    treeLogic->Clear();
    // Each node has its own Guard, so one that cannot be added is reported and the rest still
    // follow.
    for (const TreeNodeSpec& n : LogicTreeNodes()) Guard("", [&] { treeLogic->AddNode(n); });
}

// Fills only the lists of the panel that belongs to the kind. FillList leaves them without
// selection or text, so a caller showing a record must write its values afterwards.
void frmVarDef::FillOperationCombos(int kind) {
    const std::vector<std::string> names = OperationVariables(kind);
    if (kind == KindCompare) {
        for (QComboBox* c : {cboCompareResult, cboCompareSource[0], cboCompareSource[1]}) FillList(c, names);
        return;
    }
    FillList(cboLogicResult, names);
    for (QComboBox* c : cboSource) FillList(c, names);
    FillList(cboLogicOperation, OperationNames(kind));
}

// Also called directly when a record is loaded or the page is emptied, because setting the index
// to the value it already has would signal no change and leave the lists as they were. Switching
// the kind by hand empties the variable boxes of the panel that appears.
void frmVarDef::cboOperation_Click() {
    const int kind = cboOperation->currentIndex();
    FillOperationCombos(kind);
    fraLogic->setVisible(kind != KindCompare);
    fraCompare->setVisible(kind == KindCompare);
    SetLogicChanged();
}

void frmVarDef::NoLogicSelected() {
    Guard("NoLogicSelectedErr", [&] {
        m_IsNewLogic = false;
        txtLogic->clear();
        cboOperation->setCurrentIndex(KindLogic);
        cboOperation_Click();
        for (QComboBox* c : cboSource) Empty(c);
        Empty(cboLogicResult);
        Empty(cboLogicOperation);
        fraCompare->setVisible(false);
        fraLogic->setVisible(true);
        for (QComboBox* c : {cboCompareSource[0], cboCompareSource[1], cboCompareResult, cboCompareOperation}) Empty(c);
        // The buttons follow the call of cboOperation_Click, which reports an edit through
        // SetLogicChanged; set earlier, they could end up in the edited state.
        cmdLogicDelete->setEnabled(false);
        cmdLogicNew->setEnabled(true);
        cmdLogicUpdate->setEnabled(false);
        cmdLogicCancel->setEnabled(false);
        for (QWidget* w : std::initializer_list<QWidget*>{txtLogic, cboOperation, fraLogic, fraCompare})
            w->setEnabled(false);
    });
    // Stands outside the Guard so that the flag is cleared even when emptying the page failed
    // halfway.
    m_Changed = false;
}

// Loads the record with this name and makes its slot the current one. m_IsNewLogic must be right
// before the call, since it decides which buttons are enabled at the end.
void frmVarDef::LogicSelected(const std::string& name) {
    Guard("", [&] {
        for (int k = 0; k < MaxLogics; ++k)
            if (gLogic[k].Name == name) {
                m_LogicIndex = k;
                break;
            }
        const tLogic r = gLogic[m_LogicIndex];
        txtLogic->setText(ToQString(r.Name));
        const int kind = KindOfOperation(r.Logic, r.CompareRelation);
        cboOperation->setCurrentIndex(kind);
        cboOperation_Click();
        if (kind == KindCompare) {
            // A compare record keeps the list position itself, 0 to 3; another value selects
            // nothing, and Update then refuses until an operation is chosen.
            cboCompareOperation->setCurrentIndex(r.CompareRelation >= 0 && r.CompareRelation < 4 ? r.CompareRelation : -1);
        } else {
            // For a calculation the stored number is not the list position: LogicUpdate adds 6, so
            // entry 2 is stored as 8. OperationEntryOf gives the position to select, and one
            // outside the list just filled selects nothing.
            const int op = OperationEntryOf(r.Logic, r.CompareRelation);
            cboLogicOperation->setCurrentIndex(op >= 0 && op < cboLogicOperation->count() ? op : -1);
        }
        // Both panels receive the texts whatever the kind is; only the visible one is read by
        // Update.
        for (int i = 0; i < 8; ++i) Show(cboSource[i], r.InVars[i]);
        Show(cboCompareSource[0], r.InVars[0]);
        Show(cboCompareSource[1], r.InVars[1]);
        Show(cboLogicResult, r.Result);
        Show(cboCompareResult, r.Result);
    });
    const bool isNew = m_IsNewLogic;
    // Overrides the edit reported while the boxes were filled. A new record stays marked as
    // changed, so leaving it runs Update even if nothing was typed.
    m_Changed = isNew;
    cmdLogicDelete->setEnabled(!isNew);
    cmdLogicNew->setEnabled(!isNew);
    cmdLogicUpdate->setEnabled(isNew);
    cmdLogicCancel->setEnabled(isNew);
    for (QWidget* w : std::initializer_list<QWidget*>{txtLogic, cboOperation, fraLogic, fraCompare}) w->setEnabled(true);
}

// Settles the edit in progress before showing the clicked entry. A declined Update goes on, and
// loading the clicked record then replaces what was typed.
void frmVarDef::treeLogic_NodeClick(QTreeWidgetItem* node) {
    Guard("treeLogic_NodeClickErr", [&] {
        if (!node) return;
        // The key is kept rather than the node, because Update can remove and re-add nodes, which
        // would leave the pointer dangling.
        const std::string key = KeyedTree::KeyOf(node);
        // A refused Update stops the click: the edit stays to be mended.
        if (m_Changed && cmdLogicUpdate_Click() == UpdateEnd::Refused)
            return KeepEditedNode(treeLogic, m_IsNewLogic || m_NodeTree != treeLogic ? std::string() : m_NodeKey);
        // A new record whose Update was answered with No still occupies its slot; it is released
        // here, before another record becomes current.
        DropUnstoredNew(4);
        // The lookup finds nothing if Update has just renamed the clicked operation; the click
        // then ends with the stored record still on show.
        node = treeLogic->Find(key);
        if (!node) return;
        // Operations have keys of '#' plus their name, as LogicUpdate builds them. Any other key
        // belongs to a result variable, whose text becomes the result of the next new operation.
        if (!key.empty() && key[0] == '#') {
            m_LogicParentText = KeyedTree::TextOf(node->parent());
            SetCurrentNode(treeLogic, node);
            m_IsNewLogic = false;
            LogicSelected(KeyedTree::TextOf(node));
        } else {
            NoLogicSelected();
            m_LogicParentText = KeyedTree::TextOf(node);
        }
    });
}

// Reserves a slot through the table function of the same name, hence the leading "::". Success is
// reported only through m_IsNewLogic, which the caller must clear beforehand.
void frmVarDef::NewLogic(const std::string& name, const std::string& result) {
    Guard("NewLogicErr", [&] {
        const int16_t slot = ::NewLogic(name, result);
        if (slot < 0) {
            m_Changed = false;
            return;
        }
        m_LogicIndex = slot;
        m_IsNewLogic = true;
    });
    m_Changed = false;
}

void frmVarDef::cmdLogicNew_Click() {
    NoLogicSelected();
    int16_t counter = static_cast<int16_t>(m_LogicCounter);
    const std::string name = NextLogicName(counter);
    // The number moves on past the name just taken. If it stands at 3 here it becomes 4 below, and
    // a failed reservation or a Cancel brings it back to 3.
    m_LogicCounter = counter;
    if (!CanAddLogic()) return;
    ++m_LogicCounter;
    m_IsNewLogic = false;
    NewLogic(name, m_LogicParentText);
    if (!m_IsNewLogic) {
        --m_LogicCounter;
        return;   // no free slot: the page stays empty
    }
    // Runs while m_IsNewLogic is set, so the page opens with Update and Cancel enabled and New and
    // Delete greyed.
    LogicSelected(name);
    m_IsNewLogic = true;
    cmdLogicNew->setEnabled(false);
    cmdLogicDelete->setEnabled(false);
    cmdLogicUpdate->setEnabled(true);
    cmdLogicCancel->setEnabled(true);
    m_Changed = true;
}

UpdateEnd frmVarDef::cmdLogicUpdate_Click() {
    // Starting from Refused means that a failure caught by the Guard also counts as refused, and a
    // tree click then keeps the edit on the page.
    UpdateEnd end = UpdateEnd::Refused;
    Guard("cmdLogicUpdate_ClickErr", [&] {
        const std::string name = FromQString(txtLogic->text());
        // The operation is checked first; only one that can be stored is asked about.
        auto refuse = [](const std::string& text) { MsgBox(text, MsgButtons::OK, MsgIcon::None, "Input error"); };
        if (cboOperation->currentIndex() != KindCompare) {
            if (cboLogicResult->currentText().isEmpty()) return refuse("The Result-Variable must be specified !");
            if (cboLogicOperation->currentIndex() < 0) return refuse("The Operation must be specified !");
            std::array<SourceBox, 8> boxes;
            for (int i = 0; i < 8; ++i) boxes[i] = {Text(cboSource[i])};
            const int counted = CloseUpSources(boxes);
            // The texts returned by CloseUpSources go back into the boxes before the count is
            // judged, because LogicUpdate reads the sources from the boxes and not from this
            // array.
            for (int i = 0; i < 8; ++i) Show(cboSource[i], boxes[i].text);
            if (counted < 2) return refuse("Minimum 2 Source-Variables must be specified !");
        } else {
            if (cboCompareResult->currentText().isEmpty()) return refuse("The Result-Variable must be specified !");
            if (cboCompareSource[0]->currentText().isEmpty()) return refuse("The Source-Variable must be specified !");
            if (cboCompareOperation->currentIndex() < 0) return refuse("The Compare-Operation must be specified !");
            if (cboCompareSource[1]->currentText().isEmpty()) return refuse("The Compare-Variable must be specified !");
        }
        // Only variables the kind's lists offer: a stored name of a variable that is
        // gone or was retyped is refused, naming it.
        const int kind = cboOperation->currentIndex();
        std::vector<std::string> named;
        if (kind == KindCompare) {
            named = {Text(cboCompareResult), Text(cboCompareSource[0]), Text(cboCompareSource[1])};
        } else {
            // Source boxes left blank are passed along as empty names.
            named.push_back(Text(cboLogicResult));
            for (QComboBox* c : cboSource) named.push_back(Text(c));
        }
        if (const std::string refusal = OperationNamesNotOffered(kind, named); !refusal.empty()) return refuse(refusal);
        for (int k = 0; k < MaxLogics; ++k)
            if (k != m_LogicIndex && gLogic[k].Name == name)
                return refuse("The Logic-/Compare-Operation " + name + " already exists");
        // No drops the typed edit: only the buttons answer (not Escape, not the close box).
        if (MsgBox("Do you really want to update the Logic-/Compare-Operation: " + name + " ?", MsgButtons::YesNo,
                   MsgIcon::None, "", MsgEscape::Ignored) != MsgResult::Yes) {
            end = UpdateEnd::Declined;
            return;
        }
        LogicUpdate();
        end = UpdateEnd::Stored;
        m_Changed = false;
        cmdLogicNew->setEnabled(true);
        cmdLogicUpdate->setEnabled(false);
        cmdLogicCancel->setEnabled(false);
        cmdClose[4]->setEnabled(true);
    });
    return end;
}

// Writes the boxes to the current slot, then brings the tree in line. It checks nothing itself;
// cmdLogicUpdate_Click must have accepted the values before.
void frmVarDef::LogicUpdate() {
    Guard("LogicUpdateErr", [&] {
        tLogic& r = gLogic[m_LogicIndex];
        r.Name = FromQString(txtLogic->text());
        const int kind = cboOperation->currentIndex();
        if (kind == KindCompare) {
            r.Logic = false;
            r.CompareRelation = static_cast<int16_t>(std::max(cboCompareOperation->currentIndex(), 0));
            r.InVars[0] = Text(cboCompareSource[0]);
            r.InVars[1] = Text(cboCompareSource[1]);
            // A compare uses two sources; the other six are cleared so that none survive from a
            // former logic or calc operation.
            for (int i = 2; i < 8; ++i) r.InVars[i].clear();
            r.Result = Text(cboCompareResult);
        } else {
            r.Logic = true;
            const int op = std::max(cboLogicOperation->currentIndex(), 0);
            // Calculations are told from logic operations by an offset of 6: entry 0 is stored as
            // 6 and entry 2 as 8, while logic entries keep their position.
            r.CompareRelation = static_cast<int16_t>(kind == KindCalc ? 6 + op : op);
            for (int i = 0; i < 8; ++i) r.InVars[i] = Text(cboSource[i]);
            r.Result = Text(cboLogicResult);
        }
        r.CompareValue = int16_t{0};
        const std::string key = "#" + r.Name;
        // The inner Guard keeps a tree failure apart from the record, which is already written;
        // m_IsNewLogic is still cleared afterwards.
        Guard("LogicUpdateErr", [&] {
            QTreeWidgetItem* node = CurrentNode();
            if (!m_IsNewLogic && node && m_NodeTree == treeLogic) {
                // A changed result moves the node under another parent, so it is removed by its
                // old key and added again. Otherwise it is relabelled in place, and SetCurrentNode
                // then records the new key.
                if (r.Result != m_LogicParentText) {
                    treeLogic->RemoveKey(m_NodeKey);
                    SetCurrentNode(treeLogic, treeLogic->AddNode(r.Result, key, r.Name));
                } else {
                    KeyedTree::SetText(node, r.Name);
                    treeLogic->SetKey(node, key);
                    SetCurrentNode(treeLogic, node);
                }
            } else {
                if (treeLogic->Find(key)) treeLogic->RemoveKey(key);
                SetCurrentNode(treeLogic, treeLogic->AddNode(r.Result, key, r.Name));
            }
            m_LogicParentText = r.Result;
        });
        m_IsNewLogic = false;
    });
    m_Changed = false;
    cmdLogicDelete->setEnabled(true);
    cmdLogicNew->setEnabled(true);
    cmdLogicUpdate->setEnabled(false);
    cmdLogicCancel->setEnabled(false);
}

void frmVarDef::cmdLogicDelete_Click() {
    // Taken from the table, not from the name box, which may hold an unstored name, and read
    // before DeleteLogic changes the slot.
    const std::string key = "#" + gLogic[m_LogicIndex].Name;
    if (treeLogic->Find(key)) treeLogic->RemoveKey(key);
    DeleteLogic(static_cast<int16_t>(m_LogicIndex));
    NoLogicSelected();
    m_Changed = false;
    cmdLogicNew->setEnabled(true);
    cmdLogicUpdate->setEnabled(false);
    cmdLogicCancel->setEnabled(false);
    cmdClose[4]->setEnabled(true);
}

// A new record gives back its slot and its number; a stored one is reloaded from the table by its
// node's text, which changes only when an Update is stored.
void frmVarDef::cmdLogicCancel_Click() {
    if (m_IsNewLogic) {
        DropNewLogic(static_cast<int16_t>(m_LogicIndex));
        --m_LogicCounter;
        NoLogicSelected();
    } else {
        LogicSelected(KeyedTree::TextOf(CurrentNode()));
    }
    cmdClose[4]->setEnabled(true);
}
