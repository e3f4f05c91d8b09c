/*
 * Connects the layers below the editor with the editor's repaint, undo, selection and page status
 * functions. Calls come in by two ways, a DocumentView object and the function table of
 * TheProjectHooks(), and both end in the same repaint and snapshot functions. InstallEditorHooks
 * has to run before either way reaches the editor.
 */
#include "editor/EditorHooks.h"

#include "editor/EditorState.h"
#include "editor/Pages.h"
#include "editor/ProjectCommands.h"
#include "editor/Repaint.h"
#include "editor/Simulation.h"
#include "editor/UndoRedo.h"
#include "editor/UndoRing.h"
#include "model/cPageObject.h"
#include "store/ProjectHooks.h"

namespace {

// The editor's side of the document view: a page added below the editor gets what
// the page dialog's OK gives a new page.
class EditorDocumentView : public DocumentView {
public:
    void PageAdded(const std::string& name, int16_t x1, int16_t y1, int16_t x2, int16_t y2,
                   int16_t refreshTime) override {
        // Only the page dialog's exchange values are filled here; InsertPage later reads the area
        // and refresh time from them.
        gPageDlgName = name;
        gNewX1 = x1;
        gNewY1 = y1;
        gNewX2 = x2;
        gNewY2 = y2;
        gNewAktZeit = refreshTime;
    }
    void DropSelection() override {
        // Mark's result becomes the new selection flag; without a current object the flag stays as
        // it is.
        if (gMarked && gAktObj) gMarked = gAktObj->Mark(false, picTemp);
    }
    // The leading :: is needed, since this member hides the free function of the same name.
    void ShowPageStatus() override { ::ShowPageStatus(gPageNr, gPage); }
    void Repaint() override { Update_picTemp(); }
    void RecordUndo() override {
        SaveUndo(UndoKind::ObjectsChanged);
    }
    void VariableRenamedInPages(const std::string& oldName, const std::string& newName) override {
        RenameVarInUndoRing(oldName, newName);
    }
};

// Lives as long as the program, so the address registered below stays valid.
EditorDocumentView gDocumentView;

}  // namespace

void InstallEditorHooks() {
    SetDocumentView(&gDocumentView);
    ProjectHooks& h = TheProjectHooks();
    h.repaint = [] { Update_picTemp(); };
    h.saveUndo = [] { SaveUndo(UndoKind::ObjectsChanged); };
    h.clearUndo = [] { ClearUndoRing(); };
    h.showPage = [] {   // a page shown: repainted and recorded
        Update_picTemp();
        SaveUndo(UndoKind::ObjectsChanged);
    };
    // Resets just the flag and the count, without calling Mark on an object or drawing into
    // picTemp, unlike DropSelection above.
    h.dropSelection = [] {
        gMarked = false;
        gMarkCount = 0;
    };
    h.saveAs = [] { return ProjectSaveAs(); };
    SetSimuPageShown([](int16_t pageNr, const PagePtr& page) { ShowPageStatus(pageNr, page); });
}
