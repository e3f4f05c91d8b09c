/*
 * Redraws the current page into picTemp and, in the same pass over its objects, rebuilds the link
 * tree and the next text index. The finished picture is scaled onto picEdit when the canvas is
 * shown, then the editor view is told.
 */
#include "editor/Repaint.h"

#include "editor/EditorState.h"
#include "editor/PointerState.h"
#include "editor/SimulationHighlight.h"
#include "editor/StartMode.h"
#include "model/cLines.h"
#include "model/cText.h"
#include "platform/Platform.h"

void Update_picTemp() {
    gClockCount = 0;
    gLinkTree.clear();
    gNextTextIndex = 0;
    picTemp.Clear(static_cast<uint32_t>(gPageColor));
    if (gPage) {
        int n = 0;
        for (const PageObjectPtr& object : *gPage) {
            PaintPageObject(object);
            if (object->Tag() != ObjectKind::Text) continue;
            auto field = std::dynamic_pointer_cast<cText>(object);
            if (!field) continue;
            const int16_t index = field->Index();
            // One past the highest index in use: texts 0, 3 and 1 leave 4.
            if (index >= gNextTextIndex) gNextTextIndex = static_cast<int16_t>(index + 1);
            AddLinkTreeEntries(gLinkTree, n, index, field->Text(), field->Variable(), field->Adresse());
        }
    }
    TheUi().DoEvents();
    if (CanvasShown()) picTemp.CopyScaledTo(picEdit, gZoom);
    CanvasRepainted();
    if (EditorView* view = TheEditorView()) view->PageRepainted();
}

// Numbers go in pairs, the second for the address entry: with n = 2, "#2" is the parent of "+#3"
// and n becomes 4. A text with only a variable still uses up both; one with neither adds nothing.
void AddLinkTreeEntries(std::vector<LinkTreeEntry>& tree, int& n, int16_t index, const std::string& text,
                        const std::string& variable, const std::string& adresse) {
    std::string caption = std::to_string(index) + "-" + text;
    if (!variable.empty()) caption += "(" + variable + ")";
    if (!adresse.empty()) {
        const std::string key = "#" + std::to_string(n);
        tree.push_back({key, "", caption});
        tree.push_back({"+#" + std::to_string(n + 1), key, adresse});
        n += 2;
    } else if (!variable.empty()) {
        tree.push_back({"#" + std::to_string(n), "", caption});
        n += 2;
    }
}
