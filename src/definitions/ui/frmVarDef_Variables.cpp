// The definition window's Variables page: the variable tree, showing and clearing
// a variable, the layout by type and element count, and New, Update, Cancel and
// Delete of variables.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <algorithm>

#include "definitions/BoundVariables.h"
#include "definitions/DefinitionNames.h"
#include "definitions/DefinitionTrees.h"
#include "definitions/DefinitionUsers.h"
#include "definitions/SchedulerVariables.h"
#include "definitions/VariableRecords.h"
#include "definitions/VariablesPage.h"
#include "definitions/ui/KeyedTree.h"
#include "definitions/ui/frmVarDef.h"
#include "model/Document.h"
#include "platform/Legacy.h"
#include "platform/Platform.h"
#include "platform/qt/DroppedChars.h"
#include "platform/qt/Win1252.h"
#include "data/Lookups.h"
#include "data/SourceRule.h"
#include "data/Tables.h"

namespace {
std::string Text(const QLineEdit* e) { return FromQString(e->text()); }
std::string Text(const QComboBox* c) { return FromQString(c->currentText()); }
std::string Number(double v) { return NumberToText(v); }
bool AssignedRenameQuestion() {
    return MsgBox("Do want to change the name in assigned variables ?", MsgButtons::YesNo, MsgIcon::None,
                  "Variable update in assigned vars") == MsgResult::Yes;
}
}  // namespace

// One pass of the page: a click settles any open edit, then m_VarIndex is set and NodeSelected
// copies that gVar slot into the widgets. Their handlers mark edits through m_Changed;
// cmdUpdate_Click tests the page and has NodeUpdate store it, while Cancel reads the slot again. A
// type node empties the page and gives the type for New.
void frmVarDef::treeVars_NodeClick(QTreeWidgetItem* node) {
    Guard("treeVars_NodeClickErr", [&] {
        if (!node) return;
        const std::string key = KeyedTree::KeyOf(node);
        // A refused Update stops the click: the edit stays to be mended.
        if (m_Changed && cmdUpdate_Click() == UpdateEnd::Refused)
            return KeepEditedNode(treeVars, "#" + std::to_string(m_VarIndex + 1));
        DropUnstoredNew(2);
        // The Update may have rebuilt nothing; the clicked node is looked up again.
        node = treeVars->Find(key);
        if (!node) return;
        if (!key.empty() && key[0] == '#') {
            // Node keys count from 1, slots from 0: "#12" is gVar[11].
            m_VarIndex = std::stoi(key.substr(1)) - 1;
            m_Key = key;
            m_ParentText = KeyedTree::TextOf(node->parent());
            SetCurrentNode(treeVars, node);
            NodeSelected();
        } else {
            NoNodeSelected();
            m_ParentText = KeyedTree::TextOf(node);
        }
    });
}

