#include "editor/Repaint.h"

#include "editor/EditorState.h"
#include "platform/Platform.h"

void Update_picTemp() {
    gClockCount = 0;
    gLinkTree.clear();
    gNextTextIndex = 0;
    picTemp.Clear(static_cast<uint32_t>(gPageColor));
    TheUi().DoEvents();
    picTemp.CopyScaledTo(picEdit, gZoom);
    if (EditorView* view = TheEditorView()) view->PageRepainted();
}
