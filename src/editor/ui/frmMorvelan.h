#pragma once
// The editor's main window: menus, the button bar and the tool bar, the canvas
// with the page name and the page spinner, the link tree, the status bar and the
// two timers. The program-wide editor state lives in the core (EditorState.h);
// this window shows it and turns user input into the editor's commands.
#include <QMainWindow>
#include <array>
#include <functional>

#include "editor/EditorState.h"
#include "editor/UndoRing.h"

enum class DownloadKind : int16_t;

class CanvasWidget;
class QAction;
class QActionGroup;
class QFrame;
class QLabel;
class QMenu;
class QPushButton;
class QTimer;
class QToolBar;
class QTreeWidget;
class PageSpinner;
class StatusPanels;

class frmMorvelan : public QMainWindow, public EditorView {
    Q_OBJECT
public:
    explicit frmMorvelan(QWidget* parent = nullptr);
    ~frmMorvelan() override;

    // --- Menus -------------------------------------------------------------
    QMenu* mnuDatei = nullptr;
    QMenu* mnuProject = nullptr;
    QAction* mnuProjectNew = nullptr;
    QAction* mnuProjectOpen = nullptr;
    QAction* mnuProjectSave = nullptr;
    QAction* mnuProjectSaveas = nullptr;
    QMenu* mnuImport = nullptr;
    QAction* mnuImportProject = nullptr;
    QAction* mnuImportSNVTList = nullptr;
    QAction* mnuImportVarList = nullptr;
    QAction* mnuImportBitmap = nullptr;
    QAction* mnuImportMorvelan = nullptr;
    QMenu* mnuDateiExport = nullptr;
    QAction* mnuExportSNVTList = nullptr;
    QAction* mnuExportVarList = nullptr;
    QAction* mnuExportBitmap = nullptr;
    QAction* mnuExportMorvelan = nullptr;
    QAction* mnuExportFileTrans = nullptr;
    QAction* mnuExportNeuronC = nullptr;
    QAction* mnuExportIVars = nullptr;
    QMenu* mnuSend = nullptr;
    QAction* mnuSendAll = nullptr;
    QAction* mnuSendPage = nullptr;
    QAction* mnuSendInit = nullptr;
    QAction* mnuSendBitmap = nullptr;
    QAction* mnuSendLast = nullptr;
    std::array<QAction*, 6> mnuFileList{};   // objectName "mnuFileList(0)" .. "mnuFileList(5)"
    QAction* mnuDateiEnde = nullptr;

    QMenu* mnuBearbeiten = nullptr;
    QAction* mnuUndo = nullptr;
    QAction* mnuRedo = nullptr;
    QAction* mnuEditCut = nullptr;
    QAction* mnuEditCopy = nullptr;
    QAction* mnuEditPaste = nullptr;
    QAction* mnuEditDelete = nullptr;
    QAction* mnuEditVarDef = nullptr;
    QAction* mnuEditBitmap = nullptr;
    QAction* mnuEditProperties = nullptr;
    QAction* mnuProjectSetting = nullptr;

    QMenu* mnuBitmap = nullptr;   // hidden
    QAction* mnuBitmapNeu = nullptr;
    QAction* mnuBitmapEinfuegen = nullptr;   // objectName "mnuBitmapEinfügen"
    QAction* mnuBitmapBearbeiten = nullptr;
    QMenu* mnuBitmapImportieren = nullptr;
    QAction* mnuBitmapImportierenClipboard = nullptr;
    QAction* mnuBitmapImportierenDatei = nullptr;

    QMenu* mnuPage = nullptr;
    QAction* mnuPageNew = nullptr;
    QAction* mnuPageCopy = nullptr;
    QAction* mnuPageDelete = nullptr;
    QAction* mnuPageProperties = nullptr;
    QAction* mnuGotoPage = nullptr;

    QMenu* mnuSimu = nullptr;
    QAction* mnuSimuAktiv = nullptr;