// Shows gVar[m_VarIndex] as an unedited record. The order of the steps matters: the lists are
// filled before their texts are set, the length before the initial value, and the element count
// before the block length, whose text the count's handler overwrites.
void frmVarDef::NodeSelected() {
    if (m_VarIndex < 0 || m_VarIndex >= MaxVars) return;
    // A copy keeps the values steady while the fills below start handlers such as cboType_Click
    // and txtElements_Change.
    const tVariable r = gVar[m_VarIndex];
    auto step = [&](const std::function<void()>& work) { Guard("", work); };
    step([&] { txtName->setText(ToQString(r.Name)); });
    step([&] {
        // Qt signals an index change only when the index differs. Passing through -1 makes the
        // second call a change even if the same type was shown before, so the layout and the
        // source lists are worked out for this variable.
        cboType->setCurrentIndex(-1);
        cboType->setCurrentIndex(TypeListIndexOf(r.Typ));
    });
    step([&] {
        FillCboSource(r.Typ, r.Array, r.Name);
        FillCboBackup(r.Typ, r.Array, r.Name);
    });
    step([&] {
        txtLen->setText(QString::number(r.Laenge));
        txtDecimals->setText(QString::number(r.Dezimal));
        txtElements->setText(QString::number(r.Array));
        txtOffset->setText(ToQString(VariantToText(r.Offset)));
        cboSNVT->setEditText(ToQString(r.SNVTVariable));
    });
    step([&] {
        // The limit comes from txtLen, filled in the step before, and is set before the text it
        // applies to. A negative length counts as 0.
        SetInputLimit(txtInit, std::max(txtLen->text().toInt(), 0));
        txtInit->setText(ToQString(VariantToText(r.Init)));
    });
    step([&] {
        const double f = VariantToDouble(r.Faktor);
        // A stored factor of 0 appears as 1, so the page doesn't offer a scale that would turn
        // each value into 0.
        txtScale->setText(f == 0 ? QString("1") : ToQString(VariantToText(r.Faktor)));
    });
    step([&] {
        cboBackup->setEditText(ToQString(r.Backup));
        chkNoPropagate->setVisible(r.Backup.compare(0, 3, "nvo") == 0);
        chkNoPropagate->setChecked(r.NoPropagate);
        chkUserEdit->setChecked(r.UserEditPropagate);
    });
    step([&] {
        cboDiff->setCurrentIndex(r.Differential >= 0 && r.Differential < cboDiff->count() ? r.Differential : -1);
        // Block length 0 stands for the whole array: with 20 elements and BlockLen 0 the box shows
        // 20.
        txtBlock->setText(r.BlockLen == 0 ? txtElements->text() : QString::number(r.BlockLen));
        cboSave->setCurrentIndex(r.SavingCycle >= 0 && r.SavingCycle < cboSave->count() ? r.SavingCycle : -1);
        txtComment->setText(ToQString(r.Comment));
        cboPopup->setEditText(ToQString(r.PopupRelation));
        txtPopup->setText(ToQString(Number(r.PopupValue)));
    });
    step([&] {
        cboBackup->setEnabled(true);
        cboMemory->setCurrentIndex(r.MemoryLocation == 1 ? 1 : r.MemoryLocation == 2 ? 2 : 0);
    });
    step([&] {
        if (r.Array > 1) {
            cboSave->setEnabled(true);
            txtBlock->setEnabled(true);
            cboDiff->setEnabled(r.Typ == 6 || r.Typ == 2);
            chkUserEdit->setVisible(false);
        } else {
            cboSave->setEnabled(false);
            txtBlock->setEnabled(false);
            chkUserEdit->setVisible(true);
        }
    });
    // Taken after all three texts are in place: VariableFields and ReenterVariablesPage compare
    // with this note to tell typed text from untouched text.
    NoteShownVariable();
    const bool predefined = IsPredefinedVariable(static_cast<int16_t>(m_VarIndex));
    cboMemory->setEnabled(!predefined);
    cmdDelete->setEnabled(!predefined);
    // The fills above can run handlers that call ShortEditMode, which sets m_Changed and enables
    // Update. The reset therefore has to follow them, or a mere look at a variable would count as
    // an edit.
    m_Changed = false;
    m_IsNew = false;
    cmdAdd->setEnabled(true);
    cmdUpdate->setEnabled(false);
    cmdCancel->setEnabled(false);
    for (QWidget* w : std::initializer_list<QWidget*>{cboType, cboSNVT, txtName, txtInit, txtOffset, txtScale,
                                                      txtElements, txtLen, txtDecimals, txtComment, cmdClose[0],
                                                      cboPopup, txtPopup})
        w->setEnabled(true);
    // This saving cycle goes with 256 elements. A record stored with another count, say 100, is
    // corrected on the page and opened as edited, so an Update is needed before the table holds
    // the 256.
    if (r.SavingCycle == SavingCycleWhenUpdate && r.Array != 256) {
        // The box's handler runs also when the cycle's handler already put 256 there.
        if (txtElements->text() == "256") txtElements_Change();
        else txtElements->setText("256");
        txtElements->setEnabled(false);
        cmdAdd->setEnabled(false);
        cmdUpdate->setEnabled(true);
        cmdCancel->setEnabled(true);
        m_Changed = true;
    } else {
        txtElements->setEnabled(r.SavingCycle != SavingCycleWhenUpdate);
    }
}

