#include "definitions/SourceLists.h"

#include "definitions/DefinitionSupport.h"
#include "platform/Legacy.h"
#include "data/Tables.h"

namespace {

// The first row of an SNVT type and the row after its last one; first == end when
// the type has no row.
void TypeRows(int16_t typeID, int& first, int& end) {
    first = end = 0;
    for (int i = 0; i < MaxSNVTs; ++i) {
        if (gSNVT[i].TypeID != typeID) continue;
        first = end = i;
        while (end < MaxSNVTs && gSNVT[end].TypeID == typeID) ++end;
        return;
    }
}

bool IsDateType(int16_t varType) { return varType >= 32 && varType <= 37; }
bool UsesCharacterRows(int16_t varType) { return varType >= 16 && varType <= 31; }

// The entries of one network-variable element (prefix) for a variable type.
// expandArrays: member arrays give one entry per element.
void AddRows(int first, int end, const std::string& prefix, int16_t varType, bool expandArrays,
             std::vector<std::string>& list) {
    for (int row = first; row < end; ++row) {
        const bool character = IsCharacterRow(static_cast<int16_t>(row));
        if (IsDateType(varType)) {
            if (character) continue;
            list.push_back(prefix);
            return;
        }
        if (character != UsesCharacterRows(varType)) continue;
        const std::string member = MemberPath(gSNVT[row].Name);
        if (expandArrays && !character && !member.empty() && gSNVT[row].Array > 1) {
            for (int j = 0; j < gSNVT[row].Array; ++j) list.push_back(ElementReference(prefix + member, j));
        } else {
            list.push_back(prefix + member);
        }
    }
}

}  // namespace

bool IsCharacterRow(int16_t snvtRow) {
    if (snvtRow < 0 || snvtRow > MaxSNVTs) return false;
    return LowerText(gSNVT[snvtRow].Type).find("unsigned char") != std::string::npos;
}

std::string MemberPath(const std::string& snvtRowName) {
    const size_t dot = snvtRowName.find('.');
    return dot == std::string::npos ? "" : snvtRowName.substr(dot);
}

std::string ElementReference(const std::string& name, int32_t index) { return name + "[" + Dec(index) + "]"; }

std::string NVElementReference(const std::string& nvName, int32_t nvArray, int32_t e) {
    return nvArray > 1 ? ElementReference(nvName, e) : nvName;
}

bool NVTypeOffered(int16_t varType, int16_t typeID) {
    if (varType == 16) return gTextSNVTIDs.count(typeID) > 0;
    if (IsDateType(varType))
        return typeID == 10 || typeID == 12 || typeID == 40 || typeID == 84 || typeID == 87 || typeID == 88;
    return true;
}

bool VarTypeOffered(int16_t varType, int16_t typ) {
    if (varType == 16) return typ == 16;
    if (IsDateType(varType)) return IsDateType(typ) || (varType == 34 && typ == 6);
    return (typ >= 0 && typ <= 15) || typ == 34 || (typ >= 42 && typ <= 80);
}

void FillCboSNVT(int16_t typeID, const std::string& nvName, int16_t varType, SourceLists& lists) {
    GuardedStep("FillCboSNVTErr", [&] {
        int first = 0, end = 0;
        TypeRows(typeID, first, end);
        AddRows(first, end, nvName + ArrayElementPlaceholder, varType, false, lists.source);
    });
}

void FillCboSNVTEntry(int16_t typeID, const std::string& nvName, int32_t nvArray, int16_t varType, bool isOutput,
                      SourceLists& lists) {
    GuardedStep("FillCboSNVTEntryErr", [&] {
        if (nvArray < 1 || nvArray > 62) nvArray = 1;
        int first = 0, end = 0;
        TypeRows(typeID, first, end);
        std::vector<std::string>& list = isOutput ? lists.backup : lists.source;
        for (int e = 0; e < nvArray; ++e)
            AddRows(first, end, NVElementReference(nvName, nvArray, e), varType, true, list);
    });
}

SourceLists FillCboSource(int16_t varType, int32_t elements, const std::string& varName) {
    SourceLists lists;
    lists.backup.emplace_back();
    GuardedStep("FillCboSourceErr", [&] {
        for (int i = 0; i < MaxNVs; ++i) {
            const tNV& n = gNV[i];
            if (n.Name.empty() || !NVTypeOffered(varType, n.TypeID)) continue;
            if (elements > 1) {
                if (n.IO == "input" && n.Array == elements) FillCboSNVT(n.TypeID, n.Name, varType, lists);
            } else {
                FillCboSNVTEntry(n.TypeID, n.Name, n.Array, varType, n.IO != "input", lists);
            }
        }
        for (int i = 0; i < MaxVars; ++i) {
            const tVariable& v = gVar[i];
            if (v.Name.empty() || v.Name == varName || !VarTypeOffered(varType, v.Typ)) continue;
            if (varType >= 17 && varType <= 37) {
                if (v.Array == elements) lists.source.push_back(v.Name);
            } else if (v.Array == 1) {
                lists.source.push_back(v.Name);
            } else if (v.Array > 1) {
                for (int j = 0; j < v.Array; ++j) lists.source.push_back(ElementReference(v.Name, j));
            }
        }
    });
    return lists;
}
