#pragma once
// Helpers of the page, undo and simulation tests: an editor started without its
// window, pages with text fields and lines, a Ui whose modal windows are played
// by a function, and the pages as a table of numbers and names.
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editor/EditorState.h"
#include "editor/Pages.h"
#include "editor/UndoRing.h"
#include "model/cLine.h"
#include "model/cPages.h"
#include "model/cText.h"
#include "platform/Platform.h"
#include "support/ScriptedUi.h"
#include "store/ProjectState.h"

// A scripted Ui whose modal windows run onModal in place of the dialog; its
// result is the dialog's (0 cancelled).
class DialogUi : public ScriptedUi {
public:
    std::function<int(const std::string&)> onModal;
    int RunModal(const std::string& window) override {
        modalWindows.push_back(window);
        return onModal ? onModal(window) : 0;
    }
};

inline DialogUi& InstallDialogUi() {
    auto ui = std::make_shared<DialogUi>();
    ThePlatform().ui = ui;
    return *ui;
}

// The page dialog answered with OK and these values (as the dialog would hand them).
inline std::function<int(const std::string&)> PageDialogAnswer(const std::string& name, int16_t x1 = 0,
                                                               int16_t y1 = 0, int16_t x2 = 239,
                                                               int16_t y2 = 127, int16_t aktZeit = 0) {
    return [=](const std::string& window) {
        if (window != "frmPageName") return 0;
        return PageDialogOK({name, x1, y1, x2, y2, aktZeit}, gPageDlgNew ? "" : gPage->Name()) ? 1 : 0;
    };
}

// The editor's start-up state: one page "noname", an empty ring, saved.
inline void StartEditor() {
    gAktObj = std::make_shared<cLine>();
    gPages = std::make_shared<cPages>();
    gPage = gPages->Add(1, "noname", 0, 0, 239, 127, 0);
    gPageNr = 1;
    gPageCount = 1;
    ClearUndoRing();
    gSaved = true;
}

// Pages named in the order of their numbers, the first one current.
inline void StartWithPages(const std::vector<std::string>& names) {
    StartEditor();
    gPages = std::make_shared<cPages>();
    int16_t n = 0;
    for (const std::string& name : names) gPages->Add(++n, name, 0, 0, 239, 127, 0);
    gPageCount = n;
    gPage = gPages->Item(1L);
    gPageNr = 1;
}

inline std::shared_ptr<cText> AddField(const PagePtr& page, int16_t x, int16_t y, const std::string& text,
                                       int16_t index, const std::string& adresse) {
    auto t = std::make_shared<cText>();
    t->Tag(ObjectKind::Text);
    t->X1(x);
    t->Y1(y);
    t->Text(text);
    t->Index(index);
    t->Adresse(adresse);
    page->Add(t);
    return t;
}

inline std::shared_ptr<cLine> AddLine(const PagePtr& page, int16_t tag, int16_t x1, int16_t y1, int16_t x2,
                                      int16_t y2) {
    auto l = std::make_shared<cLine>();
    l->Tag(tag);
    l->X1(x1);
    l->Y1(y1);
    l->X2(x2);
    l->Y2(y2);
    page->Add(l);
    return l;
}

// "number name" per page, in the order of the numbers.
inline std::vector<std::string> PageTable() {
    std::vector<PagePtr> pages(gPages->begin(), gPages->end());
    std::stable_sort(pages.begin(), pages.end(), [](const PagePtr& a, const PagePtr& b) {
        return a->PageNum() < b->PageNum();
    });
    std::vector<std::string> rows;
    for (const PagePtr& p : pages) rows.push_back(std::to_string(p->PageNum()) + " " + p->Name());
    return rows;
}

inline PagePtr PageNamed(const std::string& name) { return FindPageByName(name); }

// The page's objects as clipboard records without the paste offset (what a
// snapshot holds of them).
inline std::string ObjectRecords(const PagePtr& page) {
    std::string text;
    for (const PageObjectPtr& o : *page) text += o->Copy(true);
    return text;
}

// Every page with its area, refresh time and objects, in the order of the
// numbers. With anyOrder a page's records are sorted: the project file keeps a
// page's objects grouped by kind, not in the page's order.
inline std::string PagesText(bool anyOrder = false) {
    std::vector<PagePtr> pages(gPages->begin(), gPages->end());
    std::stable_sort(pages.begin(), pages.end(), [](const PagePtr& a, const PagePtr& b) {
        return a->PageNum() < b->PageNum();
    });
    std::string text;
    for (const PagePtr& p : pages) {
        std::string records = ObjectRecords(p);
        if (anyOrder) {
            std::vector<std::string> lines;
            for (size_t start = 0, end; start < records.size(); start = end + 1) {
                end = records.find('\n', start);
                if (end == std::string::npos) end = records.size();
                lines.push_back(records.substr(start, end - start));
            }
            std::sort(lines.begin(), lines.end());
            records.clear();
            for (const std::string& l : lines) records += l + "\n";
        }
        text += std::to_string(p->PageNum()) + " " + p->Name() + " " + std::to_string(p->X1()) + "," +
                std::to_string(p->Y1()) + "," + std::to_string(p->X2()) + "," + std::to_string(p->Y2()) + " " +
                std::to_string(p->AktZeit()) + ":\n" + records;
    }
    return text;
}