// Clears and locks the page. m_VarIndex is not reset, so it may still name the last slot;
// ReenterVariablesPage looks at txtName's enabled state to know whether a variable is shown.
void frmVarDef::NoNodeSelected() {
    Guard("NoNodeSelectedErr", [&] {
        cmdDelete->setEnabled(false);
        for (QLineEdit* e : {txtName, txtLen, txtDecimals, txtElements, txtOffset, txtInit, txtScale, txtBlock,
                             txtComment})
            e->clear();
        for (QComboBox* c : {cboType, cboSNVT, cboBackup, cboDiff}) c->setCurrentIndex(-1);
        cboSNVT->setEditText(QString());
        cboBackup->setEditText(QString());
        cboSave->setCurrentIndex(0);
        m_Changed = false;
        cmdAdd->setEnabled(true);
        cmdUpdate->setEnabled(false);
        cmdCancel->setEnabled(false);
        for (QWidget* w : std::initializer_list<QWidget*>{cboType, cboSNVT, cboBackup, cboDiff, cboSave, cboPopup,
                                                          cboMemory, txtPopup, txtName, txtInit, txtElements, txtLen,
                                                          txtDecimals, txtOffset, txtScale, txtBlock, txtComment})
            w->setEnabled(false);
        chkNoPropagate->setVisible(false);
        chkUserEdit->setVisible(false);
        cmdClose[0]->setEnabled(true);
        SelectVarControls();
        m_IsNew = false;
        // Needed a second time: SelectVarControls shows this box for any layout but the array, so
        // the hiding above may no longer hold after it.
        chkUserEdit->setVisible(false);
    });
}

// Decides what is visible from the type entry and the element count on the page, not from the
// record, so the layout follows while the user types. A layout that is neither array nor scalar
// hides the rows of both.
void frmVarDef::SelectVarControls() {
    Guard("SelectVarControlsErr", [&] {
        const int t = cboType->currentIndex();
        const int n = static_cast<int>(LeadingNumber(Text(txtElements)));
        const VarLayout layout = SelectVarLayout(t, n);
        const bool array = layout == VarLayout::Array;
        const bool scalar = layout == VarLayout::Scalar;
        // cboBackup has two uses: for an array it names the backup array, for other layouts the
        // output variable to write to. Its label and tooltip have to switch together.
        Label8->setText(array ? "Backup-Variable:" : "Dest.-Variable:");
        cboBackup->setToolTip(array ? "Name of the backup array" : "Name of the network output variable");
        txtBlock->setVisible(array);
        Label10->setVisible(array);
        cboSave->setVisible(array);
        Label11->setVisible(array);
        if (array) cboSave->setEnabled(true);
        const bool diff = array && ShowsDifferentialRow(t);
        cboDiff->setVisible(diff);
        Label9->setVisible(diff);
        for (QWidget* w : std::initializer_list<QWidget*>{txtOffset, Label6, txtScale, Label5, cboPopup, txtPopup,
                                                          Label33})
            w->setVisible(scalar);
        chkUserEdit->setVisible(!array);
    });
}

// Fills both lists anew, so FillCboBackup, which appends its entries to cboBackup, has to run
// after it.
void frmVarDef::FillCboSource(int typ, int elements, const std::string& name) {
    SourceLists lists;
    lists.backup.emplace_back();
    Guard("FillCboSourceErr", [&] { lists = SourceListsOf(static_cast<int16_t>(typ), elements, name); });
    FillList(cboSNVT, lists.source);
    FillList(cboBackup, lists.backup);
}

void frmVarDef::FillCboBackup(int typ, int elements, const std::string& name) {
    Guard("FillCboBackupErr", [&] {
        AppendToList(cboBackup, BackupEntries(static_cast<int16_t>(typ), elements, name));
    });
}

// The shared mark of an edit. m_Changed makes a click on another node run Update first, and New is
// locked so that the edit isn't left behind by adding a variable.
void frmVarDef::ShortEditMode() {
    cmdAdd->setEnabled(false);
    cmdUpdate->setEnabled(true);
    cmdCancel->setEnabled(true);
    m_Changed = true;
}

