#pragma once
// Definitions of the fixture project "plant" changed so that a generated file would
// declare a name twice, one case for each list the generator declares from; and
// the texts the report of each holds ({dir} = the project's folder).
#include <functional>
#include <string>
#include <vector>

#include "support/TestEnvironment.h"

namespace clash {

struct Case {
    const char* what;
    std::function<void(const std::string& dir)> make;
    std::vector<std::string> said;
    bool header;    // iVars.h concerned: it is not written
    bool neuronC;   // the Neuron C files concerned: neither is written
};

// The lines of a text (each with its line end).
inline std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    for (size_t at = 0; at < text.size();) {
        const size_t end = text.find('\n', at);
        const size_t next = end == std::string::npos ? text.size() : end + 1;
        lines.push_back(text.substr(at, next - at));
        at = next;
    }
    return lines;
}

inline std::string Join(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& l : lines) text += l;
    return text;
}

// plant.lst with `line` put in as line `at` (from 1).
inline void InsertLine(const std::string& dir, size_t at, const std::string& line) {
    std::vector<std::string> lines = Lines(ReadFileBytes(dir + "plant.lst"));
    lines.insert(lines.begin() + static_cast<long>(at - 1), line + "\r\n");
    WriteFileBytes(dir + "plant.lst", Join(lines));
}

// An Init.ini of the list's predefined variables (its lines 1 to 49), with
// `extra` (whole records) after them, and the trailer.
inline void WriteInit(const std::string& dir, const std::vector<std::string>& extra) {
    const std::vector<std::string> list = Lines(ReadFileBytes(dir + "plant.lst"));
    std::vector<std::string> init(list.begin(), list.begin() + 49);
    for (const std::string& e : extra) init.push_back(e + "\r\n");
    init.push_back(list[58]);   // the variable block's trailer
    WriteFileBytes(dir + "Init.ini", Join(init));
}

inline std::string Variable(const std::string& name, int address) {
    return "\"" + name + "\",0,1,3,0,1," + std::to_string(address) +
           ",\"\",0,1,\"\",0,\"\",0,0,0,\"\",\"\",0,0,#FALSE#,#FALSE#";
}

inline std::vector<Case> Cases() {
    const std::string nv = "\"nvoTemp\",105,\"SNVT_temp_p\",\"output\",\"\",\"\",\"\",\"\",1,\"\",0,0,\"\"";
    return {
        {"a network variable named twice", [=](const std::string& dir) { InsertLine(dir, 62, nv); },
         {"plant.nc and plant.nc.old: \"nvoTemp\" of the network variable \"nvoTemp\" (line 61 of {dir}plant.lst) "
          "and of the network variable \"nvoTemp\" (line 62 of {dir}plant.lst)"},
         false, true},
        {"an enumeration named twice",
         [](const std::string& dir) {
             InsertLine(dir, 60, "\"Modes\",42,4,1,0,\"On\",\"\"");
             InsertLine(dir, 61, "\"Modes\",43,4,1,0,\"Off\",\"\"");
         },
         {"plant.nc.old: \"Modes\" of the enumeration \"Modes\" (line 60 of {dir}plant.lst) and of the enumeration "
          "\"Modes\" (line 61 of {dir}plant.lst)"},
         false, true},
        {"Init.ini naming Contrast on lines 1 and 50",
         [](const std::string& dir) { WriteInit(dir, {Variable("Contrast", 4096)}); },
         {"iVars.h and plant.nc.old: \"Contrast\" of the variable \"Contrast\" (line 1 of {dir}plant.lst) and of the "
          "variable \"Contrast\" (line 50 of {dir}Init.ini)"},
         true, true},
        {"Init.ini naming __Timer1Enable and Timer1Enable",
         [](const std::string& dir) { WriteInit(dir, {Variable("Timer1Enable", 100)}); },
         {"iVars.h: \"Timer1Enable\" of the variable \"__Timer1Enable\"", "(line 50 of {dir}Init.ini)"}, true, false},
        {"a variable and an enumeration of one name",
         [](const std::string& dir) { InsertLine(dir, 60, "\"Level\",42,4,1,0,\"On\",\"\""); },
         {"plant.nc.old: \"Level\" of the enumeration \"Level\" (line 60 of {dir}plant.lst) and of the variable "
          "\"Level\" (line 51 of {dir}plant.lst)"},
         false, true},
        {"a variable named as the counter of a polled network variable",
         [=](const std::string& dir) {
             std::vector<std::string> lines = Lines(ReadFileBytes(dir + "plant.lst"));
             lines[60] = "\"nvoTemp\",105,\"SNVT_temp_p\",\"output\",\"\",\"\",\"\",\"\",1,\"\",30,0,\"\"\r\n";
             WriteFileBytes(dir + "plant.lst", Join(lines));
             InsertLine(dir, 59, Variable("CntnvoTemp", 0));
         },
         {"plant.nc.old: \"CntnvoTemp\" of the variable \"CntnvoTemp\" (line 59 of {dir}plant.lst) and of the "
          "network variable \"nvoTemp\" (line 62 of {dir}plant.lst)"},
         false, true},
        {"a variable whose page define another variable bears",
         [](const std::string& dir) { InsertLine(dir, 59, Variable("Level_pg", 0)); },
         {"plant.nc.old: \"Level_pg\" of the variable \"Level\" (line 51 of {dir}plant.lst) and of the variable "
          "\"Level_pg\" (line 59 of {dir}plant.lst)"},
         false, true},
    };
}

