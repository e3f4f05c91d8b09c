/*
 * Decides which texts a variable may have as its source and its destination, in two ways that must
 * agree. SourceListsOf, BackupArrayEntries and OfferedLists build the lists of entries from the
 * network variables, the SNVT rows and the variable table. SourceUnfitness and
 * DestinationUnfitness judge one given text and return the reason it is unfit, or "" when it fits.
 * Both ways share EntryOfRow, NVTypeOffered, VarTypeOffered and SNVTListRenaming, so a change to a
 * rule there reaches both; the checks on element counts and indexes are written out on each side
 * and have to be changed together.
 */
#include "data/SourceRule.h"

#include <string_view>

#include "data/Lookups.h"
#include "data/Tables.h"
#include "platform/Legacy.h"

namespace {

// The first row of an SNVT type and the row after its last one; first == end when
// the type has no row.
void TypeRows(int16_t typeID, int& first, int& end) {
    // Takes the first unbroken run of rows with this ID, so a type's rows have to stand together:
    // with the type in rows 5, 6 and 9, first is 5 and end is 7.
    first = end = 0;
    for (int i = 0; i < MaxSNVTs; ++i) {
        if (gSNVT[static_cast<size_t>(i)].TypeID != typeID) continue;
        first = end = i;
        while (end < MaxSNVTs && gSNVT[static_cast<size_t>(end)].TypeID == typeID) ++end;
        return;
    }
}

bool IsDateType(int16_t varType) { return varType >= 32 && varType <= 37; }
// SNVT_time_passed: a count of time, a number, which no date or time variable takes.
constexpr int16_t TimePassedTypeID = 40;
bool UsesCharacterRows(int16_t varType) { return varType >= 16 && varType <= 31; }
// Type 16 is left out although it uses character rows: a variable of that type is offered the
// single elements of an array, while 17 to 37 take a variable whole, with the same element count.
bool TakesWholeVariables(int16_t varType) { return varType >= 17 && varType <= 37; }

// The type name of an SNVT row: its Name up to the first "." (a member's row names
// its type before it).
std::string TypeNameOfRow(int row) {
    const std::string& name = gSNVT[static_cast<size_t>(row)].Name;
    return name.substr(0, name.find('.'));
}

// Why an element alias stands in no list and is given none: the generated files
// would name it where it has no address defines of its own.
const char* const AliasHasNoDefines = "an element alias has no address defines of its own";

// What a network variable's rows give, by who takes them.
enum class RowUse {
    ArraySource,         // N[k] + member; number member arrays left out
    ElementSource,       // N or N[e] + member; number member arrays left out
    ElementDestination,  // N or N[e] + member; a number member array element by element
};

// How one row serves a variable type: not at all, as the element alone (the date
// types' first number row), as its member path, or as its member path with one
// entry per element.
enum class RowEntry { None, Prefix, Member, MemberElements };

RowEntry EntryOfRow(int row, int16_t varType, RowUse use) {
    // Character rows serve only the types 16 to 31 and number rows only the rest; a date type
    // takes a number row too, but without its member path.
    const bool character = IsCharacterRow(static_cast<int16_t>(row));
    if (IsDateType(varType)) return character ? RowEntry::None : RowEntry::Prefix;
    if (character != UsesCharacterRows(varType)) return RowEntry::None;
    const tSNVT& r = gSNVT[static_cast<size_t>(row)];
    // Only a member, a row with a "." in its name, is treated as a member array here; a row
    // without one stays a plain entry whatever its Array says.
    if (!character && r.Array > 1 && r.Name.find('.') != std::string::npos)
        return use == RowUse::ElementDestination ? RowEntry::MemberElements : RowEntry::None;
    return RowEntry::Member;
}

// The entries of one network-variable element (prefix) for a variable type.
void AddRows(int first, int end, const std::string& prefix, int16_t varType, RowUse use,
             std::vector<std::string>& list) {
    for (int row = first; row < end; ++row) {
        switch (EntryOfRow(row, varType, use)) {
        case RowEntry::None: break;
        // A date type gets one entry per element, the element's own name, so the first number row
        // ends the walk.
        case RowEntry::Prefix: list.push_back(prefix); return;
        case RowEntry::Member: list.push_back(prefix + MemberPath(gSNVT[static_cast<size_t>(row)].Name)); break;
        case RowEntry::MemberElements: {
            const tSNVT& r = gSNVT[static_cast<size_t>(row)];
            // For the prefix "nvoX[1]" and a row "T.data" with Array 3 this adds
            // "nvoX[1].data[0]", "nvoX[1].data[1]" and "nvoX[1].data[2]".
            for (int j = 0; j < r.Array; ++j) list.push_back(ElementReference(prefix + MemberPath(r.Name), j));
            break;
        }
        }
    }
}

// Whether `member` (the text after a network variable's element) is an entry the
// rows give: the counterpart of AddRows for one text.
bool RowsOffer(int first, int end, std::string_view member, int16_t varType, RowUse use);

// The length of "[n]" at the start of text with n written as the lists write an
// index (decimal digits, no sign, blank or leading zero) and below `count`; 0 when
// text does not begin so. `index` takes n.
size_t IndexPart(std::string_view text, int32_t count, int32_t& index) {
    // For "[2].value" and a count of 5 the index is 2 and the result 3, the length of "[2]"; the
    // caller goes on with ".value". "[07]", "[]" and "[5]" give 0, and then `index` is left as it
    // was.
    if (text.size() < 3 || text[0] != '[') return 0;
    size_t at = 1;
    int64_t n = 0;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9' && at < 12) n = n * 10 + (text[at++] - '0');
    // The loop above stops after eleven digits, so n cannot overflow; a longer number then meets a
    // digit here instead of "]" and is turned down.
    if (at == 1 || at >= text.size() || text[at] != ']') return 0;
    // "[0]" ends with at = 2 and passes, while "[00]" and "[07]" end with at = 3 and do not.
    if (text[1] == '0' && at > 2) return 0;
    if (n >= count) return 0;
    index = static_cast<int32_t>(n);
    return at + 1;
}

bool RowsOffer(int first, int end, std::string_view member, int16_t varType, RowUse use) {
    for (int row = first; row < end; ++row) {
        const RowEntry entry = EntryOfRow(row, varType, use);
        if (entry == RowEntry::None) continue;
        // The first row that serves a date type settles it, as in AddRows: only the bare element
        // is an entry.
        if (entry == RowEntry::Prefix) return member.empty();
        const tSNVT& r = gSNVT[static_cast<size_t>(row)];
        const size_t dot = r.Name.find('.');
        // The path keeps its dot, as in MemberPath, but as a view into the row's name, so no text
        // is copied for each row.
        const std::string_view path = dot == std::string::npos ? std::string_view() : std::string_view(r.Name).substr(dot);
        if (entry == RowEntry::Member) {
            if (member == path) return true;
            continue;
        }
        int32_t j = 0;
        // The index must follow the path and fill the rest of the text: with the path ".data" and
        // Array 3, ".data[2]" fits, and ".data", ".data[3]" and ".data[2].x" do not.
        if (member.size() > path.size() && member.substr(0, path.size()) == path) {
            const std::string_view rest = member.substr(path.size());
            if (IndexPart(rest, r.Array, j) == rest.size()) return true;
        }
    }
    return false;
}

// The element count a one-element variable's lists take a network variable to have.
int32_t ListedElements(int16_t nvArray) { return nvArray < 1 || nvArray > 62 ? 1 : nvArray; }

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// A network variable without a type name is told by its type number.
std::string TypeNameOf(const tNV& n) { return n.Type.empty() ? std::to_string(n.TypeID) : n.Type; }

// The reason a text naming the network variable n is unfit for a variable of this
// type and element count ("" when it is fit). `destination`: judged as a
// one-element variable's destination.
std::string NVReferenceUnfitness(const tNV& n, std::string_view rest, int16_t varType, int32_t elements,
                                 const std::string& varName, bool destination) {
    // Whatever is not exactly "input" counts as an output, as it does in SourceListsOf.
    const bool input = n.IO == "input";
    if (destination && input)
        return "names the input network variable " + Quoted(n.Name) + ", which takes no value from a variable";
    if (!destination && !input) return "names the output network variable " + Quoted(n.Name) + ", which is no source";
    // NVTypeOffered would turn this type away as well, so the check has to come before it for this
    // reason to be the one given.
    if (IsDateType(varType) && n.TypeID == TimePassedTypeID)
        return "names the network variable " + Quoted(n.Name) + " of the type " + TypeNameOf(n) +
               ", a number and no date or time, which " +
               (varName.empty() ? std::string("a date or time variable") : "the variable " + Quoted(varName)) +
               " does not take";
    if (!NVTypeOffered(varType, n.TypeID))
        return "names the network variable " + Quoted(n.Name) + " of the type " + TypeNameOf(n) +
               ", which a variable of this type does not take";
    RowUse use = destination ? RowUse::ElementDestination : RowUse::ElementSource;
    if (elements > 1) {
        // An array pairs its elements with the network variable's one to one, so the counts must
        // be equal, and the text carries the placeholder in place of a number.
        if (n.Array != elements)
            return "names the network variable " + Quoted(n.Name) + " of " + std::to_string(n.Array) +
                   " elements for an array of " + std::to_string(elements);
        if (rest.substr(0, 3) != ArrayElementPlaceholder)
            return "names the network variable " + Quoted(n.Name) + " without its element \"[k]\"";
        rest.remove_prefix(3);
        use = RowUse::ArraySource;
    } else {
        const int32_t count = ListedElements(n.Array);
        int32_t e = 0;
        // With three elements, "[2].value" leaves ".value" for the member check below; "[3].value"
        // names no element, and ".value" lacks one.
        if (count > 1) {
            const size_t used = IndexPart(rest, count, e);
            if (used == 0)
                return (rest.empty() || rest[0] != '[' ? "names the array " + Quoted(n.Name) + " without an element"
                                                       : "names no element of " + Quoted(n.Name)) +
                       " (it has " + std::to_string(count) + " elements, [0] to [" + std::to_string(count - 1) + "])";
            rest.remove_prefix(used);
        } else if (!rest.empty() && rest[0] == '[') {
            return "names an element of " + Quoted(n.Name) + ", which is no array";
        }
    }
    int first = 0, end = 0;
    TypeRows(n.TypeID, first, end);
    // This has to be asked apart from the next check, since SNVTListRenaming answers "" both for a
    // matching name and for a type without rows.
    if (first == end)
        return "names the network variable " + Quoted(n.Name) + " of the type " + TypeNameOf(n) +
               ", which the SNVT list does not hold";
    if (const std::string listed = SNVTListRenaming(n.TypeID, n.Type); !listed.empty())
        return "names the network variable " + Quoted(n.Name) + " of the type " + TypeNameOf(n) +
               ", which the SNVT list does not hold (it names the type " + std::to_string(n.TypeID) + " " + listed +
               ")";
    // What is left of the text is now the member path alone, or nothing for a type whose row has
    // no member.
    if (RowsOffer(first, end, rest, varType, use)) return "";
    if (rest.empty()) return "names " + Quoted(n.Name) + " without a member that a variable of this type takes";
    return "names no member of " + Quoted(n.Name) + " (" + TypeNameOf(n) + ") that a variable of this type takes";
}

bool IsIdentifier(std::string_view name) {
    // The letters are compared as plain ASCII ranges, so the result does not change with the
    // locale and an accented letter is refused.
    const auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; };
    if (name.empty() || !letter(name[0])) return false;
    for (const char c : name)
        if (!letter(c) && !(c >= '0' && c <= '9')) return false;
    return true;
}

}  // namespace

