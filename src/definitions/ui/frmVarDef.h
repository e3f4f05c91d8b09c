#pragma once
#include <optional>
// The "Variable Definition" window: five pages (network variables, enumerations,
// variables, schedulers, calculations) that edit the definition tables directly.
// Every New, Update and Delete writes the tables at once; closing stores nothing.
// One page-modified flag (m_Changed) serves all pages: an edit swaps the page's
// buttons, and leaving a modified entry or page runs the page's Update first.
#include <QDialog>
#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

class KeyedTree;
class QCheckBox;
class QCloseEvent;
class QComboBox;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTimer;
class QTreeWidgetItem;
struct CheckedBox;
struct VariablePageFields;
struct NVPageValues;
struct PageFieldProblem;

// How a page's Update ended: stored, No answered to its question, or refused by
// a check (the typed edit stays on the page to be mended).
enum class UpdateEnd { Stored, Declined, Refused };

// Refills a list without running its handlers (filling a list is no user's choice):
// no entry selected and an empty text afterwards.
void FillList(QComboBox* list, const std::vector<std::string>& entries);
// Appends entries, keeping the list's selection and text.
void AppendToList(QComboBox* list, const std::vector<std::string>& entries);

class frmVarDef : public QDialog {
    Q_OBJECT
public:
    explicit frmVarDef(QWidget* parent = nullptr);
    ~frmVarDef() override;

    // --- Frame ---------------------------------------------------------------
    QTabWidget* SSTab1 = nullptr;
    QTimer* Timer1 = nullptr;
    std::array<QPushButton*, 5> cmdClose{};   // (0) Variables, (1) Enums, (2) SNVTs, (3) Schedulers, (4) Calculations

    // --- Page 0 "SNVTs" --------------------------------------------------------
    KeyedTree* treeSNVT = nullptr;
    QLineEdit* txtSNVTName = nullptr;
    QComboBox* cboSNVTType = nullptr;
    QLabel* lblSNVTType = nullptr;
    QComboBox* cboSNVTIO = nullptr;
    QLineEdit* txtSNVTSD = nullptr;
    QLabel* lblPoll = nullptr;
    QLineEdit* txtSNVTPoll = nullptr;
    QLineEdit* txtSNVTInfo = nullptr;
    QPushButton* cmdSNVTBindinfo = nullptr;
    QComboBox* cboSNVTModifier = nullptr;
    QLineEdit* txtSNVTInit = nullptr;
    QLineEdit* txtSNVTClass = nullptr;
    QPushButton* cmdSNVTClass = nullptr;
    QLineEdit* txtSNVTComment = nullptr;
    QLineEdit* txtSNVTArray = nullptr;
    QPushButton* cmdSNVTNew = nullptr;
    QPushButton* cmdSNVTDelete = nullptr;
    QPushButton* cmdSNVTupdate = nullptr;
    QPushButton* cmdSNVTDiscard = nullptr;

    // --- Page 1 "Enums" --------------------------------------------------------
    KeyedTree* treeEnum = nullptr;
    QLineEdit* txtEnumName = nullptr;
    QLineEdit* txtEnumID = nullptr;
    QLineEdit* txtEnumMaxLen = nullptr;
    QLineEdit* txtEnumMaxEntries = nullptr;
    QLineEdit* txtEnumComment = nullptr;
    QLabel* Label15 = nullptr;
    QLineEdit* txtEnumEntry = nullptr;
    QPushButton* cmdAddEnum = nullptr;
    QPushButton* cmdDelEnum = nullptr;
    QPushButton* cmdAddEntry = nullptr;
    QPushButton* cmdDelEntry = nullptr;
    QPushButton* cmdUpdateEnum = nullptr;
    QPushButton* cmdCancelEnum = nullptr;

    // --- Page 2 "Variables" ------------------------------------------------------
    KeyedTree* treeVars = nullptr;
    QLineEdit* txtName = nullptr;
    QComboBox* cboType = nullptr;
    QLineEdit* txtElements = nullptr;
    QLineEdit* txtInit = nullptr;
    QLineEdit* txtLen = nullptr;
    QLineEdit* txtDecimals = nullptr;
    QComboBox* cboSNVT = nullptr;
    QLabel* Label5 = nullptr;
    QLineEdit* txtScale = nullptr;
    QLabel* Label6 = nullptr;
    QLineEdit* txtOffset = nullptr;
    QLabel* Label8 = nullptr;
    QComboBox* cboBackup = nullptr;
    QLabel* Label9 = nullptr;
    QComboBox* cboDiff = nullptr;
    QLabel* Label10 = nullptr;
    QLineEdit* txtBlock = nullptr;
    QLabel* Label11 = nullptr;
    QComboBox* cboSave = nullptr;
    QLabel* Label29 = nullptr;
    QLineEdit* txtComment = nullptr;
    QLabel* Label33 = nullptr;
    QComboBox* cboPopup = nullptr;
    QLineEdit* txtPopup = nullptr;
    QComboBox* cboMemory = nullptr;
    QCheckBox* chkNoPropagate = nullptr;
    QCheckBox* chkUserEdit = nullptr;
    QPushButton* cmdAdd = nullptr;
    QPushButton* cmdDelete = nullptr;
    QPushButton* cmdUpdate = nullptr;
    QPushButton* cmdCancel = nullptr;

