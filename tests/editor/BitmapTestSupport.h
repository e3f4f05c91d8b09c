#pragma once
// What the bitmap window tests share: a Ui whose modal windows run a
// script, library entries and a page to insert into.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/BitmapEditor.h"
#include "editor/EditorState.h"
#include "model/cBitmaps.h"
#include "model/cPages.h"
#include "platform/Platform.h"
#include "support/ScriptedUi.h"
#include "support/TestEnvironment.h"

// The scripted Ui, with modal windows answered by a function of the test.
class BitmapTestUi : public ScriptedUi {
public:
    std::function<int(const std::string&)> onModal;
    int RunModal(const std::string& window) override {
        modalWindows.push_back(window);
        return onModal ? onModal(window) : 0;
    }
};

inline std::shared_ptr<BitmapTestUi> InstallBitmapTestUi() {
    auto ui = std::make_shared<BitmapTestUi>();
    ThePlatform().ui = ui;
    return ui;
}

// A library entry with the given black pixels (column, row).
inline BitmapPtr LibraryEntry(const std::string& name, int size, std::vector<std::pair<int, int>> black = {}) {
    if (!gBitmaps) gBitmaps = std::make_shared<cBitmaps>();
    auto b = std::make_shared<cBitmap>();
    b->Name(name);
    b->XDim(static_cast<int16_t>(size));
    b->YDim(static_cast<int16_t>(size));
    b->Initialize();
    for (auto [c, r] : black) b->SetPixel(c, r, 1);
    return gBitmaps->Add(b);
}

// The entry's black pixels as "c,r" texts, row by row.
inline std::vector<std::string> BlackPixels(const cBitmap& b) {
    std::vector<std::string> out;
    for (int r = 0; r < b.YDim(); ++r)
        for (int c = 0; c < b.XDim(); ++c)
            if (b.Pixel(c, r) == 1) out.push_back(std::to_string(c) + "," + std::to_string(r));
    return out;
}

inline void StartWithOnePage() {
    gPages = std::make_shared<cPages>();
    gPages->Add(1, "Main", 0, 0, 239, 127, 0);
    gPageCount = 1;
    gPage = gPages->Item(1L);
    gPageNr = 1;
}

inline std::vector<std::string> ListTexts(const BitmapEditor& e) {
    std::vector<std::string> out;
    for (const auto& item : e.cboName) out.push_back(item.text);
    return out;
}

inline std::string SelectedName(const BitmapEditor& e) {
    return e.cboNameIndex < 0 ? std::string() : e.cboName[static_cast<size_t>(e.cboNameIndex)].text;
}

inline int ListIndexOf(const BitmapEditor& e, const std::string& name) {
    for (size_t i = 0; i < e.cboName.size(); ++i)
        if (e.cboName[i].text == name) return static_cast<int>(i);
    return -1;
}