bool IsCharacterRow(int16_t snvtRow) {
    // The row is checked before it is used as an index; a negative one is simply no character row.
    if (snvtRow < 0 || snvtRow > MaxSNVTs) return false;
    return LowerText(gSNVT[static_cast<size_t>(snvtRow)].Type).find("unsigned char") != std::string::npos;
}

std::string MemberPath(const std::string& snvtRowName) {
    const size_t dot = snvtRowName.find('.');
    // "T.value" gives ".value" with its dot, ready to follow an element such as "nviX[1]"; a name
    // without a dot gives "".
    return dot == std::string::npos ? "" : snvtRowName.substr(dot);
}

std::string ElementReference(const std::string& name, int32_t index) {
    return name + "[" + std::to_string(index) + "]";
}

std::string NVElementReference(const std::string& nvName, int32_t nvArray, int32_t e) {
    // A count of 1 or less gives the bare name, and a count of 3 with e = 2 gives "nviX[2]".
    return nvArray > 1 ? ElementReference(nvName, e) : nvName;
}

bool NVTypeOffered(int16_t varType, int16_t typeID) {
    // Type 16 takes only the IDs in gTextSNVTIDs and a date or time type only the five below;
    // other types are not limited here, and their rows decide what is listed.
    if (varType == 16) return gTextSNVTIDs.count(typeID) > 0;
    if (IsDateType(varType)) return typeID == 10 || typeID == 12 || typeID == 84 || typeID == 87 || typeID == 88;
    return true;
}