void frmVarDef::cboBackup_Change() {
    ShortEditMode();
    // Offset and scale belong to one side. The destination gets them when there is one and no
    // source: an empty source with "nvoTemp" as destination gives "Offset to dest.:", while with
    // both filled the labels stay on the source.
    const bool toDestination = !cboBackup->currentText().isEmpty() && cboSNVT->currentText().isEmpty();
    Label6->setText(toDestination ? "Offset to dest.:" : "Offset on source:");
    Label5->setText(toDestination ? "Scale to dest.:" : "Scale on source:");
    chkNoPropagate->setVisible(cboBackup->currentText().startsWith("nvo"));
}

void frmVarDef::cboType_Click() {
    ShortEditMode();
    SelectVarControls();
    RefillSourceLists();
}

void frmVarDef::RefillSourceLists() {
    if (m_VarIndex < 0 || m_VarIndex >= MaxVars) return;
    const tVariable& r = gVar[m_VarIndex];
    int16_t typ = r.Typ;
    TypeCodeOfEntry(cboType->currentIndex(), Text(cboType), typ);
    const int elements = ElementCountOfText(Text(txtElements));
    // Read before the refill, which replaces the entries and may change the text shown. Both texts
    // are put back with signals blocked, so cboBackup_Change doesn't take that for an edit.
    const std::string source = Text(cboSNVT), backup = Text(cboBackup);
    Guard("FillCboSourceErr", [&] { FillCboSource(typ, elements, r.Name); });
    FillCboBackup(typ, elements, r.Name);
    // The texts of the lists stay what they were while the type or count changes.
    const QSignalBlocker a(cboSNVT), b(cboBackup);
    cboSNVT->setEditText(ToQString(source));
    cboBackup->setEditText(ToQString(backup));
}

void frmVarDef::NoteShownVariable() { shownVariable_ = {Text(txtName), Text(cboSNVT), Text(cboBackup)}; }

// Brings the page up to date with gVar after other pages may have renamed or deleted things. Text
// the user typed is kept; text still equal to the note in shownVariable_ is replaced by the
// table's present value.
void frmVarDef::ReenterVariablesPage() {
    const std::string typeText = Text(cboType);
    FillVariablesTree("");
    if (!txtName->isEnabled() || m_VarIndex < 0 || m_VarIndex >= MaxVars) return;
    const tVariable& r = gVar[m_VarIndex];
    // Deleted on another page (with the network variable it was assigned to).
    if (r.Name.empty()) return NoNodeSelected();
    const bool changed = m_Changed;
    {
        // The variable's type, or the type typed over it.
        const QSignalBlocker block(cboType);
        int entry = TypeListIndexOf(r.Typ);
        if (!typeText.empty() && typeText != FromQString(cboType->itemText(entry)))
            if (const int typed = cboType->findText(ToQString(typeText), Qt::MatchExactly | Qt::MatchCaseSensitive);
                typed >= 0)
                entry = typed;
        cboType->setCurrentIndex(entry);
    }
    // With cboType's signals blocked above, cboType_Click did not run. Its two working steps are
    // called here, without its ShortEditMode.
    SelectVarControls();
    RefillSourceLists();
    {
        const QSignalBlocker a(txtName), b(cboSNVT), c(cboBackup);
        // If "Temp" was shown and another page renamed it to "Temp2", an untouched box turns to
        // "Temp2"; a box in which "Room" was typed keeps "Room".
        if (Text(txtName) == shownVariable_.name) {
            txtName->setText(ToQString(r.Name));
            shownVariable_.name = Text(txtName);
        }
        if (Text(cboSNVT) == shownVariable_.source) {
            cboSNVT->setEditText(ToQString(r.SNVTVariable));
            shownVariable_.source = Text(cboSNVT);
        }
        if (Text(cboBackup) == shownVariable_.backup) {
            cboBackup->setEditText(ToQString(r.Backup));
            shownVariable_.backup = Text(cboBackup);
        }
    }
    chkNoPropagate->setVisible(cboBackup->currentText().startsWith("nvo"));
    // The refills above may run cboBackup_Change and so set m_Changed. With the saved value put
    // back, an edit is open now just if it was open on entry.
    m_Changed = changed;
}

