#pragma once
// Whether an element alias ("Hist<2>") names an element of an array: the one
// judgement of an alias that the list reader, the placement of addresses, the
// schedulers' targets, the generation runs and the Variables page share.
#include <cstdint>
#include <string>

#include "data/Lookups.h"

enum class AliasFault {
    None,              // no alias, or a fit one
    Form,              // not base "<" index ">" (ReadElementAlias)
    NoBase,            // no other variable bears the base's name
    BaseIsItself,      // the base is the variable that would bear the alias
    IndexPastBase,     // the index is not below the base's elements
    SeveralElements,   // the alias itself would have more than one element
};

struct AliasJudgement {
    AliasFault fault = AliasFault::None;
    ElementAliasName form;
    int16_t baseSlot = -1;
    int32_t baseElements = 0;
};

// Judges `name` as the name of the variable in `slot` (-1: none yet) with
// `elements` elements, against the variables of the table. A base that is the
// slot's own variable (its present name) is BaseIsItself.
AliasJudgement JudgeElementAlias(int16_t slot, const std::string& name, int32_t elements);

// The slot of the base of the fit alias in `slot`; -1 when the slot holds no
// alias or an unfit one.
int16_t FitAliasBase(int16_t slot);