// Definitions of "plant" changed so that a generated file would declare a name
// that no C compiler takes: from each list the generator declares names from (the
// list's variables in the older Neuron C file, Init.ini's variables in the header,
// with and without "__", enumerations, input and output network variables), each
// kind of fault (no identifier, a keyword of C, a word of the generated text, also
// as a page define).
inline std::vector<Case> UnfitCases() {
    const auto nv = [](const std::string& name, const char* io) {
        return "\"" + name + "\",105,\"SNVT_temp_p\",\"" + io + "\",\"\",\"\",\"\",\"\",1,\"\",30,0,\"\"";
    };
    const auto variable = [](const std::string& name) {
        return [=](const std::string& dir) { InsertLine(dir, 59, Variable(name, 0)); };
    };
    const auto enumeration = [](const std::string& name) {
        return [=](const std::string& dir) { InsertLine(dir, 60, "\"" + name + "\",42,4,1,0,\"On\",\"\""); };
    };
    const std::string notIdentifier = " is not an identifier (a letter or \"_\" first, then letters, digits and \"_\")";
    const std::string keyword = " is a keyword of C";
    const std::string word = " is a word the generated files use in their own text";
    return {
        {"a variable named as a keyword of C", variable("while"),
         {"plant.nc.old: \"while\" of the variable \"while\" (line 59 of {dir}plant.lst)" + keyword}, false, true},
        {"a variable whose name begins with a digit", variable("1abc"),
         {"plant.nc.old: \"1abc\" of the variable \"1abc\" (line 59 of {dir}plant.lst)" + notIdentifier}, false, true},
        {"a variable whose name holds a letter beyond ASCII", variable("T\xFCr"),
         {"plant.nc.old: \"T\xFCr\" of the variable \"T\xFCr\" (line 59 of {dir}plant.lst)" + notIdentifier}, false,
         true},
        {"a variable whose name holds a blank", variable("Flow temp"),
         {"plant.nc.old: \"Flow temp\" of the variable \"Flow temp\" (line 59 of {dir}plant.lst)" + notIdentifier},
         false, true},
        {"a variable named as the generator's own name", variable("MaxBuffer"),
         {"plant.nc.old: \"MaxBuffer\" of the variable \"MaxBuffer\" (line 59 of {dir}plant.lst)" + word}, false, true},
        {"a variable named as a word of Neuron C", variable("far"),
         {"plant.nc.old: \"far\" of the variable \"far\" (line 59 of {dir}plant.lst)" + word}, false, true},
        {"a variable whose page define is the generator's own name", variable("CONFIG_TABLE"),
         {"plant.nc.old: \"CONFIG_TABLE_pg\" of the variable \"CONFIG_TABLE\" (line 59 of {dir}plant.lst)" + word},
         false, true},
        {"a variable named as the preprocessor's operator", variable("defined"),
         {"plant.nc.old: \"defined\" of the variable \"defined\" (line 59 of {dir}plant.lst)" + word}, false, true},
        {"a variable named as a macro the preprocessor defines", variable("__FILE__"),
         {"plant.nc.old: \"__FILE__\" of the variable \"__FILE__\" (line 59 of {dir}plant.lst)" + word}, false, true},
        {"a variable of Init.ini whose name without its \"__\" is a macro the preprocessor defines",
         [](const std::string& dir) { WriteInit(dir, {Variable("____LINE__", 100)}); },
         {"iVars.h: \"__LINE__\" of the variable \"____LINE__\" (line 50 of {dir}Init.ini)" + word}, true, false},
        {"a variable of both files that is no identifier, with and without its \"__\"",
         [](const std::string& dir) { WriteInit(dir, {Variable("__a b", 4200)}); },
         {"plant.nc.old: \"__a b\" of the variable \"__a b\" (line 50 of {dir}Init.ini)" + notIdentifier,
          "iVars.h: \"a b\" of the variable \"__a b\" (line 50 of {dir}Init.ini)" + notIdentifier},
         true, true},
        {"a variable of Init.ini named as a keyword of C",
         [](const std::string& dir) { WriteInit(dir, {Variable("int", 100)}); },
         {"iVars.h: \"int\" of the variable \"int\" (line 50 of {dir}Init.ini)" + keyword}, true, false},
        {"a variable of Init.ini whose name without its \"__\" is a keyword of C",
         [](const std::string& dir) { WriteInit(dir, {Variable("__struct", 100)}); },
         {"iVars.h: \"struct\" of the variable \"__struct\" (line 50 of {dir}Init.ini)" + keyword}, true, false},
        {"an enumeration named as a word of Neuron C", enumeration("eeprom"),
         {"plant.nc.old: \"eeprom\" of the enumeration \"eeprom\" (line 60 of {dir}plant.lst)" + word}, false, true},
        {"an enumeration whose name is no identifier", enumeration("Mode-1"),
         {"plant.nc.old: \"Mode-1\" of the enumeration \"Mode-1\" (line 60 of {dir}plant.lst)" + notIdentifier}, false,
         true},
        {"an output network variable named as a word of Neuron C",
         [=](const std::string& dir) { InsertLine(dir, 62, nv("network", "output")); },
         {"plant.nc and plant.nc.old: \"network\" of the network variable \"network\" (line 62 of {dir}plant.lst)" +
          word},
         false, true},
        {"an input network variable whose name begins with a digit",
         [=](const std::string& dir) { InsertLine(dir, 62, nv("2nviA", "input")); },
         {"plant.nc and plant.nc.old: \"2nviA\" of the network variable \"2nviA\" (line 62 of {dir}plant.lst)" +
          notIdentifier},
         false, true},
    };
}