void frmVarDef::cboSave_Click() {
    ShortEditMode();
    // Type entry 8 takes just two cycles, entry 0 and SavingCycleWhenUpdate. Another choice is
    // turned into the latter; the nested run of this handler does the rest, hence the return.
    if (cboType->currentIndex() == 8 && cboSave->currentIndex() > 0 &&
        cboSave->currentIndex() != SavingCycleWhenUpdate) {
        cboSave->setCurrentIndex(SavingCycleWhenUpdate);   // runs this handler again
        return;
    }
    if (cboSave->currentIndex() == SavingCycleWhenUpdate) {
        txtElements->setText("256");
        txtElements->setEnabled(false);
    } else {
        txtElements->setEnabled(true);
    }
}

void frmVarDef::cboMemory_Click() {
    ShortEditMode();
    if (gVersion != 1 && cboMemory->currentIndex() == 2) {
        MsgBox("Memorytype Multimedia-Card is only in the device Quillarn available !", MsgButtons::OK,
               MsgIcon::Information, "Info");
        cboMemory->setCurrentIndex(1);
    }
}

void frmVarDef::txtElements_Change() {
    // The block length follows each change of the count, so a block length typed earlier is
    // overwritten; it has to be entered after the count.
    txtBlock->setText(txtElements->text());
    SelectVarControls();
    NodeChanged();
    RefillSourceLists();
}

// ---------------------------------------------------------------------------
// New, Update, Cancel, Delete

void frmVarDef::cmdAdd_Click() {
    int16_t counter = static_cast<int16_t>(m_VarCounter);
    const std::string name = NextVariableName(counter);
    m_VarCounter = counter;
    if (!CanAddVariable()) return;
    // Moved on before the slot is asked for; a missing slot and Cancel of the new variable each
    // take it back by one.
    ++m_VarCounter;
    const int16_t slot = NewVariable(name, m_ParentText, "", "", 1, 0, 0, 1.0f, "", 0);
    m_Changed = false;
    if (slot < 0) {
        MsgBox("No free slot for a new variable.", MsgButtons::OK, MsgIcon::None, "Input error");
        --m_VarCounter;
        return;
    }
    PresetNewVariable(slot);
    m_VarIndex = slot;
    NodeSelected();
    // Set after NodeSelected, which clears both flags and sets the buttons for a stored record.
    // With m_Changed set again, leaving the node leads through Update, though nothing was typed.
    m_IsNew = true;
    newOnPage_ = 2;
    cmdAdd->setEnabled(false);
    cmdDelete->setEnabled(false);
    cmdUpdate->setEnabled(true);
    cmdCancel->setEnabled(true);
    m_Changed = true;
}