std::string SNVTListRenaming(int16_t typeID, const std::string& typeName) {
    // Without a type name there is nothing to compare, so the ID alone counts and no renaming is
    // reported.
    if (typeName.empty()) return "";
    int first = 0, end = 0;
    TypeRows(typeID, first, end);
    if (first == end) return "";
    // The first row speaks for the type: when it is "T.value", the listed name is "T".
    std::string listed = TypeNameOfRow(first);
    return listed == typeName ? "" : listed;
}

bool VarTypeOffered(int16_t varType, int16_t typ) {
    if (varType == 16) return typ == 16;
    // Besides the date and time types themselves, 34 also takes type 6; 33, for example, does not.
    if (IsDateType(varType)) return IsDateType(typ) || (varType == 34 && typ == 6);
    return (typ >= 0 && typ <= 15) || typ == 34 || (typ >= 42 && typ <= 80);
}

void AppendArrayInputEntries(int16_t typeID, const std::string& nvName, int16_t varType, SourceLists& lists) {
    int first = 0, end = 0;
    TypeRows(typeID, first, end);
    // One entry with the placeholder stands for the whole array, so the list does not grow with
    // the element count.
    AddRows(first, end, nvName + ArrayElementPlaceholder, varType, RowUse::ArraySource, lists.source);
}

