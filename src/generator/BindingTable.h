#pragma once
// The table of bindings of one generation: for every source text (a network
// variable, one of its elements or members, or a variable) the variables that
// take their value from it, in slot order, and for each element a received
// value of an input network variable reaches, where in the variable it goes and
// whether it converts. It is made once, when the generation has read the project
// back, and both generated forms are written from it: the handlers, copies and
// output pointer of the older Neuron C file, and the link table of the image.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

void MakeGenerationBindings();

// A variable a received value goes into.
struct Feed {
    int16_t slot = 0;
    int32_t offset = 0;        // bytes past the variable's address: its element or time field
    bool asItStands = false;   // a field of a time value: copied as it stands, not converted
};

class BindingTable {
public:
    // Made from the variables as they stand; in charge while it lives unless a
    // table already is (then it holds nothing and answers nothing).
    BindingTable();
    ~BindingTable();
    BindingTable(const BindingTable&) = delete;
    BindingTable& operator=(const BindingTable&) = delete;

    // The slots whose source is exactly source, ascending.
    const std::vector<int16_t>& Exactly(const std::string& source) const;
    // The first slot at or after start (0 or more) whose source is exactly
    // source; MaxVars when none.
    int NextExactly(int start, const std::string& source) const;
    // The first slot at or after start (0 or more) whose source is head or goes
    // on from it with "." or "["; MaxVars when none.
    int NextContinuing(int start, const std::string& head) const;
    // Where the value of the input element path (a Neuron C expression such as
    // "nviA[3].value"; a text element without its character subscript) goes, in slot order: the variables bound to it, element e
    // of an array variable bound by "N[k]" (the path's own "[e]" read as "[k]"),
    // and the field of a date or time variable bound whole to a network variable
    // whose type has no whole-value element (the time members of SNVT_date_cal or
    // SNVT_alarm). Only slots from start on.
    std::vector<Feed> ElementFeeds(const std::string& path, int start = 0) const;

private:
    struct Entry {
        std::string source;
        int16_t slot = 0;
    };
    explicit BindingTable(bool takeCharge);
    void Fill();
    std::vector<Entry> entries_;   // the bound slots by source, then by slot
    std::unordered_map<std::string, std::vector<int16_t>> exactly_;
    mutable std::unordered_map<std::string, std::vector<int16_t>> continuing_;   // head -> slots, ascending
    bool active_ = false;

    friend void MakeGenerationBindings();
};

// The table in charge; nothing when none is.
const BindingTable* TheBindingTable();

// One generation: while the outermost one lives, the table made by
// MakeGenerationBindings stays in charge, for the Neuron C files and the image
// parts made after them alike. An inner one leaves the outer one in charge.
class GenerationBindings {
public:
    GenerationBindings();
    ~GenerationBindings();
    GenerationBindings(const GenerationBindings&) = delete;
    GenerationBindings& operator=(const GenerationBindings&) = delete;
};
// Makes the generation's table from the variables as they stand (after the
// project was read back), replacing one made before. Without an open
// generation it does nothing.
void MakeGenerationBindings();
