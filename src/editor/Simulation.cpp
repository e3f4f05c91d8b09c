#include "editor/Simulation.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <vector>

#include "editor/EditorState.h"
#include "editor/Pages.h"
#include "editor/Repaint.h"
#include "editor/UndoRing.h"
#include "model/PagePainter.h"
#include "model/cLines.h"
#include "model/cPages.h"
#include "model/cText.h"
#include "platform/Platform.h"

bool gSimuActive = false;
int16_t SimuIndex = 0;
std::string gSimuLink;
std::string gSimuID;

namespace {

// The page the highlight was last moved on and its highlighted fields. The
// fields are only compared by address, never reached through these pointers.
std::weak_ptr<cLines> gHighlightPage;
std::vector<const cPageObject*> gHighlighted;

void ClearHighlight() {
    gHighlightPage.reset();
    gHighlighted.clear();
}

// Highlights the text fields of the current page with the index; false when none
// carries it (then no field of the page is highlighted).
bool Highlight(int16_t index) {
    gHighlighted.clear();
    gHighlightPage = gPage;
    if (!gPage) return false;
    bool found = false;
    for (const PageObjectPtr& o : *gPage) {
        if (o->Tag() != ObjectKind::Text) continue;
        auto field = std::dynamic_pointer_cast<cText>(o);
        if (!field) continue;
        try {
            if (field->Index() != index) continue;
            gHighlighted.push_back(o.get());
            gSimuLink = field->Adresse();
            gSimuID = field->ID();
            found = true;
        } catch (const std::exception&) {
            // A field that cannot be read is passed over.
        }
    }
    return found;
}

// One step of the highlight: step is +1 (up) or -1 (down).
void Step(int step) {
    if (step > 0) SimuIndex = static_cast<int16_t>(SimuIndex >= 32 ? 1 : SimuIndex + 1);
    else SimuIndex = static_cast<int16_t>(SimuIndex < 2 ? 32 : SimuIndex - 1);
    int wraps = 0;
    while (!Highlight(SimuIndex)) {
        SimuIndex = static_cast<int16_t>(SimuIndex + step);
        if (SimuIndex > 32 || SimuIndex < 1) {
            SimuIndex = static_cast<int16_t>(step > 0 ? 1 : 32);
            if (++wraps == 2) break;
        }
    }
    Update_picTemp();
}

// Restores a text field's own inverse attribute when the paint is over.
class InverseOverride {
public:
    InverseOverride(cText& field, bool shown) : field_(field), own_(field.IsInverse()) { field_.IsInverse(shown); }
    ~InverseOverride() { field_.IsInverse(own_); }
    InverseOverride(const InverseOverride&) = delete;
    InverseOverride& operator=(const InverseOverride&) = delete;

private:
    cText& field_;
    bool own_;
};

}  // namespace

void SimulationStart() {
    gSimuActive = true;
    SimuIndex = 0;
    ClearHighlight();
}

void SimulationEnd() {
    gSimuActive = false;
    ClearHighlight();
    if (gPage) gPageNr = gPage->PageNum();
    int16_t flag = 0;
    SaveUndo(flag);
    Update_picTemp();
}

void SimuUpClick() { Step(+1); }
void SimuDownClick() { Step(-1); }

void SimuOkClick() {
    if (gPage && gHighlightPage.lock() == gPage) {
        for (const PageObjectPtr& o : *gPage)
            if (o->Tag() == ObjectKind::Text && o->ID() == gSimuID)
                gHighlighted.erase(std::remove(gHighlighted.begin(), gHighlighted.end(), o.get()), gHighlighted.end());
    }
    if (PagePtr target = FindPageByName(gSimuLink)) {
        gPage = target;
        if (gMarked && gAktObj) gMarked = gAktObj->Mark(false, picTemp);
    }
    if (gPage) ShowPageStatus(gPage->PageNum(), gPage);
    Update_picTemp();
    SimuIndex = 0;
    SimuUpClick();
}

bool IsSimuHighlighted(const cPageObject* object) {
    return gSimuActive && gPage && gHighlightPage.lock() == gPage &&
           std::find(gHighlighted.begin(), gHighlighted.end(), object) != gHighlighted.end();
}

void PaintPageObject(const PageObjectPtr& object) {
    auto paint = [&] {
        const std::string message = PaintObject(*object, picTemp);
        if (!message.empty()) MsgBox(message, MsgButtons::OK, MsgIcon::None, BitmapErrorTitle);
    };
    if (gSimuActive && gPage && object->Tag() == ObjectKind::Text && gHighlightPage.lock() == gPage) {
        if (auto field = std::dynamic_pointer_cast<cText>(object)) {
            InverseOverride shown(*field, IsSimuHighlighted(object.get()));
            paint();
            return;
        }
    }
    paint();
}

void ResetSimulationState() {
    gSimuActive = false;
    SimuIndex = 0;
    gSimuLink.clear();
    gSimuID.clear();
    ClearHighlight();
}