void AppendElementEntries(int16_t typeID, const std::string& nvName, int32_t nvArray, int16_t varType, bool isOutput,
                          SourceLists& lists) {
    // Keep this in step with ListedElements, or SourceUnfitness and DestinationUnfitness would
    // count other elements than the ones listed here.
    if (nvArray < 1 || nvArray > 62) nvArray = 1;
    int first = 0, end = 0;
    TypeRows(typeID, first, end);
    // Outputs feed the destination list and inputs the source list; the row use follows the same
    // split, since only a destination gets the elements of a number member array.
    std::vector<std::string>& list = isOutput ? lists.backup : lists.source;
    const RowUse use = isOutput ? RowUse::ElementDestination : RowUse::ElementSource;
    for (int e = 0; e < nvArray; ++e) AddRows(first, end, NVElementReference(nvName, nvArray, e), varType, use, list);
}

SourceLists SourceListsOf(int16_t varType, int32_t elements, const std::string& varName) {
    SourceLists lists;
    // The destination list starts with an empty entry, which stands for no destination;
    // DestinationUnfitness accepts the empty text likewise.
    lists.backup.emplace_back();
    if (IsElementAlias(varName)) return lists;
    for (int i = 0; i < MaxNVs; ++i) {
        const tNV& n = gNV[static_cast<size_t>(i)];
        // A network variable whose type the SNVT list holds under another name is left out,
        // because its rows would describe the other type.
        if (n.Name.empty() || !NVTypeOffered(varType, n.TypeID) || !SNVTListRenaming(n.TypeID, n.Type).empty())
            continue;
        // An array is offered only inputs of its own element count and gets no output here; its
        // destinations come from BackupArrayEntries.
        if (elements > 1) {
            if (n.IO == "input" && n.Array == elements) AppendArrayInputEntries(n.TypeID, n.Name, varType, lists);
        } else {
            AppendElementEntries(n.TypeID, n.Name, n.Array, varType, n.IO != "input", lists);
        }
    }
    for (int i = 0; i < MaxVars; ++i) {
        const tVariable& v = gVar[static_cast<size_t>(i)];
        // The variable itself and element aliases are left out, in line with the reasons
        // SourceUnfitness gives for them.
        if (v.Name.empty() || v.Name == varName || !VarTypeOffered(varType, v.Typ) || IsElementAlias(v.Name)) continue;
        if (TakesWholeVariables(varType)) {
            if (v.Array == elements) lists.source.push_back(v.Name);
        } else if (v.Array == 1) {
            lists.source.push_back(v.Name);
        } else if (v.Array > 1) {
            // A number or type 16 variable is offered each element of another array, whatever its
            // own element count: an Array of 3 gives "Arr[0]" to "Arr[2]".
            for (int j = 0; j < v.Array; ++j) lists.source.push_back(ElementReference(v.Name, j));
        }
    }
    return lists;
}

