/*
 * Judges an alias in a fixed order, form, base, index and then element count, and reports the
 * first fault met. FitAliasBase applies that judgement to a variable already in the table.
 */
#include "data/ElementAliasJudge.h"

#include <algorithm>

#include "data/Tables.h"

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
    // A lookup that lands on the slot itself counts as no base.
    if (judged.baseSlot < 0 || judged.baseSlot == slot) {
        judged.baseSlot = -1;
        judged.fault = AliasFault::NoBase;
        return judged;
    }
    const tVariable& base = gVar[static_cast<size_t>(judged.baseSlot)];
    // An Array of 0 counts as one element, so index 0 fits and index 1 is IndexPastBase.
    judged.baseElements = std::max<int32_t>(base.Array, 1);
    // The base's name holds no "<": it is never an alias itself.
    if (judged.form.index >= judged.baseElements)
        judged.fault = AliasFault::IndexPastBase;
    else if (elements > 1)
        judged.fault = AliasFault::SeveralElements;
    return judged;
}

int16_t FitAliasBase(int16_t slot) {
    if (slot < 0 || slot >= MaxVars) return -1;
    const tVariable& v = gVar[static_cast<size_t>(slot)];
    if (!IsElementAlias(v.Name)) return -1;
    const AliasJudgement judged = JudgeElementAlias(slot, v.Name, v.Array);
    // The fault decides, not baseSlot, which stays set for IndexPastBase and SeveralElements.
    return judged.fault == AliasFault::None ? judged.baseSlot : int16_t{-1};
}
