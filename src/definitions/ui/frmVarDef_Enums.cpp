// The definition window's Enumerations page.
#include <QLabel>
#include <algorithm>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include "definitions/DefinitionTables.h"
#include "definitions/DefinitionNames.h"
#include "definitions/DefinitionTrees.h"
#include "definitions/EnumerationsPage.h"
#include "definitions/ui/KeyedTree.h"
#include "definitions/DefinitionUsers.h"
#include "definitions/ui/frmVarDef.h"
#include "platform/Platform.h"
#include "platform/qt/DroppedChars.h"
#include "platform/qt/Win1252.h"
#include "data/Tables.h"

namespace {
// Lets the user edit the enumerations in gEnum and their entries, shown as a tree with the entries
// below their enumeration. m_EnumIndex is the slot on show and m_EntryIndex the entry, or -1 for
// the enumeration itself; EnumSelected fills the page from these two, so they must be set before
// it is called. Adding and deleting change the table and the tree at once, while typed text
// reaches them only through Update. Entry keys contain positions, so adding or deleting an entry
// rebuilds that enumeration's entry nodes.
std::string Text(const QLineEdit* e) { return FromQString(e->text()); }
}  // namespace

void frmVarDef::FillTreeEnum() {
    treeEnum->Clear();
    // A node that cannot be added is reported by its own Guard without stopping the others.
    for (const TreeNodeSpec& n : EnumTreeNodes()) Guard("", [&] { treeEnum->AddNode(n); });
}

// Offers to store a pending edit, then turns the clicked key into a slot and an entry. After a
// declined Update, EnumSelected reloads from the table and the typed text is gone.
void frmVarDef::treeEnum_NodeClick(QTreeWidgetItem* node) {
    Guard("treeEnum_NodeClickErr", [&] {
        if (!node) return;
        const std::string key = KeyedTree::KeyOf(node);
        // A refused Update stops the click: the edit stays to be mended.
        if (m_Changed && cmdUpdateEnum_Click() == UpdateEnd::Refused) {
            // The edited node is found by the stored name or entry position, not by the typed
            // text, because the tree is changed only once an Update is stored.
            const bool valid = m_EnumIndex >= 0 && m_EnumIndex < MaxEnums;
            return KeepEditedNode(treeEnum, !valid                ? std::string()
                                            : m_EntryIndex >= 0 ? EnumEntryKey(gEnum[m_EnumIndex].ID, m_EntryIndex)
                                                                : gEnum[m_EnumIndex].Name);
        }
        // Looked up again by key, since Update may have renamed the enumeration; if the old key is
        // gone, the click ends here.
        node = treeEnum->Find(key);
        if (!node) return;
        if (!key.empty() && key[0] == '#') {
            // An entry key is '#', the ID plus one, 'J' and the entry position plus one. "#5J3"
            // gives ID 4 and entry index 2. The ID is not the table index, so the slot is searched
            // for.
            const auto j = key.find('J');
            const int id = std::stoi(key.substr(1, j - 1)) - 1;
            const int slot = EnumSlotByID(id);
            if (slot < 0) return;
            m_EnumIndex = slot;
            m_EntryIndex = std::stoi(key.substr(j + 1)) - 1;
            m_Key = key;
            m_ParentText = KeyedTree::TextOf(node->parent());
            SetCurrentNode(treeEnum, node);
            EnumSelected();
        } else {
            const int slot = EnumSlotByName(key);
            if (slot < 0) return;
            m_EnumIndex = slot;
            // -1 selects the enumeration itself, so EnumSelected hides the entry box and enables
            // its Delete.
            m_EntryIndex = -1;
            m_EnumNodeIndex = treeEnum->IndexOf(node);
            EnumSelected();
            m_ParentText = KeyedTree::TextOf(node);
        }
    });
}

// Shows the current enumeration, or one entry of it, as the table holds it, discarding whatever
// was typed. An index outside the table fills nothing, but the changed flag is still cleared.
void frmVarDef::EnumSelected() {
    Guard("EnumSelectedErr", [&] {
        if (m_EnumIndex < 0 || m_EnumIndex >= MaxEnums) return;
        const tEnum& e = gEnum[m_EnumIndex];
        for (QLineEdit* b : {txtEnumName, txtEnumMaxLen, txtEnumComment, txtEnumEntry}) b->setEnabled(true);
        txtEnumName->setText(ToQString(e.Name));
        txtEnumID->setText(QString::number(e.ID));
        txtEnumMaxLen->setText(QString::number(e.MaxLen));
        txtEnumMaxEntries->setText(QString::number(e.MaxEntries));
        txtEnumComment->setText(ToQString(e.Cmt));
        // Tested against the size of the entry array, not the number of entries in use.
        const bool entry = m_EntryIndex >= 0 && m_EntryIndex < static_cast<int>(e.Entry.size());
        // The entry box accepts at most the enumeration's own maximum length; a negative length
        // counts as 0.
        SetInputLimit(txtEnumEntry, std::max<int>(e.MaxLen, 0));
        if (entry) {
            txtEnumEntry->setText(ToQString(e.Entry[m_EntryIndex]));
            txtEnumEntry->setEnabled(true);
            txtEnumEntry->setVisible(true);
            Label15->setVisible(true);
        } else {
            txtEnumEntry->clear();
            txtEnumEntry->setEnabled(false);
            txtEnumEntry->setVisible(false);
            Label15->setVisible(false);
        }
        cmdAddEnum->setEnabled(true);
        cmdUpdateEnum->setEnabled(false);
        cmdCancelEnum->setEnabled(false);
        cmdDelEnum->setEnabled(!entry);
        cmdAddEntry->setEnabled(true);
        cmdDelEntry->setEnabled(entry);
    });
    // Placed after the boxes are filled, so that the page counts as unchanged even if filling them
    // ran the change handling.
    m_Changed = false;
    cmdClose[1]->setEnabled(true);
    treeEnum->setFocus();
}

