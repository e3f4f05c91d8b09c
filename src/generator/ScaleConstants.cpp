/*
 * Collects the distinct numbers needed for scaling the variables into gRun.ConstTab and finds them
 * again by value. WriteScaleConstants rebuilds the table and stores each variable's typed
 * constants in its working fields; WriteConstTabBin then writes the entries in table order, and
 * FindConstIndex turns a variable's constant into its position there. Both depend on a preceding
 * WriteScaleConstants. Integral and float constants are kept apart, so 0 and 0.0f are two entries.
 */
#include "generator/ScaleConstants.h"

#include <cmath>

#include "data/DisplaySettings.h"
#include "generator/GenerationRun.h"
#include "platform/Platform.h"
#include "data/Lookups.h"
#include "data/Tables.h"

std::string ConstIdentifier(const std::string& numberText) {
    std::string out;
    for (size_t i = 0; i < numberText.size(); ++i) {
        const char c = numberText[i];
        // Only a minus in first place becomes "M"; the one after an exponent letter is handled
        // with that letter below.
        if (c == '-' && i == 0) {
            out += 'M';
        } else if (c == '.' || c == ',') {
            out += '_';
        } else if ((c == 'E' || c == 'e') && i + 1 < numberText.size() &&
                   (numberText[i + 1] == '+' || numberText[i + 1] == '-')) {
            out += numberText[i + 1] == '+' ? "EP" : "EM";
            // Skips the sign, which "EP" or "EM" already stands for.
            ++i;
        } else {
            out += c;
        }
    }
    return out;
}