    QMenu* mnuExtras = nullptr;
    QMenu* mnuFileOptions = nullptr;
    QAction* mnuAutosave = nullptr;
    QAction* mnuPageBackground = nullptr;
    QAction* mnuCommPort = nullptr;
    QMenu* mnuOptionsLang = nullptr;
    QAction* mnuOptionsEnglish = nullptr;
    QAction* mnuOptionsGerman = nullptr;
    QAction* mnuJump2Page0 = nullptr;   // hidden
    QAction* mnuRow0 = nullptr;         // hidden
    QAction* mnuEditCopyBM = nullptr;
    QAction* mnuInfoVersion = nullptr;
    QAction* mnuBootloader = nullptr;
    QMenu* mnuVersion = nullptr;
    QAction* mnuVersionSmall = nullptr;
    QAction* mnuVersionLarge = nullptr;

    QMenu* mnuInfo = nullptr;
    QAction* mnuInfoSNVT = nullptr;
    QAction* mnuInfoAbout = nullptr;

    // --- Bars --------------------------------------------------------------
    QToolBar* tlbButtons = nullptr;   // buttons told apart by their key (objectName)
    QToolBar* Toolbar1 = nullptr;     // the drawing tools
    // The button of a bar with the given key, or nullptr.
    QAction* Button(QToolBar* bar, const QString& key) const;

    // --- Controls ----------------------------------------------------------
    CanvasWidget* picEdit = nullptr;
    QLabel* lblPageName = nullptr;
    PageSpinner* spnPages = nullptr;
    QLabel* Label4 = nullptr;          // "Links and variables in page:"
    QTreeWidget* TreeView1 = nullptr;
    // The transfer panel of the download, hidden until a download runs.
    QFrame* fraTransfer = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label5 = nullptr;
    QPushButton* cmdCancelSend = nullptr;
    // The simulation's controls, hidden outside a simulation.
    QPushButton* cmdSimu = nullptr;
    PageSpinner* UpDownSimu = nullptr;
    StatusPanels* StatusBar1 = nullptr;
    QTimer* Timer1 = nullptr;          // one second
    QTimer* TimerAutosave = nullptr;   // ten seconds

    // --- Procedures and handlers --------------------------------------------
    void Form_Load();
    void Form_Unload();
    void SetDisplayVersion();
    void Update_picTemp();
    void SaveUndo(UndoKind kind);
    void ShowPageStatus();

    void mnuVersionLarge_Click();
    void mnuVersionSmall_Click();
    void mnuAutosave_Click();
    void mnuOptionsEnglish_Click();
    void mnuOptionsGerman_Click();
    void mnuInfoAbout_Click();
    void cmdCancelSend_Click();
    void mnuDateiEnde_Click();
    void tlbButtons_ButtonClick(QAction* button);
    void Toolbar1_ButtonClick(QAction* button);
    void Timer1_Timer();
    void TimerAutosave_Timer();

    // Shows the recent-file entries from gRecentFiles.
    void ShowRecentFiles();

    // EditorView
    void DisplayVersionChanged() override;
    void PageRepainted() override;
    void UndoStateChanged() override;

    // True when the entry runs a command (entries of commands not built yet are
    // present but disabled).
    static bool IsConnected(const QAction* action);

