#include "editor/SimulationHighlight.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <vector>

#include "definitions/DefinitionUsers.h"
#include "editor/EditorState.h"
#include "model/PagePainter.h"
#include "model/cBitmap.h"
#include "model/cLines.h"
#include "model/cText.h"
#include "platform/Platform.h"
#include "store/ProjectState.h"

bool gSimuActive = false;
int16_t SimuIndex = 0;
std::string gSimuLink;
std::string gSimuID;

namespace {

// The page the highlight was last moved on and its highlighted fields. The
// fields are only compared by address, never reached through these pointers.
std::weak_ptr<cLines> gHighlightPage;
std::vector<const cPageObject*> gHighlighted;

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

// The library's report of a bitmap it lacks, with the line that says which
// bitmap is meant and where it is placed.
std::string MissingBitmapMessage(const std::string& report, const cPageObject& object) {
    const auto* bitmap = dynamic_cast<const cBitmap*>(&object);
    if (!bitmap) return report;
    std::string where = "The Bitmap " + bitmap->Name();
    if (gPage) where += " on " + PageUserName(gPage->Name(), gPage->PageNum());
    if (!gProjectFile.empty()) where += " of " + gProjectFile;
    return report + "\r\n" + where + " is not in the bitmap library.";
}

}  // namespace

void ClearSimuHighlight() {
    gHighlightPage.reset();
    gHighlighted.clear();
}

bool HighlightSimuIndex(int16_t index) {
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

void UnhighlightSimuField(const std::string& id) {
    if (!gPage || gHighlightPage.lock() != gPage) return;
    for (const PageObjectPtr& o : *gPage)
        if (o->Tag() == ObjectKind::Text && o->ID() == id)
            gHighlighted.erase(std::remove(gHighlighted.begin(), gHighlighted.end(), o.get()), gHighlighted.end());
}

bool IsSimuHighlighted(const cPageObject* object) {
    return gSimuActive && gPage && gHighlightPage.lock() == gPage &&
           std::find(gHighlighted.begin(), gHighlighted.end(), object) != gHighlighted.end();
}

void PaintPageObject(const PageObjectPtr& object) {
    auto paint = [&] {
        const std::string message = PaintObject(*object, picTemp);
        if (!message.empty())
            MsgBox(MissingBitmapMessage(message, *object), MsgButtons::OK, MsgIcon::None, BitmapErrorTitle);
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
