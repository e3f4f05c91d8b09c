#include "editor/ClipboardCommands.h"

#include <exception>
#include <vector>

#include "editor/EditorState.h"
#include "editor/PlacedNames.h"
#include "editor/Repaint.h"
#include "editor/SelectionState.h"
#include "editor/UndoRing.h"
#include "model/ObjectContext.h"
#include "model/ObjectSupport.h"
#include "model/PageObjectFactory.h"
#include "model/cBitmap.h"
#include "model/cLines.h"
#include "platform/Platform.h"
#include "platform/ProgramError.h"
#include "store/IdInUse.h"
#include "store/ProjectState.h"

namespace {

void RepaintAndSnapshot() {
    Update_picTemp();
    SaveUndo(UndoKind::ObjectsChanged);
}

// Removes the marked objects from the page, returning their records in the
// page's order.
std::string RemoveMarkedObjects() {
    std::string text;
    for (const PageObjectPtr& object : MarkedObjects()) {
        text += object->Copy(false);
        gPage->Delete(object->ID());
    }
    return text;
}

// The end of the record that begins at start: the position of the LF of the
// first TAB CR LF (or TAB LF, as the desktop clipboard may leave it) from start
// on, or npos when there is none.
size_t RecordEnd(const std::string& text, size_t start) {
    for (size_t tab = text.find('\t', start); tab != std::string::npos; tab = text.find('\t', tab + 1)) {
        if (tab + 1 < text.size() && text[tab + 1] == '\n') return tab + 1;
        if (tab + 2 < text.size() && text[tab + 1] == '\r' && text[tab + 2] == '\n') return tab + 2;
    }
    return std::string::npos;
}

}  // namespace

void PasteRecords(const std::string& text, int& added) {
    if (text.empty() || !gPage) return;
    size_t start = 0;
    size_t end = RecordEnd(text, start);
    // A text without any record end is no text of records.
    if (end == std::string::npos) RaiseError(err::InvalidProcedureCall);
    while (end != std::string::npos) {
        // The record with its closing TAB (and CR), without the LF.
        const std::string record = text.substr(start, end - start);
        const int16_t code = RecordReader(record).Integer();
        PageObjectPtr object = NewPageObject(code);
        if (object) {
            object->Paste(record, ShownCanvasFrame());
            AddShowingIdInUse(*gPage, object);
            ++added;
        } else {
            MsgBox(InvalidClipboardMessage);
        }
        start = end + 1;
        end = RecordEnd(text, start);
    }
}

std::vector<PageObjectPtr> BuildObjects(const std::string& text) {
    std::vector<PageObjectPtr> objects;
    if (text.empty()) return objects;
    size_t start = 0;
    size_t end = RecordEnd(text, start);
    if (end == std::string::npos) RaiseError(err::InvalidProcedureCall);
    while (end != std::string::npos) {
        const std::string record = text.substr(start, end - start);
        PageObjectPtr object = NewPageObject(RecordReader(record).Integer());
        if (!object) RaiseError(err::TypeMismatch);
        object->Paste(record, ShownCanvasFrame());
        objects.push_back(object);
        start = end + 1;
        end = RecordEnd(text, start);
    }
    // Anything behind the last record end is a record cut short.
    if (text.find_first_not_of("\r\n", start) != std::string::npos) RaiseError(err::InvalidProcedureCall);
    return objects;
}

void PasteObjects(std::string& text) {
    int added = 0;
    PasteRecords(text, added);
}

void mnuEditCopy_Click() {
    TheClipboard().Clear();
    if (!gMarked) return;
    std::string text;
    for (const PageObjectPtr& object : MarkedObjects()) text += object->Copy(false);
    TheClipboard().SetText(text);
}

void mnuEditCut_Click() {
    TheClipboard().Clear();
    if (!gMarked || !gPage) return;
    const std::string text = RemoveMarkedObjects();
    TheClipboard().SetText(text);
    gMarked = false;
    gSaved = false;
    RepaintAndSnapshot();
}

void mnuEditDelete_Click() {
    if (!gMarked || !gPage) return;
    RemoveMarkedObjects();
    gMarked = false;
    gSaved = false;
    RepaintAndSnapshot();
}

void mnuEditPaste_Click() {
    const PlacedObjects placed;
    int added = 0;
    try {
        const std::string text = TheClipboard().GetText();
        if (text.empty()) RaiseError(err::InvalidProcedureCall);
        PasteRecords(text, added);
    } catch (const std::exception&) {
        MsgBox(InvalidClipboardMessage);
        // The objects added before the failure stay, and the page shows them.
        if (added == 0) return;
    }
    if (added > 0) gSaved = false;
    RepaintAndSnapshot();
    placed.TellNamesNotHeld("Paste", "The pasted objects");
}

void mnuEditCopyBM_Click() {
    TheClipboard().Clear();
    TheClipboard().SetPicture(picTemp);
}

void mnuEditProperties_Click() {
    if (!SelectionOnPage()) return;
    const auto bitmap = std::dynamic_pointer_cast<cBitmap>(gAktObj);
    const std::string variableBefore = bitmap ? bitmap->Variable() : std::string();
    if (bitmap) {
        gBitmapMode = 0;
        TheUi().RunModal("frmBitmap");
    } else {
        TheUi().RunModal("frmPaintObject");
    }
    // The dialogs write into the object without telling whether they did.
    gSaved = false;
    RepaintAndSnapshot();
    // An Ok that gave the bitmap another variable names one the project does not hold.
    if (bitmap && bitmap->Variable() != variableBefore) TellBitmapVariableNotHeld(bitmap, "Bitmap");
}

void Form_KeyDown(int16_t KeyCode, int16_t) {
    if (KeyCode == KeyDelete && gMarked) mnuEditDelete_Click();
}
