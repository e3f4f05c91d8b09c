#pragma once
// The names the generated files declare from the definition tables, and the names
// any of them would declare twice.
//
//   iVars.h         every variable at an address from 1 to 0x2FFE: N, N_pg, N_adr,
//                   N being its name without a leading "__";
//   the .nc file    every network variable of direction "input" or "output", and
//                   "Cnt" + the name of every polled one;
//   the .nc.old     the same, every variable at 4095 or above (its name, _pg, _adr),
//                   every enumeration, and the scaling constants;
// and both write, for the network variables, words no definition declares but that
// a define of one would take over: the SNVT type of each declaration, and each
// member a variable's source or destination names after a network variable's name
// ("state" in "nviHeatRequest.state"). A variable or an enumeration bearing one of
// them, or a network variable bearing such a type, is told as unfit; so is any of
// them bearing the name of a type of the SNVT list the project reads or of the
// program's own list (SNVTType), which the device's compiler knows.
// A name is compared exactly, as C compares it. An element alias ("Arr<3>") has no
// address defines of its own in either file.
//
// A name declared from a definition must also be one a C compiler takes: an
// identifier of ASCII letters, digits and "_" that does not begin with a digit, and
// none of the reserved words (ReservedWords), which hold the fixed names of the
// generator's own text; a definition bearing one of those is told as unfit, not
// as a clash.
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

enum class GeneratedFileKind { Header, NeuronC, OlderNeuronC };

// Where a declared name comes from: a slot of a table, a constant or the
// generator's own text. `where` is filled by the caller that knows it (the
// file and line a definition was read from); else empty.
struct NameSource {
    enum class Kind { Variable, Enumeration, NetworkVariable, Constant, Generator } kind = Kind::Generator;
    int slot = -1;
    std::string name;    // the definition's own name (the constant's, the fixed text's)
    std::string where;   // e.g. "line 12 of /p/plant.lst"
};

struct NameClash {
    std::string name;                        // the name as a file declares it (the first one met)
    std::vector<GeneratedFileKind> files;    // the files that would declare it twice
    NameSource first, second;
};

// Why a declared name is not one a C compiler takes.
enum class NameFault {
    None,
    NotIdentifier,   // not a letter or "_" first, then letters, digits and "_" (ASCII)
    Keyword,         // a keyword of C89
    GeneratorWord,   // a word the generated files use in their own text
    ElementAlias,    // an element alias, which names no address define, written where a name stands
    NetworkVariableWord,   // a word the generated files write for a network variable (its type, a member)
    SNVTType,        // the name of a type of the project's SNVT list or of the program's own
    Destination,     // a destination its variable's destination list does not offer (store/BindingFaults)
    Source,          // a source its variable's source list does not offer (store/BindingFaults)
};

// The words no definition may declare, in one list: the keywords of C89, the
// keywords of Neuron C, every word the generator writes in its own text (the
// names it declares itself, the firmware's types, functions, variables and
// members it refers to, its preprocessor words and its local names), and the
// names the C preprocessor keeps for itself, which no "#define" may take: its
// operators ("defined", "_Pragma", "__has_include", ...), its predefined macros
// ("__LINE__", "__COUNTER__", "__STDC_HOSTED__", ...) and the variadic macros'
// "__VA_ARGS__" and "__VA_OPT__". Sorted.
std::span<const std::string_view> ReservedWords();
std::span<const std::string_view> C89Keywords();
NameFault NameFaultOf(std::string_view name);

struct UnfitName {
    std::string name;                        // the first name of the source that is unfit
    std::vector<GeneratedFileKind> files;    // the files that would declare it
    NameSource source;
    NameFault fault = NameFault::None;
    std::string use;   // ElementAlias: what the text names it for ("for its source \"nviFlow\""); NetworkVariableWord:
                       // where the files write the word; SNVTType: the list that holds the type; Destination:
                       // what the destination names
};

// The clashes and the unfit names of the tables as they stand in `files`, from one
// walk over their declarations. A clash is told once per pair of sources (with the
// files where that pair meets); an unfit name once per definition and name (the
// first of the definition's names that is unfit in a file, with every file where
// that is the name). `constants` are the scaling constants of the .nc.old (known
// to a generation run), `where` says for a source where it was read from (may be
// empty).
struct NameFindings {
    std::vector<NameClash> clashes;
    std::vector<UnfitName> unfit;
};
using SourcePlace = std::function<std::string(const NameSource&)>;
inline const std::vector<GeneratedFileKind> kEveryGeneratedFile = {
    GeneratedFileKind::Header, GeneratedFileKind::NeuronC, GeneratedFileKind::OlderNeuronC};
NameFindings FindNameFaults(const std::vector<GeneratedFileKind>& files, const std::vector<std::string>& constants = {},
                            const SourcePlace& where = nullptr);

// The unfit names as lines of a message, one a definition ("plant.nc.old: \"while\"
// of the variable \"while\" (line 3 of /p/a.lst) is a keyword of C").
std::string DescribeUnfitNames(const std::vector<UnfitName>& unfit, const std::string& neuronC);

// The refusal of an export that would write an unfit name into `files` ("" when
// none concerns them).
std::string UnfitNameRefusal(const std::vector<UnfitName>& unfit, const std::vector<GeneratedFileKind>& files,
                             const std::string& neuronC, const std::string& what);

// The warning of a run that makes an image from the generated files (its image
// carries addresses, not names) and goes on: each unfit name once ("" when none).
std::string UnfitNameWarning(const std::vector<UnfitName>& unfit);

// Where the definitions in the tables were read from, as the variable-list reader
// keeps it: a definition of the same kind and slot that still bears the name it
// was read with has the place of its line; any other, "". Replaced by a reading
// that replaces the definitions, added to by a merge.
struct DefinitionPlaces {
    struct Entry {
        std::string name, place;
    };
    std::vector<Entry> variables, enumerations, networkVariables;
};
extern DefinitionPlaces gDefinitionPlaces;
std::string DefinitionPlace(const NameSource& source);
void ResetDefinitionPlaces();

// "iVars.h", or `neuronC` / `neuronC` + ".old".
std::string GeneratedFileLabel(GeneratedFileKind kind, const std::string& neuronC);

// The clashes as lines of a message, one a clash: the file(s), the name and both
// sources ("the variable \"X\" (line 3 of /p/a.lst)").
std::string DescribeNameClashes(const std::vector<NameClash>& clashes, const std::string& neuronC);

// The refusal of an export that would write a clash into `files` ("" when none of
// the clashes concerns them).
std::string NameClashRefusal(const std::vector<NameClash>& clashes, const std::vector<GeneratedFileKind>& files,
                             const std::string& neuronC, const std::string& what);