// A variable record of the list: its type, bytes and elements, its source and
// destination, and its memory (0 RAM, 1 Data-Flash, 2 the card).
inline std::string Record(const std::string& name, int typ, int bytes, int elements, const std::string& source = "",
                          const std::string& destination = "", int memory = 0) {
    return "\"" + name + "\"," + std::to_string(typ) + "," + std::to_string(bytes) + ",5,0," + std::to_string(elements) +
           ",0,\"\",0,1,\"" + source + "\",,\"" + destination + "\",0,0,0,\"\",\"\",0," + std::to_string(memory) +
           ",#FALSE#,#FALSE#";
}

// "plant" with an array in RAM, one in Data-Flash and one on the card, an element
// alias of each (`histAlias` the one of the RAM array, on line 62) and one of the
// predefined variable Contrast (an address of iVars.h); then `more` (records).
inline void AddArraysAndAliases(const std::string& dir, const std::string& histAlias = Record("Hist<3>", 5, 2, 1),
                                const std::vector<std::string>& more = {}) {
    std::vector<std::string> records = {Record("Hist", 5, 20, 10), Record("Flash", 1, 8, 4, "", "", 1),
                                        Record("Card", 0, 16, 16, "", "", 2), histAlias,
                                        Record("Flash<0>", 1, 2, 1), Record("Card<15>", 0, 1, 1),
                                        Record("Contrast<0>", 0, 1, 1),
                                        // a source that names no definition is written nowhere
                                        Record("Flash<2>", 1, 2, 1, "NoSuchSource")};
    records.insert(records.end(), more.begin(), more.end());
    for (size_t i = 0; i < records.size(); ++i) InsertLine(dir, 59 + i, records[i]);
}

// An element alias used where the older Neuron C file would write its name: with
// a source, with a destination, and as another variable's source. Each is refused
// by the exports, naming the alias and the use, and named once in a warning by the
// runs that make an image.
inline std::vector<Case> AliasUseCases() {
    const std::string alias = "plant.nc.old: \"Hist<3>\" of the variable \"Hist<3>\" (line 62 of {dir}plant.lst) is an "
                              "element alias, which has no address defines of its own, and would be written ";
    return {
        {"an alias with a source",
         [](const std::string& dir) { AddArraysAndAliases(dir, Record("Hist<3>", 5, 2, 1, "Temp")); },
         {alias + "for its source \"Temp\""}, false, true},
        {"an alias with a destination",
         [](const std::string& dir) { AddArraysAndAliases(dir, Record("Hist<3>", 5, 2, 1, "", "nvoTemp")); },
         {alias + "for its destination \"nvoTemp\""}, false, true},
        {"an alias that another variable takes as its source",
         [](const std::string& dir) {
             AddArraysAndAliases(dir, Record("Hist<3>", 5, 2, 1), {Record("Follow", 5, 2, 1, "Hist<3>")});
         },
         {alias + "for the variable \"Follow\", which takes it as its source"}, false, true},
    };
}

// The text with every "{dir}" replaced by the folder.
inline std::string InDir(std::string text, const std::string& dir) {
    for (size_t at; (at = text.find("{dir}")) != std::string::npos;) text.replace(at, 5, dir);
    return text;
}

}  // namespace clash
