#pragma once
// Helpers of the definition editor tests: type tables filled, an editor with
// pages, and SNVT rows written compactly.
#include <memory>
#include <string>
#include <vector>

#include "data/DisplaySettings.h"
#include "model/Document.h"
#include "model/cLine.h"
#include "model/cPages.h"
#include "data/Tables.h"
#include "store/TypeTables.h"
#include "support/ScriptedUi.h"
#include "support/TestEnvironment.h"

// Type tables in English, the large display, an editor with pages named as given
// (numbered from 1, the first current).
inline void StartDefinitions(const std::vector<std::string>& pages = {"noname"}, bool english = true) {
    gEnglish = english;
    FillTypeTables(!english);
    gVersion = 0;
    gMaxX = 239;
    gMaxY = 127;
    gCharW = 8;
    gAktObj = std::make_shared<cLine>();
    gPages = std::make_shared<cPages>();
    int16_t n = 0;
    for (const std::string& name : pages) gPages->Add(++n, name, 0, 0, gMaxX, gMaxY, 0);
    gPageCount = n;
    gPage = gPages->Item(1L);
    gPageNr = 1;
}

// One SNVT row.
struct SnvtRow {
    int16_t typeID;
    std::string name;
    std::string type;
    int16_t array = 1;
    int16_t scaleInc = 1;
    int16_t scaleFixed = 0;
    int16_t scaleOffset = 0;
    int32_t rangeMax = 0;
};

inline void SetSnvtRows(int first, const std::vector<SnvtRow>& rows) {
    int i = first;
    for (const SnvtRow& r : rows) {
        tSNVT& s = gSNVT[i++];
        s.TypeID = r.typeID;
        s.Name = r.name;
        s.Type = r.type;
        s.Array = r.array;
        s.ScaleInc = r.scaleInc;
        s.ScaleFixed = r.scaleFixed;
        s.ScaleOffset = r.scaleOffset;
        s.RangeMax = r.rangeMax;
    }
}

// Names of the used variable slots, in slot order.
inline std::vector<std::string> VariableNames() {
    std::vector<std::string> names;
    for (int i = 0; i < MaxVars; ++i)
        if (!gVar[i].Name.empty()) names.push_back(gVar[i].Name);
    return names;
}

inline std::vector<std::string> MessageTexts() { return TestUi().Texts(); }