// A chain of tests, each of which can end the Update, comes before the question; the table is
// first written in NodeUpdate. So a refused test leaves the record, the tree and the references as
// they were.
UpdateEnd frmVarDef::cmdUpdate_Click() {
    UpdateEnd end = UpdateEnd::Refused;
    Guard("cmdUpdate_ClickErr", [&] {
        // VariableFields gives the table's present name if the box is untouched, so a rename made
        // on another page meanwhile isn't taken for a rename here.
        const std::string name = VariableFields().name;
        // The name as the generated files judge it; an element alias, which
        // declares nothing, by its own rule, and taken by no other variable.
        if ((name.empty() || IsElementAlias(name)) && VariableNameTaken(name, static_cast<int16_t>(m_VarIndex))) {
            MsgBox(VariableNameExistsMessage(name), MsgButtons::OK, MsgIcon::None, "Input error");
            return;
        }
        if (const std::string refusal =
                DefinitionNameRefusal(NameSource::Kind::Variable, static_cast<int16_t>(m_VarIndex), name, IsNewOn(2));
            !refusal.empty()) {
            MsgBox(refusal, MsgButtons::OK, MsgIcon::None, "Input error");
            return;
        }
        // A scheduler finds its own variables by their names: they keep them.
        if (!IsNewOn(2) && m_VarIndex >= 0 && m_VarIndex < MaxVars && name != gVar[m_VarIndex].Name) {
            if (const std::string refusal = VariableRenameRefusal(gVar[m_VarIndex].Name); !refusal.empty()) {
                MsgBox(refusal, MsgButtons::OK, MsgIcon::None, "Variable update");
                return;
            }
        }
        // Every field is checked before anything is stored.
        const int16_t currentType = m_VarIndex >= 0 && m_VarIndex < MaxVars ? gVar[m_VarIndex].Typ : int16_t{0};
        if (const auto problem = CheckVariablePage(VariableFields(), currentType)) return RefuseField(*problem);
        // Then what the change would break elsewhere: a scheduler's variables,
        // the references of the pages and of the other definitions.
        if (const std::string refusal =
                VariableUpdateRefusal(static_cast<int16_t>(m_VarIndex), IsNewOn(2), VariableFields());
            !refusal.empty()) {
            MsgBox(refusal, MsgButtons::OK, MsgIcon::None, "Variable update");
            return;
        }
        // The source and destination as the page would store them, and those of
        // the variables bound to this one, stay what a build takes.
        if (const std::string refusal =
                VariableBindingRefusal(static_cast<int16_t>(m_VarIndex), IsNewOn(2), VariableFields());
            !refusal.empty()) {
            MsgBox(refusal, MsgButtons::OK, MsgIcon::None, "Variable update");
            return;
        }
        // No drops the typed edit: only the buttons answer (not Escape, not the close box).
        if (MsgBox("Do you really want to update the Variable: " + name + " ?", MsgButtons::YesNo, MsgIcon::None, "",
                   MsgEscape::Ignored) == MsgResult::Yes) {
            // A rename that would leave other variables naming the old name is
            // asked about before anything is stored: No refuses it.
            std::optional<bool> assigned;
            if (!IsNewOn(2) && m_VarIndex >= 0 && m_VarIndex < MaxVars && name != gVar[m_VarIndex].Name) {
                if (const std::string refusal =
                        VariableRenameWithoutUsersRefusal(static_cast<int16_t>(m_VarIndex));
                    !refusal.empty()) {
                    // The answer is handed to NodeUpdate, which then doesn't ask again. No leaves
                    // end at Refused, so a node click stays on this variable.
                    assigned = AssignedRenameQuestion();
                    if (!*assigned) {
                        MsgBox(refusal, MsgButtons::OK, MsgIcon::None, "Variable update in assigned vars");
                        cmdClose[0]->setEnabled(true);
                        return;
                    }
                }
            }
            NodeUpdate(assigned);
            end = UpdateEnd::Stored;
            m_Changed = false;
            cmdAdd->setEnabled(true);
            cmdUpdate->setEnabled(false);
            cmdCancel->setEnabled(false);
            cmdClose[0]->setEnabled(true);
        } else {
            // Declined lets a node click go on to the other node, which Refused would stop.
            end = UpdateEnd::Declined;
            cmdClose[0]->setEnabled(true);
        }
    });
    return end;
}

