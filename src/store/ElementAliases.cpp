#include "store/ElementAliases.h"

#include <algorithm>

#include "data/Tables.h"
#include "store/DeclaredNames.h"

namespace {

const char* const kMending =
    "Rename or delete each of them on the Variables page: an element alias is named as its array, \"<\", the "
    "index of one of the array's elements and \">\".";

std::string Lines(const std::string& head) {
    const std::vector<std::string> lines = UnfitElementAliasLines();
    if (lines.empty()) return "";
    std::string text = head;
    for (const std::string& line : lines) text += "\r\n" + line;
    return text + "\r\n\r\n" + kMending;
}

}  // namespace

AliasJudgement JudgeElementAlias(int16_t slot, const std::string& name, int32_t elements) {
    AliasJudgement judged;
    judged.form = ReadElementAlias(name);
    if (!judged.form.alias) return judged;
    if (!judged.form.wellFormed) {
        judged.fault = AliasFault::Form;
        return judged;
    }
    const bool ownSlot = slot >= 0 && slot < MaxVars;
    if (ownSlot && gVar[static_cast<size_t>(slot)].Name == judged.form.base) {
        judged.fault = AliasFault::BaseIsItself;
        return judged;
    }
    judged.baseSlot = FindVarIndex(judged.form.base);
    if (judged.baseSlot < 0 || judged.baseSlot == slot) {
        judged.baseSlot = -1;
        judged.fault = AliasFault::NoBase;
        return judged;
    }
    const tVariable& base = gVar[static_cast<size_t>(judged.baseSlot)];
    judged.baseElements = std::max<int32_t>(base.Array, 1);
    // The base's name holds no "<": it is never an alias itself.
    if (judged.form.index >= judged.baseElements)
        judged.fault = AliasFault::IndexPastBase;
    else if (elements > 1)
        judged.fault = AliasFault::SeveralElements;
    return judged;
}

std::string AliasFaultText(const AliasJudgement& judged) {
    const std::string& base = judged.form.base;
    switch (judged.fault) {
    case AliasFault::None: break;
    case AliasFault::Form:
        if (base.empty()) return "it begins with \"<\", so it names no array";
        return "it is not of the form Name<index> (an index of decimal digits without sign, blank or leading zero, "
               "and nothing after \">\")";
    case AliasFault::NoBase: return "no variable is named " + base;
    case AliasFault::BaseIsItself: return base + " is the variable that would bear it";
    case AliasFault::IndexPastBase:
        return base + " has " + std::to_string(judged.baseElements) + " elements, so the index must be below " +
               std::to_string(judged.baseElements);
    case AliasFault::SeveralElements: return "it has several elements, and an element alias is one element";
    }
    return "";
}

int16_t FitAliasBase(int16_t slot) {
    if (slot < 0 || slot >= MaxVars) return -1;
    const tVariable& v = gVar[static_cast<size_t>(slot)];
    if (!IsElementAlias(v.Name)) return -1;
    const AliasJudgement judged = JudgeElementAlias(slot, v.Name, v.Array);
    return judged.fault == AliasFault::None ? judged.baseSlot : int16_t{-1};
}

std::vector<std::string> UnfitElementAliasLines() {
    std::vector<std::string> lines;
    for (int i = 0; i < MaxVars; ++i) {
        const tVariable& v = gVar[static_cast<size_t>(i)];
        if (v.Name.empty() || !IsElementAlias(v.Name)) continue;
        const AliasJudgement judged = JudgeElementAlias(static_cast<int16_t>(i), v.Name, v.Array);
        if (judged.fault == AliasFault::None) continue;
        const std::string place = DefinitionPlace({NameSource::Kind::Variable, i, v.Name, ""});
        lines.push_back(v.Name + (place.empty() ? "" : " (" + place + ")") + ": " + AliasFaultText(judged));
    }
    return lines;
}

std::string UnfitElementAliasNotice(const std::string& path) {
    return Lines("The definitions read with the variable list " + path +
                 " hold element aliases that name no element of an array, and no build takes them:");
}

std::string ElementAliasReason() { return Lines("these element aliases name no element of an array:"); }

std::string ElementAliasBuildRefusal() {
    const std::string reason = ElementAliasReason();
    return reason.empty() ? "" : "Nothing was generated: " + reason;
}