// Stores the new enumeration in the table and tree right away and gives it a first entry. There is
// no unstored state as on the Calculations page, so Cancel does not take it back.
void frmVarDef::cmdAddEnum_Click() {
    Guard("cmdAddEnum_ClickErr", [&] {
        int16_t counter = static_cast<int16_t>(m_EnumCounter);
        const std::string name = NextEnumName(counter);
        const int16_t slot = NewEnum(name);
        if (slot < 0) {
            MsgBox("All 100 enumerations are defined; no slot is free.", MsgButtons::OK, MsgIcon::None,
                   "cmdAddEnum_ClickErr");
            return;
        }
        // The counter is kept only once a slot was found; with a full table the next attempt
        // starts from the same number.
        m_EnumCounter = counter;
        m_EntryIndex = -1;
        m_EnumIndex = slot;
        m_EnumNodeIndex = treeEnum->IndexOf(treeEnum->AddNode("", name, name));
        EnumSelected();
        cmdAddEntry_Click();
    });
}

namespace {
// Removes the entry nodes of one enumeration and leaves its own node. The 'J' in the prefix
// matters: for ID 0 it is "#1J", which does not match "#12J3" of ID 11. Nodes are removed while
// the keys are walked, so Keys() must return a list that RemoveKey does not alter.
void RemoveEntryNodes(KeyedTree* tree, const tEnum& e) {
    for (const std::string& key : tree->Keys())
        if (key.size() > 1 && key[0] == '#' && key.rfind("#" + std::to_string(e.ID + 1) + "J", 0) == 0)
            tree->RemoveKey(key);
}
}  // namespace

void frmVarDef::cmdAddEntry_Click() {
    Guard("cmdAddEntry_ClickErr", [&] {
        if (m_EnumIndex < 0 || m_EnumIndex >= MaxEnums) return;
        tEnum& e = gEnum[m_EnumIndex];
        // The array has a fixed size, so the count must stay below it before another entry is
        // added.
        if (e.MaxEntries >= static_cast<int>(e.Entry.size())) {
            MsgBox("The enumeration holds 257 entries; no further entry fits.", MsgButtons::OK, MsgIcon::None,
                   "cmdAddEntry_ClickErr");
            return;
        }
        // The old nodes go before the table changes and come back from the new contents, since
        // positions, and with them keys and texts, may have shifted.
        RemoveEntryNodes(treeEnum, e);
        AddEnumEntry(e, m_EntryIndex);
        for (const TreeNodeSpec& n : EnumEntryNodes(m_EnumIndex)) Guard("cmdAddEntry_ClickErr", [&] { treeEnum->AddNode(n); });
    });
    m_Changed = false;
    // Also reached after the message about a full enumeration, because the return above leaves
    // only the guarded block.
    EnumSelected();
}

void frmVarDef::cmdDelEntry_Click() {
    Guard("cmdDelEntry_ClickErr", [&] {
        if (m_EnumIndex < 0 || m_EnumIndex >= MaxEnums) return;
        tEnum& e = gEnum[m_EnumIndex];
        if (e.MaxEntries > 0) {
            RemoveEntryNodes(treeEnum, e);
            DeleteEnumEntry(e, m_EntryIndex);
            for (const TreeNodeSpec& n : EnumEntryNodes(m_EnumIndex)) Guard("cmdDelEntry_ClickErr", [&] { treeEnum->AddNode(n); });
        }
    });
    m_Changed = false;
    // The deleted position no longer stands for the same entry, so the page falls back to the
    // enumeration itself.
    m_EntryIndex = -1;
    EnumSelected();
}