VariablePageFields frmVarDef::VariableFields() const {
    VariablePageFields f;
    f.name = Text(txtName);
    f.typeEntry = cboType->currentIndex();
    f.typeText = Text(cboType);
    f.len = Text(txtLen);
    f.decimals = Text(txtDecimals);
    f.elements = Text(txtElements);
    f.offset = Text(txtOffset);
    f.source = Text(cboSNVT);
    f.init = Text(txtInit);
    f.scale = Text(txtScale);
    f.backup = Text(cboBackup);
    f.noPropagate = chkNoPropagate->isChecked();
    f.userEdit = chkUserEdit->isChecked();
    // A list with no selection reports -1, as NodeSelected leaves it for a stored value outside
    // the list. It is read as entry 0 here and for the memory and saving-cycle lists.
    f.differential = std::max(cboDiff->currentIndex(), 0);
    f.memory = std::max(cboMemory->currentIndex(), 0);
    f.block = Text(txtBlock);
    f.savingCycle = std::max(cboSave->currentIndex(), 0);
    f.comment = Text(txtComment);
    f.popup = Text(txtPopup);
    f.popupRelation = Text(cboPopup);
    // What the user has not changed since the variable was shown is stored as the
    // tables hold it now (another page may have renamed or emptied it meanwhile).
    if (m_VarIndex >= 0 && m_VarIndex < MaxVars && !gVar[m_VarIndex].Name.empty()) {
        const tVariable& r = gVar[m_VarIndex];
        // An untouched source that showed "nviA" is stored as "nviB" if another page renamed it
        // so. Without this the Update would bring the old name back.
        if (f.name == shownVariable_.name) f.name = r.Name;
        if (f.source == shownVariable_.source) f.source = r.SNVTVariable;
        if (f.backup == shownVariable_.backup) f.backup = r.Backup;
    }
    return f;
}

// Stores the page, moves or relabels the node, then carries a new name through aliases,
// definitions, assigned variables and pages. assignedAnswer holds a reply given before the store;
// empty means the question is still to be asked, and at that point No just leaves those references
// alone.
void frmVarDef::NodeUpdate(std::optional<bool> assignedAnswer) {
    Guard("NodeUpdateErr", [&] {
        if (m_VarIndex < 0 || m_VarIndex >= MaxVars) return;
        const std::string oldName = gVar[m_VarIndex].Name;
        const VariablePageFields f = VariableFields();
        const int slot = m_VarIndex;
        StoreVariableRecord(static_cast<int16_t>(slot), f);
        m_VarIndex = slot;
        const tVariable& r = gVar[slot];
        const std::string key = "#" + std::to_string(slot + 1);
        // Derived after the store, from the type the record really has, which for an element alias
        // can differ from the list.
        const std::string parentKey = GetTreeKey(r.Typ);
        QTreeWidgetItem* added = nullptr;
        Guard("NodeUpdateErr", [&] {
            if (!IsNewOn(2)) {
                QTreeWidgetItem* node = CurrentNode();
                if (!node) node = treeVars->Find(key);
                // An element alias takes its array's type, whatever the list showed.
                if (Text(cboType) != m_ParentText || !node || IsElementAlias(r.Name)) {
                    if (node) treeVars->RemoveKey(KeyedTree::KeyOf(node));
                    added = treeVars->AddNode(parentKey, key, r.Name);
                } else {
                    KeyedTree::SetText(node, r.Name);
                }
            } else {
                if (QTreeWidgetItem* old = treeVars->Find(key)) delete old;
                added = treeVars->AddNode(parentKey, key, r.Name);
            }
        });
        if (added) {
            SetCurrentNode(treeVars, added);
            m_Key = key;
            m_ParentText = KeyedTree::TextOf(added->parent());
        }
        // IsNewOn(2) still decides the tree step above, so the flag is caught and cleared here and
        // not before.
        const bool wasNew = IsNewOn(2);
        m_IsNew = false;
        if (!wasNew && oldName != r.Name) {
            // The variable's element aliases take the new name with it, whatever
            // the answers below; their uses follow as the variable's own do.
            const auto renames = CarryElementAliases(oldName, gVar[slot].Name);
            // Entry 0 is the variable itself, whose node has its new text already; the loop
            // relabels its aliases.
            for (size_t k = 1; k < renames.size(); ++k)
                if (QTreeWidgetItem* node = treeVars->Find("#" + std::to_string(FindVarIndex(renames[k].second) + 1)))
                    KeyedTree::SetText(node, renames[k].second);
            // Operations and schedulers follow the name in any case: none may
            // name a variable that is gone.
            int inDefinitions = 0;
            for (const auto& [from, to] : renames) inDefinitions += RenameVarInDefinitions(from, to);
            // The scheduler and logic trees are rebuilt only if a definition changed, so that they
            // show the new name.
            if (inDefinitions > 0) {
                Guard("NodeUpdateErr", [&] { FillTreeTimer(); });
                Guard("NodeUpdateErr", [&] { FillLogicTree(); });
            }
            int assignedCount = 0;
            const bool assigned = assignedAnswer ? *assignedAnswer : AssignedRenameQuestion();
            if (assigned)
                for (const auto& [from, to] : renames) {
                    // A network variable of the same name owns those references.
                    if (FindNetworkVariable(from) >= 0) continue;
                    int16_t n = 0;
                    RenameAssignedVars(from, to, n);
                    assignedCount += n;
                }
            if (assigned || inDefinitions > 0)
                MsgBox(std::to_string(assignedCount + inDefinitions) + " assignments found and renamed",
                       MsgButtons::OK, MsgIcon::None, "Renamed variables");
            // Pages are a question of their own: RenameVarInPages runs on this answer, whatever
            // was answered for the assigned variables.
            if (MsgBox("Do want to change the name in pages ?", MsgButtons::YesNo, MsgIcon::None,
                       "Variables update in pages") == MsgResult::Yes) {
                int inPages = 0;
                for (const auto& [from, to] : renames) inPages += RenameVarInPages(from, to);
                MsgBox(std::to_string(inPages) + " assignments found and renamed", MsgButtons::OK, MsgIcon::None,
                       "Renamed variables in pages");
            }
        }
        // A scheduler keeps its target's values: its value variable follows the type.
        SchedulersFollowTargets();
        // The page shows what is stored.
        const QSignalBlocker a(txtName), b(cboSNVT), c(cboBackup);
        // Written with signals blocked, so showing the stored texts starts no handlers and marks
        // no edit. The new note is needed too: compared with the old one, these texts would look
        // typed.
        txtName->setText(ToQString(gVar[slot].Name));
        cboSNVT->setEditText(ToQString(gVar[slot].SNVTVariable));
        cboBackup->setEditText(ToQString(gVar[slot].Backup));
        NoteShownVariable();
    });
    m_Changed = false;
    cmdDelete->setEnabled(!IsPredefinedVariable(static_cast<int16_t>(m_VarIndex)));
    cmdAdd->setEnabled(true);
    cmdUpdate->setEnabled(false);
    cmdCancel->setEnabled(false);
}

