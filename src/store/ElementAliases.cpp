/*
 * Turns the judgement of each element alias in gVar into the texts a user reads. One walk over the
 * table makes a line for each unfit alias, and the notice, the reason and the build refusal put
 * their own heads on those lines. Nothing is kept between calls, so each text tells the table as
 * it stands at that moment.
 */
#include "store/ElementAliases.h"

#include <algorithm>

#include "data/Tables.h"
#include "store/DeclaredNames.h"

namespace {

const char* const kMending =
    "Rename or delete each of them on the Variables page: an element alias is named as its array, \"<\", the "
    "index of one of the array's elements and \">\".";

// The lines are made first, so that with no unfit alias neither the head nor the advice is shown:
// callers take "" as "nothing to tell".
std::string Lines(const std::string& head) {
    const std::vector<std::string> lines = UnfitElementAliasLines();
    if (lines.empty()) return "";
    std::string text = head;
    for (const std::string& line : lines) text += "\r\n" + line;
    return text + "\r\n\r\n" + kMending;
}

}  // namespace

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
        // Indexes count from 0: for an array of 4 elements the text says "below 4", so 0 to 3 fit.
        return base + " has " + std::to_string(judged.baseElements) + " elements, so the index must be below " +
               std::to_string(judged.baseElements);
    case AliasFault::SeveralElements: return "it has several elements, and an element alias is one element";
    }
    return "";
}

std::vector<std::string> UnfitElementAliasLines() {
    std::vector<std::string> lines;
    for (int i = 0; i < MaxVars; ++i) {
        const tVariable& v = gVar[static_cast<size_t>(i)];
        if (v.Name.empty() || !IsElementAlias(v.Name)) continue;
        const AliasJudgement judged = JudgeElementAlias(static_cast<int16_t>(i), v.Name, v.Array);
        if (judged.fault == AliasFault::None) continue;
        // The slot goes with the name because a place is known only for a definition that still
        // bears the name it was read with; otherwise the brackets are left out too.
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
    // Tested before the opening words are added, since a prefix on an empty reason would refuse
    // every build.
    const std::string reason = ElementAliasReason();
    return reason.empty() ? "" : "Nothing was generated: " + reason;
}