void frmVarDef::cmdDelEnum_Click() {
    Guard("cmdDelEnum_ClickErr", [&] {
        if (m_EnumIndex < 0 || m_EnumIndex >= MaxEnums) return;
        const std::string name = gEnum[m_EnumIndex].Name;
        // The variables of the type would take whatever type the slot gets next.
        if (const std::vector<std::string> users = EnumerationUsers(gEnum[m_EnumIndex].ID); !users.empty()) {
            MsgBox("The Enumeration " + name + " is used by " + UserList(users) + " and cannot be deleted !",
                   MsgButtons::OK, MsgIcon::None, "Enumeration delete");
            return;
        }
        if (MsgBox("Do you really want to delete the Enumeration-Variable: " + name + " ?", MsgButtons::YesNo,
                   MsgIcon::None, "Enumeration delete", MsgEscape::Answers, MsgDefault::Second) != MsgResult::Yes)
            return;
        // Without this, EnumSelected below could still treat the page as showing an entry of the
        // deleted enumeration.
        m_EntryIndex = -1;
        if (treeEnum->Find(name)) treeEnum->RemoveKey(name);
        DeleteEnum(static_cast<int16_t>(m_EnumIndex));
        EnumSelected();
        // EnumSelected enables Delete whenever no entry is shown; here the slot has just been
        // deleted, so the button is greyed again.
        cmdDelEnum->setEnabled(false);
    });
}

UpdateEnd frmVarDef::cmdUpdateEnum_Click() {
    // Stays Refused on each early return and on a failure caught by the Guard, so
    // treeEnum_NodeClick keeps the edit on the page.
    UpdateEnd end = UpdateEnd::Refused;
    Guard("cmdUpdateEnum_ClickErr", [&] {
        const std::string name = Text(txtEnumName);
        // The checks run before the question and before anything is written, so a refusal leaves
        // both table and tree untouched.
        if (const auto problem = CheckEnumPage(name, Text(txtEnumMaxLen))) return RefuseField(*problem);
        // The name as the generated files judge it.
        if (const std::string refusal =
                DefinitionNameRefusal(NameSource::Kind::Enumeration, static_cast<int16_t>(m_EnumIndex), name, false);
            !refusal.empty()) {
            MsgBox(refusal, MsgButtons::OK, MsgIcon::None, "Input error");
            return;
        }
        // A scheduler's device program finds its enumerations by their names.
        const std::string oldName = m_EnumIndex >= 0 && m_EnumIndex < MaxEnums ? gEnum[m_EnumIndex].Name : name;
        if (const std::string refusal = EnumerationRenameRefusal(oldName, name); !refusal.empty()) {
            MsgBox(refusal, MsgButtons::OK, MsgIcon::None, "Enumeration update");
            return;
        }
        // No drops the typed edit: only the buttons answer (not Escape, not the close box).
        if (MsgBox("Do you really want to update the Enum-Variable: " + name + "-" + Text(txtEnumEntry) + " ?",
                   MsgButtons::YesNo, MsgIcon::None, "", MsgEscape::Ignored) == MsgResult::Yes) {
            EnumUpdate();
            // Reloads the page from the table, so it shows what was stored rather than what was
            // typed.
            EnumSelected();
            end = UpdateEnd::Stored;
        } else {
            end = UpdateEnd::Declined;
        }
        cmdClose[1]->setEnabled(true);
        treeEnum->setEnabled(true);
    });
    return end;
}

// Writes the page to the table and then relabels the nodes concerned. The caller must have checked
// the values.
void frmVarDef::EnumUpdate() {
    Guard("EnumUpdateErr", [&] {
        if (m_EnumIndex < 0 || m_EnumIndex >= MaxEnums) return;
        tEnum& e = gEnum[m_EnumIndex];
        // Copied before storing, because the tree still knows the enumeration by this name after
        // the table has the new one.
        const std::string oldName = e.Name;
        const std::string entry = StoreEnumPage(e, Text(txtEnumName), Text(txtEnumID), Text(txtEnumMaxLen),
                                                Text(txtEnumMaxEntries), Text(txtEnumComment), m_EntryIndex,
                                                Text(txtEnumEntry));
        if (m_EntryIndex < 0) {
            QTreeWidgetItem* node = treeEnum->ItemAtIndex(m_EnumNodeIndex);
            if (!node) node = treeEnum->Find(oldName);
            if (node) {
                treeEnum->SetKey(node, e.Name);
                KeyedTree::SetText(node, e.Name);
            }
        } else {
            // The enumeration's node follows a changed name as well.
            if (oldName != e.Name)
                if (QTreeWidgetItem* root = treeEnum->Find(oldName)) {
                    treeEnum->SetKey(root, e.Name);
                    KeyedTree::SetText(root, e.Name);
                }
            // An entry's key depends on ID and position, not on its text, so a changed text needs
            // only a new label.
            if (QTreeWidgetItem* node = treeEnum->Find(EnumEntryKey(e.ID, m_EntryIndex))) KeyedTree::SetText(node, entry);
        }
    });
    m_Changed = false;
}

// Reloads the stored values; m_EntryIndex is untouched, so the same entry or enumeration stays on
// show.
void frmVarDef::cmdCancelEnum_Click() {
    cmdClose[1]->setEnabled(true);
    treeEnum->setEnabled(true);
    SSTab1->setEnabled(true);
    EnumSelected();
}