namespace {

// The canonical typed value of a constant: int32_t for an integral one, float otherwise.
Variant TypedValue(bool isInt, const Variant& value) {
    // The result holds int32_t exactly when isInt is true and float otherwise. SameConst depends
    // on this, as std::get throws when the variant holds another type.
    if (isInt) {
        if (const auto* l = std::get_if<int32_t>(&value)) return *l;
        return ToLong(VariantToDouble(value));
    }
    if (const auto* f = std::get_if<float>(&value)) return *f;
    return ToSingle(VariantToDouble(value));
}

bool SameConst(const tConst& c, bool isInt, const Variant& typed) {
    // The kinds are compared first so that std::get below is only used on the matching type.
    if ((c.IsInt != 0) != isInt) return false;
    if (isInt) return std::get<int32_t>(c.ConstValue) == std::get<int32_t>(typed);
    return std::get<float>(c.ConstValue) == std::get<float>(typed);
}

// Adds a constant unless the table holds the same typed value; returns the typed value.
Variant AddConstant(std::string& decls, bool isInt, const Variant& value) {
    const Variant typed = TypedValue(isInt, value);
    // A value already present adds neither an entry nor a declaration, so the limit below applies
    // to distinct values only.
    for (const tConst& c : gRun.ConstTab)
        if (SameConst(c, isInt, typed)) return typed;
    if (static_cast<int>(gRun.ConstTab.size()) >= MaxConsts)
        throw TableLimitError("The project needs more than " + std::to_string(MaxConsts) +
                              " scaling constants. The run-time tables cannot be written.");
    tConst c;
    c.ConstValue = typed;
    c.IsInt = isInt ? -1 : 0;
    c.ConstInit = ConstInitText(typed);
    // Two values with the same text (floats beyond seven digits) keep distinct names.
    std::string name = ConstName(isInt, typed);
    // Compares without regard to case, so names that differ only in letter case count as the same.
    const auto taken = [&](const std::string& n) {
        for (const tConst& other : gRun.ConstTab)
            if (UpperText(other.ConstName) == UpperText(n)) return true;
        return false;
    };
    // A second value whose text gives cFl1_5 becomes cFl1_5_2, a third cFl1_5_3. ConstName finds
    // the suffixed name later because it searches the table before building a name.
    if (taken(name)) {
        int n = 2;
        while (taken(name + "_" + std::to_string(n))) ++n;
        name += "_" + std::to_string(n);
    }
    c.ConstName = name;
    // The declaration and the table entry are added together, which keeps the source text and the
    // binary table in the same order.
    decls += std::string(isInt ? "const s32_type  " : "const float_type  ") + name + " = " + c.ConstInit + ";\r\n";
    gRun.ConstTab.push_back(c);
    return typed;
}

void ResetScaleFields(tVariable& v) {
    v.OffsetIsInt = 0;
    v.OffsetConst = Variant{};
    v.FactorConst = Variant{};
    v.SNVTOffsetIsInt = 0;
    v.SNVTOffsetConst = Variant{};
    v.SNVTFactorConst = Variant{};
}

void ScaleVariable(std::string& decls, tVariable& v) {
    // The defaults are stored in the variable itself, so a non-numeric offset counts as 0 and a
    // non-numeric factor as 1 from here on.
    if (!IsNumeric(v.Offset)) v.Offset = int16_t{0};
    if (!IsNumeric(v.Faktor)) v.Faktor = int16_t{1};
    const double offset = VariantToDouble(v.Offset);
    const double factor = VariantToDouble(v.Faktor);
    const float offsetSingle = ToSingle(offset);
    // An integer constant is used only for a pure whole-number shift. Offset 100 with factor 1
    // gives cS32100 and leaves FactorConst empty, which FindConstIndex maps to entry 2, the 1.0f.
    // Offset 0 with factor 1 takes the float branch and reuses entries 1 and 2. The range test
    // keeps ToLong within 32 bits.
    if (offset != 0 && factor == 1 && v.Typ != 8 && std::trunc(offsetSingle) == offsetSingle &&
        std::fabs(offset) <= 2147483647.0) {
        v.OffsetConst = AddConstant(decls, true, ToLong(offset));
        v.OffsetIsInt = -1;
    } else {
        v.OffsetConst = AddConstant(decls, false, offsetSingle);
        v.OffsetIsInt = 0;
        v.FactorConst = AddConstant(decls, false, ToSingle(factor));
    }

    // The typed value is not stored; FindConstIndex derives it again from PopupValue, so the
    // choice by Typ must be the same in both places.
    if (!v.PopupRelation.empty()) {
        if (v.Typ == 8)
            AddConstant(decls, false, v.PopupValue);
        else
            AddConstant(decls, true, ToLong(v.PopupValue));
    }

    // SNVT scaling of the output network variable that the variable feeds.
    if (!v.Backup.empty() && v.Array == 1) {
        const int16_t r = DestinationRow(v.Backup);
        if (r < 0 || r >= 800) return;
        const float inc = gSNVT[r].ScaleInc;
        const int16_t off = gSNVT[r].ScaleOffset;
        // The offset is negated and the increment divided by ten: ScaleInc 5 with ScaleOffset 20
        // gives 0.5f and -20.0f. With an increment of 1 only a non-zero offset is stored, as an
        // integer; the factor stays empty.
        if (inc != 1) {
            v.SNVTFactorConst = AddConstant(decls, false, inc / 10.0f);
            v.SNVTOffsetConst = AddConstant(decls, false, static_cast<float>(-off));
            v.SNVTOffsetIsInt = 0;
        } else if (off != 0) {
            v.SNVTOffsetConst = AddConstant(decls, true, static_cast<int32_t>(-off));
            v.SNVTOffsetIsInt = -1;
        }
    }
}

}  // namespace

std::string ConstName(bool isInt, const Variant& value) {
    const Variant typed = TypedValue(isInt, value);
    // The table comes first because a stored name may carry a suffix. Otherwise the name is built
    // from the value: -20 gives cS32M20, and -1.5 as a float gives cFlM1_5.
    for (const tConst& c : gRun.ConstTab)
        if (SameConst(c, isInt, typed)) return c.ConstName;
    if (isInt) return "cS32" + ConstIdentifier(std::to_string(ToLong(VariantToDouble(value))));
    return "cFl" + ConstIdentifier(NumberToText(VariantToDouble(value)));
}

namespace {
// The first SNVT row whose Name is the whole text; MaxSNVTs when none is.
int16_t SNVTRowNamed(const std::string& name) {
    for (int16_t r = 0; r < MaxSNVTs; ++r)
        if (gSNVT[static_cast<size_t>(r)].Name == name) return r;
    return MaxSNVTs;
}
}  // namespace