// For a new variable the slot is given up and the counter set back; for an existing one
// NodeSelected reads gVar again, which the edit has not touched.
void frmVarDef::cmdCancel_Click() {
    if (IsNewOn(2)) {
        DropNewVariable(static_cast<int16_t>(m_VarIndex));
        --m_VarCounter;
        NoNodeSelected();
    } else {
        NodeSelected();
    }
    cmdClose[0]->setEnabled(true);
}

void frmVarDef::cmdDelete_Click() {
    Guard("cmdDelete_ClickErr", [&] {
        if (m_VarIndex < 0 || m_VarIndex >= MaxVars || IsPredefinedVariable(static_cast<int16_t>(m_VarIndex)))
            return;
        // The stored name is tested, not the typed one, because the uses refer to the name in the
        // table.
        if (const std::string refusal = VariableInUseMessage(gVar[m_VarIndex].Name); !refusal.empty()) {
            MsgBox(refusal, MsgButtons::OK, MsgIcon::None, "Variable delete");
            return;
        }
        if (MsgBox("Do you really want to delete the Variable: " + Text(txtName) + " ?", MsgButtons::YesNo,
                   MsgIcon::None, "Variable delete", MsgEscape::Answers, MsgDefault::Second) != MsgResult::Yes)
            return;
        DeleteVariable(static_cast<int16_t>(m_VarIndex));
        // The node of the variable shown (also after the tree was rebuilt).
        const std::string key = "#" + std::to_string(m_VarIndex + 1);
        if (treeVars->Find(key)) treeVars->RemoveKey(key);
        NoNodeSelected();
        m_Changed = false;
        cmdAdd->setEnabled(true);
        cmdUpdate->setEnabled(false);
        cmdCancel->setEnabled(false);
    });
}