std::vector<std::string> BackupArrayEntries(int16_t varType, int32_t elements, const std::string& varName) {
    std::vector<std::string> entries;
    // Only an array has a backup array, and an alias takes none.
    if (elements <= 1 || IsElementAlias(varName)) return entries;
    for (int i = 0; i < MaxVars; ++i) {
        const tVariable& v = gVar[static_cast<size_t>(i)];
        // Type and count must both be equal, which is the same test DestinationUnfitness makes for
        // an array.
        if (!v.Name.empty() && v.Name != varName && v.Typ == varType && v.Array > 1 && v.Array == elements &&
            !IsElementAlias(v.Name))
            entries.push_back(v.Name);
    }
    return entries;
}

SourceLists OfferedLists(int16_t varType, int32_t elements, const std::string& varName) {
    SourceLists lists = SourceListsOf(varType, elements, varName);
    // The backup arrays follow the empty entry and the network outputs, so the order of the
    // earlier entries stays as SourceListsOf made it.
    for (std::string& entry : BackupArrayEntries(varType, elements, varName)) lists.backup.push_back(std::move(entry));
    return lists;
}

std::string SourceUnfitness(int16_t varType, int32_t elements, const std::string& varName, const std::string& text) {
    // An empty text means no source and is always fit, even for an alias.
    if (text.empty()) return "";
    if (IsElementAlias(varName))
        return "is given to the element alias " + Quoted(varName) + ", which takes no source: " + AliasHasNoDefines;
    const std::string_view whole(text);
    const std::string_view name = ReferenceNamePart(whole);
    // A network variable of that name is judged first. If it is unfit and no variable bears the
    // name, its reason stands; otherwise the judgement goes on with the variable.
    if (const int s = FindNetworkVariable(name); s >= 0) {
        const std::string why = NVReferenceUnfitness(gNV[static_cast<size_t>(s)], whole.substr(name.size()), varType,
                                                     elements, varName, false);
        // A variable of the same name may still be the entry meant.
        if (why.empty() || FindVarIndex(std::string(name)) < 0) return why;
    }
    // A text that begins with "." or "[" has an empty name part and is kept from the search, which
    // could otherwise match an unnamed slot.
    const int16_t slot = name.empty() ? int16_t{-1} : FindVarIndex(std::string(name));
    if (slot < 0) return "names no network variable and no variable";
    const tVariable& v = gVar[static_cast<size_t>(slot)];
    if (v.Name == varName) return "names the variable itself";
    if (IsElementAlias(v.Name)) return "names the element alias " + Quoted(v.Name) + ": " + AliasHasNoDefines;
    // The type is judged before the element, so a text with both wrong gets the reason about the
    // type.
    if (!VarTypeOffered(varType, v.Typ))
        return "names the variable " + Quoted(v.Name) + ", whose type a variable of this type does not take";
    std::string_view rest = whole.substr(name.size());
    // These types need equal counts and the bare name: a source "Arr[1]" is refused even when
    // "Arr" itself would fit.
    if (TakesWholeVariables(varType)) {
        if (v.Array != elements)
            return "names the variable " + Quoted(v.Name) + " of " + std::to_string(v.Array) +
                   " elements, where one of " + std::to_string(elements) + " is taken whole";
        return rest.empty() ? "" : "names a part of the variable " + Quoted(v.Name) + ", which is taken only whole";
    }
    // A variable with one element is listed by its bare name only, so "Var[0]" is refused here.
    if (v.Array == 1) return rest.empty() ? "" : "names a part of the variable " + Quoted(v.Name) + ", which has none";
    if (v.Array < 1) return "names the variable " + Quoted(v.Name) + ", which has no element";
    int32_t j = 0;
    const size_t used = IndexPart(rest, v.Array, j);
    // The index must be the whole rest: for an array of 4, "[3]" fits, while "[4]", "[3].x" and an
    // empty rest do not.
    if (used != 0 && used == rest.size()) return "";
    return "names no element of the array " + Quoted(v.Name) + " (it has " + std::to_string(v.Array) +
           " elements, [0] to [" + std::to_string(v.Array - 1) + "])";
}