    // --- Page 3 "Schedulers" -----------------------------------------------------
    KeyedTree* treeTimer = nullptr;
    QLineEdit* txtTimer = nullptr;
    std::array<QLabel*, 4> lblVar1{};
    std::array<QComboBox*, 4> cboVariable{};
    QPushButton* cmdTimerNew = nullptr;
    QPushButton* cmdTimerDelete = nullptr;
    QPushButton* cmdTimerUpdate = nullptr;
    QPushButton* cmdTimerDiscard = nullptr;

    // --- Page 4 "Calculations" ---------------------------------------------------
    KeyedTree* treeLogic = nullptr;
    QLineEdit* txtLogic = nullptr;
    QComboBox* cboOperation = nullptr;
    QGroupBox* fraLogic = nullptr;
    QComboBox* cboLogicOperation = nullptr;
    QComboBox* cboLogicResult = nullptr;
    std::array<QComboBox*, 8> cboSource{};
    QGroupBox* fraCompare = nullptr;
    std::array<QComboBox*, 2> cboCompareSource{};
    QComboBox* cboCompareOperation = nullptr;
    QComboBox* cboCompareResult = nullptr;
    QLabel* lblCompSource = nullptr;
    QLabel* lblCompVal = nullptr;
    QLabel* lblCompOp = nullptr;
    QPushButton* cmdLogicNew = nullptr;
    QPushButton* cmdLogicDelete = nullptr;
    QPushButton* cmdLogicUpdate = nullptr;
    QPushButton* cmdLogicCancel = nullptr;

    // --- Form-level state --------------------------------------------------------
    bool m_Changed = false;
    bool m_IsNew = false;
    bool m_IsNewLogic = false;
    int m_VarIndex = 0;
    int m_SNVTIndex = 0;
    int m_EnumIndex = 0;
    int m_EntryIndex = -1;
    int m_EnumNodeIndex = 0;
    int m_SchedulerIndex = 0;
    int m_LogicIndex = 0;
    std::string m_Key;
    std::string m_ParentText;
    std::string m_LogicParentText;
    // The current node, held by its tree and key so that a rebuilt tree never
    // leaves a dangling reference.
    KeyedTree* m_NodeTree = nullptr;
    std::string m_NodeKey;
    int m_SNVTCounter = 1, m_EnumCounter = 1, m_VarCounter = 1, m_LogicCounter = 1;

    // --- Frame procedures ----------------------------------------------------------
    void Form_Load();
    void Timer1_Timer();
    void SSTab1_Click(int PreviousTab);
    void cmdClose_Click(int Index);
    // A new record of the page that was never stored is dropped as its Cancel would.
    void DropUnstoredNew(int page);
    void done(int result) override;
    void NodeChanged();
    void SNVTChanged();
    void EnumChanged();
    void SetLogicChanged();
    void FillVariablesTree(const char* title);
    // The value check of a box as it loses the focus (boxes without one pass).
    void CheckBoxValue(QLineEdit* box);

    // --- Variables page --------------------------------------------------------------
    void treeVars_NodeClick(QTreeWidgetItem* node);
    void NodeSelected();
    void NoNodeSelected();
    void SelectVarControls();
    void FillCboBackup(int typ, int elements, const std::string& name);
    // Both lists again for the type and element count on show, their texts kept.
    void RefillSourceLists();
    // The page entered again: the tree and the lists refilled, the variable shown
    // kept with what was typed; the texts not changed since it was shown follow
    // the tables (a rename or a deletion answered on another page).
    void ReenterVariablesPage();
    // Notes the name, source and destination texts as the page shows them now.
    void NoteShownVariable();
    void FillCboSource(int typ, int elements, const std::string& name);
    void ShortEditMode();
    void cboBackup_Change();
    void cboType_Click();
    void cboSave_Click();
    void cboMemory_Click();
    void txtElements_Change();
    void cmdAdd_Click();
    UpdateEnd cmdUpdate_Click();
    VariablePageFields VariableFields() const;
    // assignedAnswer: the answer already given to renaming the assigned variables.
    void NodeUpdate(std::optional<bool> assignedAnswer = std::nullopt);
    void cmdCancel_Click();
    void cmdDelete_Click();