    // Canvas commands
    void picEdit_MouseDown(int Button, int Shift, float X, float Y);
    void picEdit_MouseMove(int Button, int Shift, float X, float Y);
    void picEdit_MouseUp(int Button, int Shift, float X, float Y);
    void picEdit_DblClick();
    void mnuEditCut_Click();
    void mnuEditCopy_Click();
    void mnuEditPaste_Click();
    void mnuEditDelete_Click();
    void mnuEditCopyBM_Click();
    void mnuEditProperties_Click();
    void Form_KeyDown(int KeyCode, int Shift);
    void PasteObjects(std::string& text);
    void keyPressEvent(QKeyEvent* event) override;
    void ConnectCanvasCommands();
    std::shared_ptr<class CanvasView> canvasView_;   // what the canvas shows through this window
    // Pages commands
    void ConnectPagesCommands();
    void mnuPageNew_Click();
    void mnuPageCopy_Click();
    void mnuPageDelete_Click();
    void mnuPageProperties_Click();
    void mnuGotoPage_Click();
    void mnuPageBackground_Click();
    void spnPages_DownClick();
    void spnPages_UpClick();
    void lblPageName_DblClick();
    void TreeView1_NodeClick(class QTreeWidgetItem* node);
    void mnuUndo_Click();
    void mnuRedo_Click();
    void mnuSimuAktiv_Click();
    void UpDownSimu_UpClick();
    void UpDownSimu_DownClick();
    void cmdSimu_Click();
    // The button bar's "new", "clear", "left", "right" and "Simulation".
    void tlbPageButton_Click(const QString& key);
    void PageStatusChanged() override;   // EditorView
    // Device commands
    void ConnectDeviceCommands();
    void mnuSendAll_Click();
    void mnuSendPage_Click();
    void mnuSendInit_Click();
    void mnuSendBitmap_Click();
    void mnuSendLast_Click();
    void SendProject(DownloadKind kind);
    std::shared_ptr<class DeviceView> deviceView_;   // what the device link shows through this window
    // DeviceWindows commands
    void ConnectDeviceWindowsCommands();
    void mnuCommPort_Click();
    void mnuInfoVersion_Click();
    void mnuBootloader_Click();

    // Project commands
    void ConnectProjectCommands();
    // The window's part of the load step: what the state now holds, shown.
    void ShowLoadedState();
    // The command-line branch once the load step is done.
    void StartFromCommandLine();
    // The closing question; true when the window may close.
    bool Form_QueryUnload();
    void mnuProjectSetting_Click();
    // Panels 5 to 7 from the project settings.
    void ShowProjectPanels();
    // The temporary save of the autosave, as a long operation.
    void RunTempSave();
    // While a long operation runs, the commands that could interleave with it are off.
    void LongOperationChanged(bool running);
    void mnuProjectNew_Click();
    void mnuProjectOpen_Click();
    void mnuProjectSave_Click();
    void mnuProjectSaveas_Click();
    void mnuImportProject_Click();
    void mnuImportSNVTList_Click();
    void mnuImportVarList_Click();
    void mnuImportBitmap_Click();
    void mnuImportMorvelan_Click();
    void mnuExportVarList_Click();
    void mnuExportBitmap_Click();
    void mnuExportMorvelan_Click();
    // A recent entry, by its index 0 to 5.
    void mnuFileList_Click(int index);
    void AddFileName(const std::string& path);
    // Export commands
    void ConnectExportCommands();
    void mnuExportIVars_Click();
    void mnuExportNeuronC_Click();
    void mnuExportFileTrans_Click();

    // Bitmap commands
    void ConnectBitmapCommands();
    void mnuBitmapNeu_Click();
    void mnuBitmapEinfuegen_Click();
    void mnuBitmapImportierenClipboard_Click();
    void mnuEditBitmap_Click();
    // Definitions commands
    void ConnectDefinitionsCommands();
    void mnuEditVarDef_Click();
    void mnuInfoSNVT_Click();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void FitCanvas();
    QAction* Entry(QMenu* menu, QAction*& member, const char* name, const QString& caption,
                   const QKeySequence& shortcut = {});
    QMenu* SubMenu(QMenuBar* bar, QMenu*& member, const char* name, const QString& caption);
    QMenu* SubMenu(QMenu* parent, QMenu*& member, const char* name, const QString& caption);
    void Connect(QAction* action, void (frmMorvelan::*handler)());
    void BuildMenus();
    void BuildButtonBar();
    void BuildToolBar();
    void BuildCentral();
    void Guarded(const std::function<void()>& work);

    QActionGroup* toolGroup_ = nullptr;
    QWidget* pageColumn_ = nullptr;   // page name, spinner and canvas
    QFrame* fraCanvas_ = nullptr;
    bool unloaded_ = false;
};