std::string DestinationUnfitness(int16_t varType, int32_t elements, const std::string& varName,
                                 const std::string& text) {
    if (text.empty()) return "";
    if (IsElementAlias(varName))
        return "is given to the element alias " + Quoted(varName) + ", which takes no destination: " +
               AliasHasNoDefines;
    // An array's destination is looked up by the whole text, not by its name part, because a
    // backup array is named without an index or a member.
    if (elements > 1) {
        const int16_t slot = FindVarIndex(text);
        if (slot < 0) return "names no array; an array's destination is a backup array of the same type and count";
        const tVariable& v = gVar[static_cast<size_t>(slot)];
        if (v.Name == varName) return "names the variable itself";
        if (IsElementAlias(v.Name)) return "names the element alias " + Quoted(v.Name) + ": " + AliasHasNoDefines;
        // Both type and count are compared, so an array of 8 does not fit one of 10 even when
        // their types agree.
        if (v.Typ != varType || v.Array != elements)
            return "names the variable " + Quoted(v.Name) + ", which is no array of the same type and " +
                   std::to_string(elements) + " elements";
        return "";
    }
    const std::string_view whole(text);
    const std::string_view name = ReferenceNamePart(whole);
    // A network variable settles the matter at once: unlike a source, a destination cannot fall
    // back on a variable of the same name.
    if (const int s = FindNetworkVariable(name); s >= 0)
        return NVReferenceUnfitness(gNV[static_cast<size_t>(s)], whole.substr(name.size()), varType, elements,
                                    varName, true);
    // No variable is fit here, since one element is written only to a network variable; the two
    // texts just tell an alias from an ordinary variable.
    if (!name.empty() && FindVarIndex(std::string(name)) >= 0)
        return IsElementAlias(name) ? "names the element alias " + Quoted(std::string(name)) + ": " + AliasHasNoDefines
                                    : "names the variable " + Quoted(std::string(name)) + ", not a network variable";
    // Asked last, so a name that something bears gets its own reason first; "9abc" or an empty
    // name part ends here.
    if (!IsIdentifier(name))
        return "is not the name of a network variable (a letter or \"_\" first, then letters, digits and \"_\")";
    return "names no network variable";
}