    // --- SNVTs page ------------------------------------------------------------------
    void treeSNVT_NodeClick(QTreeWidgetItem* node);
    void SNVTSelected();
    void NoSNVTSelected();
    void NewSNVT(const std::string& name);
    void cmdSNVTNew_Click();
    UpdateEnd cmdSNVTupdate_Click();
    NVPageValues NVValues() const;
    bool SNVTUpdate();
    void cmdSNVTDelete_Click();
    void cmdSNVTDiscard_Click();
    void cboSNVTIO_Click();
    void cboSNVTType_Click();
    void cmdSNVTBindinfo_Click();
    void cmdSNVTClass_Click();
    void VarGeneration();

    // --- Enums page ------------------------------------------------------------------
    void FillTreeEnum();
    void treeEnum_NodeClick(QTreeWidgetItem* node);
    void EnumSelected();
    void cmdAddEnum_Click();
    void cmdAddEntry_Click();
    void cmdDelEntry_Click();
    void cmdDelEnum_Click();
    UpdateEnd cmdUpdateEnum_Click();
    void EnumUpdate();
    void cmdCancelEnum_Click();

    // --- Schedulers page -------------------------------------------------------------
    void FillTreeTimer();
    void FillCboVariable();
    void treeTimer_NodeClick(QTreeWidgetItem* node);
    void SchedulerSelected();
    void cboVariable_Click(int Index);
    void cmdTimerNew_Click();
    void cmdTimerUpdate_Click();
    void SchedulerUpdate();
    void cmdTimerDiscard_Click();
    void cmdTimerDelete_Click();

    // --- Calculations page -----------------------------------------------------------
    void FillLogicTree();
    void FillOperationCombos(int kind);
    void cboOperation_Click();
    void NoLogicSelected();
    void LogicSelected(const std::string& name);
    void treeLogic_NodeClick(QTreeWidgetItem* node);
    void NewLogic(const std::string& name, const std::string& result);
    void cmdLogicNew_Click();
    UpdateEnd cmdLogicUpdate_Click();
    void LogicUpdate();
    void cmdLogicDelete_Click();
    void cmdLogicCancel_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The close box closes as a Close button does, and does nothing while the
    // page on show holds an edit that is not stored.
    void closeEvent(QCloseEvent* event) override;
    // Escape does not close the window (only its Close buttons and its close box do).
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The page on show holds an edit that is not stored (m_Changed), or its
    // Close is greyed.
    bool EditPending() const;
    void BuildSNVTPage(QWidget* page);
    void BuildEnumPage(QWidget* page);
    void BuildVariablesPage(QWidget* page);
    void BuildSchedulerPage(QWidget* page);
    void BuildCalculationsPage(QWidget* page);
    void ConnectHandlers();
    void PickOnly(QComboBox* list, bool deleteKeyPasses);
    QTreeWidgetItem* CurrentNode() const;
    void SetCurrentNode(KeyedTree* tree, QTreeWidgetItem* node);
    // A tree click whose Update was refused stops: the edited entry's node (none
    // for a record that has none yet) stays the tree's selected one.
    void KeepEditedNode(KeyedTree* tree, const std::string& key);
    // Runs work; a failure shows its description in a box with the given title
    // and the procedure goes on.
    void Guard(const char* title, const std::function<void()>& work);
    // An Update refused for one field: its "Input error" message, and the field
    // takes the focus.
    void RefuseField(const PageFieldProblem& problem);

    // m_IsNew serves two pages: the page whose New set it, so that the other page
    // never treats its stored record as new.
    bool IsNewOn(int page) const { return m_IsNew && newOnPage_ == page; }
    int newOnPage_ = -1;
    bool waitCursor_ = false;
    bool refocusing_ = false;   // a flagged box is taking the focus back
    std::map<const QLineEdit*, struct CheckedBox> checks_;
    int previousTab_ = 2;
    // The Variables page's name, source and destination as the variable was shown:
    // an Update stores the tables' own where the page still shows these.
    struct ShownTexts {
        std::string name, source, backup;
    } shownVariable_;
    bool loading_ = false;
    QWidget* pickOnlyDeletePasses_ = nullptr;
};