int16_t DestinationRow(const std::string& destination) {
    const int s = FindNetworkVariable(ReferenceNamePart(destination));
    if (s < 0) return MaxSNVTs;
    const std::string& type = gNV[static_cast<size_t>(s)].Type;
    const size_t dot = destination.find('.');
    if (dot == std::string::npos) return SNVTRowNamed(type);
    // Keeps the dot, since the member rows are named by type and member joined, as in ".val".
    const std::string member = destination.substr(dot);
    const int16_t r = SNVTRowNamed(type + member);
    // An exact row wins, even for a member that ends in "]"; only then is the last index cut off,
    // turning ".val[1]" into ".val".
    if (r < MaxSNVTs || member.back() != ']') return r;
    // An element of a member array: the row of the array.
    const int16_t array = SNVTRowNamed(type + member.substr(0, member.rfind('[')));
    // The shortened name counts only if its row is an array, so an index on a plain member finds
    // nothing.
    return array < MaxSNVTs && gSNVT[static_cast<size_t>(array)].Array > 1 ? array : static_cast<int16_t>(MaxSNVTs);
}

void WriteScaleConstants(std::string& out) {
    gRun.ConstTab.clear();
    // Clears all variables, nameless ones included, so that no typed value from an earlier run
    // survives.
    for (tVariable& v : gVar) ResetScaleFields(v);
    std::string decls;
    // The order is fixed: these become entries 0, 1 and 2, and FindConstIndex returns 1 and 2
    // directly for values a variable does not have.
    AddConstant(decls, true, int32_t{0});
    AddConstant(decls, false, 0.0f);
    AddConstant(decls, false, 1.0f);
    for (int i = 0; i < MaxVars; ++i) {
        tVariable& v = gVar[i];
        if (v.Name.empty()) continue;
        try {
            // A full table ends the whole run, while another program error is shown and the loop
            // goes on with the next variable.
            ScaleVariable(decls, v);
        } catch (const TableLimitError&) {
            throw;
        } catch (const ProgramError& e) {
            MsgBox(e.Description());
        }
    }
    out += decls + "\r\n";
    if (gRow0Invers) out += "#define ROW0INV\r\n";
    if (gJump2Page0) out += "#define JUMP2PAGE0\r\n";
    if (gSchedulerCount >= 1) out += "#define SCHEDULER_ENABLED\r\n";
}

void WriteConstTabBin(std::string& bin, std::string& txt, int32_t& size) {
    size = 0;
    for (const tConst& c : gRun.ConstTab) {
        bin += ConstBytes(c.ConstValue);
        txt += VariantToText(c.ConstValue) + " // " + c.ConstInit + "\r\n";
        size += 4;
    }
    // Holds the byte count for now; WriteConfigTable replaces it with the table's address.
    gProject.ConstTabLoc = SizeLocation(size);
}

int16_t FindConstIndex(ConstKind kind, int varIndex) {
    const tVariable& v = gVar[varIndex];
    bool isInt = false;
    Variant value;
    switch (kind) {
    case ConstKind::Offset:
        if (IsEmpty(v.OffsetConst)) return 1;
        isInt = v.OffsetIsInt != 0;
        value = v.OffsetConst;
        break;
    case ConstKind::Factor:
        if (IsEmpty(v.FactorConst)) return 2;
        value = v.FactorConst;
        break;
    case ConstKind::Popup:
        isInt = v.Typ != 8;
        value = v.PopupValue;
        break;
    case ConstKind::NVOffset:
        if (IsEmpty(v.SNVTOffsetConst)) return 2;
        isInt = v.SNVTOffsetIsInt != 0;
        value = v.SNVTOffsetConst;
        break;
    case ConstKind::NVFactor:
        if (IsEmpty(v.SNVTFactorConst)) return 2;
        value = v.SNVTFactorConst;
        break;
    }
    // Empty text counts as no value and gets the same default entry as an unset constant.
    if (const auto* s = std::get_if<std::string>(&value); s && s->empty()) return kind == ConstKind::Offset ? 1 : 2;
    Variant typed;
    try {
        // A value that cannot be converted cannot be in the table either, so it gives the same -1
        // as a failed search.
        typed = TypedValue(isInt, value);
    } catch (const ProgramError&) {
        return -1;
    }
    // The position equals the order written by WriteConstTabBin, so entry n begins 4 * n bytes
    // into the table.
    for (size_t n = 0; n < gRun.ConstTab.size() && n < static_cast<size_t>(MaxConsts); ++n)
        if (SameConst(gRun.ConstTab[n], isInt, typed)) return static_cast<int16_t>(n);
    return -1;
}
