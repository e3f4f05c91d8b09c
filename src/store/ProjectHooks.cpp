#include "store/ProjectHooks.h"

#include "editor/Repaint.h"
#include "editor/UndoRing.h"

namespace {

ProjectHooks Defaults() {
    ProjectHooks h;
    h.repaint = [] { Update_picTemp(); };
    h.saveUndo = [](int16_t flag) { SaveUndo(flag); };
    h.clearUndo = [] { ClearUndoRing(); };
    return h;
}

ProjectHooks gHooks = Defaults();

}  // namespace

ProjectHooks& TheProjectHooks() { return gHooks; }

void ResetProjectHooks() { gHooks = Defaults(); }
