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
// and in each the fixed names of the generator's own text. A name is compared
// exactly, as C compares it.
#include <functional>
#include <string>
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

// The clashes of the tables as they stand, one per pair of sources (with the
// files where that pair meets). `constants` are the scaling constants of the
// .nc.old (known to a generation run), `where` says for a source where it was
// read from (may be empty).
using SourcePlace = std::function<std::string(const NameSource&)>;
std::vector<NameClash> FindNameClashes(const std::vector<std::string>& constants = {},
                                       const SourcePlace& where = nullptr);

// "iVars.h", or `neuronC` / `neuronC` + ".old".
std::string GeneratedFileLabel(GeneratedFileKind kind, const std::string& neuronC);

// The clashes as lines of a message, one a clash: the file(s), the name and both
// sources ("the variable \"X\" (line 3 of /p/a.lst)").
std::string DescribeNameClashes(const std::vector<NameClash>& clashes, const std::string& neuronC);

// The refusal of an export that would write a clash into `files` ("" when none of
// the clashes concerns them).
std::string NameClashRefusal(const std::vector<NameClash>& clashes, const std::vector<GeneratedFileKind>& files,
                             const std::string& neuronC, const std::string& what);
