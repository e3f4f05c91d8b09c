#include "definitions/BindingFit.h"

#include <algorithm>
#include <vector>

#include "data/Lookups.h"
#include "data/Tables.h"
#include "definitions/SourceLists.h"

namespace {

std::string NamePart(const std::string& text) { return text.substr(0, text.find_first_of(".[")); }

// Why a text its list does not hold is refused.
std::string Unoffered(const std::string& text, const char* what) {
    const std::string name = NamePart(text);
    if (!NetworkVariableNamed(name) && FindVarIndex(name) < 0)
        return "no Variable or SNVT-Variable is named " + name;
    return std::string("it is not offered as ") + what + " of a Variable of this type and element count";
}

bool Holds(const std::vector<std::string>& list, const std::string& text) {
    return std::find(list.begin(), list.end(), text) != list.end();
}

}  // namespace

bool NetworkVariableNamed(const std::string& name) {
    return !name.empty() &&
           std::any_of(gNV.begin(), gNV.begin() + MaxNVs, [&](const tNV& n) { return n.Name == name; });
}

std::string SourceUnfitness(int16_t varType, int32_t elements, const std::string& varName, const std::string& text) {
    if (text.empty()) return {};
    if (Holds(FillCboSource(varType, elements, varName).source, text)) return {};
    return Unoffered(text, "the source");
}

std::string DestinationUnfitness(int16_t varType, int32_t elements, const std::string& varName,
                                 const std::string& text) {
    if (text.empty()) return {};
    if (elements > 1) {
        // A backup array: another array of the same type and element count.
        const int16_t slot = FindVarIndex(text);
        if (slot >= 0 && text != varName && gVar[slot].Typ == varType && gVar[slot].Array == elements) return {};
        return Unoffered(text, "the backup array");
    }
    if (Holds(FillCboSource(varType, elements, varName).backup, text)) return {};
    return Unoffered(text, "the destination");
}
