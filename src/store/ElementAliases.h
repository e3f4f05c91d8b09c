#pragma once
// What the one judgement of element aliases (data/ElementAliasJudge.h) tells the
// user: why an alias names no element, and the lines, notices and refusals over
// the whole table that the list reader, the generation runs and the Variables
// page show.
#include <cstdint>
#include <string>
#include <vector>

#include "data/ElementAliasJudge.h"

// Why the judged alias names no element, as a clause after its name
// ("no variable is named Gone"); "" when fit.
std::string AliasFaultText(const AliasJudgement& judged);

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
