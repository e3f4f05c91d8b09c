#pragma once
// Whether an element alias ("Hist<2>") names an element of an array: the one
// judgement of an alias that the list reader, the placement of addresses, the
// generation runs and the Variables page share.
#include <cstdint>
#include <string>
#include <vector>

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

// Why the judged alias names no element, as a clause after its name
// ("no variable is named Gone"); "" when fit.
std::string AliasFaultText(const AliasJudgement& judged);

// The slot of the base of the fit alias in `slot`; -1 when the slot holds no
// alias or an unfit one.
int16_t FitAliasBase(int16_t slot);

// One line per unfit alias of the table, in slot order: its name, where it was
// read from when known, and why ("Gone<2> (line 9 of /p/a.lst): no variable is
// named Gone").
std::vector<std::string> UnfitElementAliasLines();

// The list reader's notice of the unfit aliases of the definitions it read from
// `path`; "" when every alias is fit.
std::string UnfitElementAliasNotice(const std::string& path);
// The refusal of a generation run while an alias is unfit; "" when every alias is fit.
std::string ElementAliasBuildRefusal();
// The same without its opening words, for a refusal that says them its own way
// (the download's "Nothing was sent to the device: ").
std::string ElementAliasReason();
