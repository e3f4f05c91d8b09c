#include "store/ProjectHooks.h"

#include "editor/Repaint.h"
#include "editor/UndoRing.h"

namespace {

ProjectHooks Defaults() {
    ProjectHooks h;
    h.repaint = [] { Update_picTemp(); };
    h.saveUndo = [](int16_t flag) { SaveUndo(flag); };
    h.clearUndo = [] { ClearUndoRing(); };
    h.showPage = [] {   // a page shown: repainted and recorded
        Update_picTemp();
        int16_t flag = 0;
        SaveUndo(flag);
    };
    return h;
}

ProjectHooks gHooks = Defaults();

}  // namespace

ProjectHooks& TheProjectHooks() { return gHooks; }

void ResetProjectHooks() { gHooks = Defaults(); }
