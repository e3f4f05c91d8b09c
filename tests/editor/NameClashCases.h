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
    std::string written = "";   // an alias case: a piece of the line the older file would hold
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
        {"a variable named as the preprocessor's counter", variable("__COUNTER__"),
         {"plant.nc.old: \"__COUNTER__\" of the variable \"__COUNTER__\" (line 59 of {dir}plant.lst)" + word}, false,
         true},
        {"a variable named as the preprocessor's pragma operator", variable("_Pragma"),
         {"plant.nc.old: \"_Pragma\" of the variable \"_Pragma\" (line 59 of {dir}plant.lst)" + word}, false, true},
        {"a variable named as the preprocessor's include test", variable("__has_include"),
         {"plant.nc.old: \"__has_include\" of the variable \"__has_include\" (line 59 of {dir}plant.lst)" + word},
         false, true},
        {"a variable of Init.ini whose name without its \"__\" is the preprocessor's pragma operator",
         [](const std::string& dir) { WriteInit(dir, {Variable("___Pragma", 100)}); },
         {"iVars.h: \"_Pragma\" of the variable \"___Pragma\" (line 50 of {dir}Init.ini)" + word}, true, false},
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
// destination, its memory (0 RAM, 1 Data-Flash, 2 the card) and saving cycle.
inline std::string Record(const std::string& name, int typ, int bytes, int elements, const std::string& source = "",
                          const std::string& destination = "", int memory = 0, int savingCycle = 0) {
    return "\"" + name + "\"," + std::to_string(typ) + "," + std::to_string(bytes) + ",5,0," + std::to_string(elements) +
           ",0,\"\",0,1,\"" + source + "\",,\"" + destination + "\",0,0," + std::to_string(savingCycle) +
           ",\"\",\"\",0," + std::to_string(memory) + ",#FALSE#,#FALSE#";
}

// "plant" with an array in RAM, one in Data-Flash and one on the card, an element
// alias of each (`histAlias` the one of the RAM array, on line 62) and one of the
// predefined variable Contrast (an address of iVars.h); then `more` (records, from
// line 67 on).
inline void AddArraysAndAliases(const std::string& dir, const std::string& histAlias = Record("Hist<3>", 5, 2, 1),
                                const std::vector<std::string>& more = {}) {
    std::vector<std::string> records = {Record("Hist", 5, 20, 10), Record("Flash", 1, 8, 4, "", "", 1),
                                        Record("Card", 0, 16, 16, "", "", 2), histAlias,
                                        Record("Flash<0>", 1, 2, 1), Record("Card<15>", 0, 1, 1),
                                        Record("Contrast<0>", 0, 1, 1),
                                        Record("Flash<2>", 1, 2, 1)};
    records.insert(records.end(), more.begin(), more.end());
    for (size_t i = 0; i < records.size(); ++i) InsertLine(dir, 59 + i, records[i]);
}

// The SNVT list's entries of the text type SNVT_str_asc (36) and the time type
// SNVT_time_stamp (84), to append to a list that lacks them.
inline std::string TextAndTimeTypes() {
    std::string types = "\r\nType ID: 36\r\nName: SNVT_str_asc\r\nCmt: Character string\r\nFmt: %s\r\nLen: 31\r\n"
                        "Flds: 1\r\nType: array [31] of unsigned char\r\nRange: 0,FF\r\nScale: 1,0,0\r\nOffset: 0\r\n"
                        "Size: 31\r\nUnits: characters\r\n\r\nType ID: 84\r\nName: SNVT_time_stamp\r\nCmt: Time stamp\r\n"
                        "Fmt: %u/%u/%u %u:%u:%u\r\nLen: 7\r\nFlds: 6\r\nType: struct of 6 fields\r\n";
    const char* const fields[] = {"year", "month", "day", "hour", "minute", "second"};
    for (int f = 0; f < 6; ++f)
        types += std::string("  ") + fields[f] + (f == 0 ? " is unsigned long" : " is unsigned short") +
                 "\r\nRange: 0,FF\r\nScale: 1,0,0\r\nOffset: " + std::to_string(f == 0 ? 0 : f + 1) + "\r\nSize: " +
                 (f == 0 ? "2" : "1") + "\r\nUnits: " + fields[f] + "\r\n";
    return types;
}

// The input network variables the handlers are written for, after plant's output
// nvoTemp: a temperature (nviTemp), an array of three (nviLevels), a text (nviText)
// and a time stamp (nviTime); the two types plant's SNVT list lacks join it.
inline void AddInputs(const std::string& dir) {
    std::vector<std::string> lines = Lines(ReadFileBytes(dir + "plant.lst"));
    size_t end = 0;
    while (end < lines.size() && lines[end].find("\".TypeID\"") == std::string::npos) ++end;
    const std::vector<std::string> inputs = {
        "\"nviTemp\",105,\"SNVT_temp_p\",\"input\",\"\",\"\",\"\",\"\",1,\"\",0,0,\"\"\r\n",
        "\"nviLevels\",105,\"SNVT_temp_p\",\"input\",\"\",\"\",\"\",\"\",3,\"\",0,0,\"\"\r\n",
        "\"nviText\",36,\"SNVT_str_asc\",\"input\",\"\",\"\",\"\",\"\",1,\"\",0,0,\"\"\r\n",
        "\"nviTime\",84,\"SNVT_time_stamp\",\"input\",\"\",\"\",\"\",\"\",1,\"\",0,0,\"\"\r\n"};
    lines.insert(lines.begin() + static_cast<long>(end), inputs.begin(), inputs.end());
    WriteFileBytes(dir + "plant.lst", Join(lines));
    WriteFileBytes(dir + "SNVT.lst", ReadFileBytes(dir + "SNVT.lst") + TextAndTimeTypes());
}

// An element alias at each place where a writer of the older Neuron C file would
// spell its name: the clock function, each part of the output-pointer function
// (a block's head, the destination part, the bound part, its propagation calls and
// event entries), each part of the input handlers (scalar, array and element
// copies, their propagation, the time and character members) and each copy writer
// that follows a value on. Each place comes of a source or destination that no
// list offers (one given to an alias, or one naming an alias): Open and the
// exports name that text once, in the words of the judge of bindings, and the
// runs that make an image name it once in a warning; `written` is a piece of the
// line that would hold the alias.
inline std::vector<Case> AliasUseCases() {
    // No list offers an alias a source or a destination, nor offers an alias to
    // another variable.
    const auto given = [](const std::string& alias, int line, const std::string& text, bool source) {
        return "plant.nc.old: \"" + text + "\" of the variable \"" + alias + "\" (line " + std::to_string(line) +
               " of {dir}plant.lst) is a " +
               (source ? "source the older file cannot copy as meant" : "destination the older file cannot assign to") +
               ": it is given to the element alias \"" + alias + "\", which takes no " +
               (source ? "source" : "destination") + ": an element alias has no address defines of its own";
    };
    const auto src = [=](const std::string& text) { return given("Hist<3>", 62, text, true); };
    const auto dst = [=](const std::string& text) { return given("Hist<3>", 62, text, false); };
    const auto naming = [](const std::string& variable, bool source) {
        return "plant.nc.old: \"Hist<3>\" of the variable \"" + variable + "\" (line 67 of {dir}plant.lst) is a " +
               (source ? "source the older file cannot copy as meant" : "destination the older file cannot assign to") +
               ": it names the element alias \"Hist<3>\": an element alias has no address defines of its own";
    };
    const auto with = [](const std::string& alias, std::vector<std::string> more, bool inputs = false) {
        return [=](const std::string& dir) {
            AddArraysAndAliases(dir, alias, more);
            if (inputs) AddInputs(dir);
        };
    };
    const std::string histAlias = "Hist<3>";
    const std::string stamps = Record("Stamps", 32, 28, 4), texts = Record("Texts", 16, 20, 4);
    return {
        {"an alias fed from the device clock", with(Record(histAlias, 5, 2, 1, "InternalTime"), {}),
         {src("InternalTime")}, false, true,
         "    write_ext_mem( Hist<3>_pg, Hist<3>_adr, &bakbuffer"},
        {"an alias fed from the device clock that has a destination",
         with(Record(histAlias, 5, 2, 1, "InternalTime", "nvoTemp"), {}),
         {src("InternalTime"),
          dst("nvoTemp")},
         false, true,
         "    NVoutVarZeiger( &Hist<3>, &bakbuffer);"},
        {"an alias with a destination", with(Record(histAlias, 5, 2, 1, "", "nvoTemp"), {}),
         {dst("nvoTemp")}, false, true, " if ((VarZeiger->page == Hist<3>_pg)"},
        {"an alias that another variable takes as its source",
         with(Record(histAlias, 5, 2, 1), {Record("Follow", 5, 2, 1, "Hist<3>")}),
         {naming("Follow", true)}, false, true,
         " if ((VarZeiger->page == Hist<3>_pg)"},
        {"an alias with a source", with(Record(histAlias, 5, 2, 1, "Temp"), {}), {src("Temp")},
         false, true, "      write_ext_mem( Hist<3>_pg, Hist<3>_adr, &ScaleBuffer"},
        {"an alias that is another variable's destination",
         with(Record(histAlias, 5, 2, 1), {Record("Feed", 5, 2, 1, "", "Hist<3>")}),
         {naming("Feed", false)}, false,
         true,
         "      Hist<3> = (ptr->buf_uns08);"},
        {"an alias that is a text variable's destination",
         with(Record(histAlias, 5, 2, 1), {Record("Note", 16, 5, 1, "", "Hist<3>")}),
         {naming("Note", false)}, false,
         true,
         "Hist<3> = (ptr->buf_UNS[0]);"},
        {"an alias with a source that another variable takes as its source",
         with(Record(histAlias, 5, 2, 1, "Temp"), {Record("Follow", 5, 2, 1, "Hist<3>")}),
         {src("Temp"),
          naming("Follow", true)}, false, true,
         "      NVoutVarZeiger( add2_addr( Hist<3>_pg, Hist<3>_adr, 0 ), &ScaleBuffer);"},
        {"an alias with a source and a destination", with(Record(histAlias, 5, 2, 1, "Temp", "nvoTemp"), {}),
         {src("Temp"), dst("nvoTemp")}, false, true,
         "      NVoutVarZeiger( add2_addr( Hist<3>_pg, Hist<3>_adr, 0 ), &ScaleBuffer);"},
        {"an alias that logs the updates of a variable bound to an input",
         with(Record(histAlias, 5, 2, 1, "Relay", "", 0, 18), {Record("Relay", 5, 2, 1, "nviTemp")}, true),
         {src("Relay")}, false, true,
         "   SaveUpdateEvent( Hist<3>_pg, Hist<3>_adr, __Hist<3>_Time_pg"},
        {"an alias bound to an input", with(Record(histAlias, 5, 2, 1, "nviTemp"), {}, true),
         {src("nviTemp")}, false, true,
         "   write_ext_mem( Hist<3>_pg, Hist<3>_adr, &rbuffer, (UNS08) sizeof(rbuffer.buf_sgn16));"},
        {"an alias bound to an input that has a destination",
         with(Record(histAlias, 5, 2, 1, "nviTemp", "nvoTemp"), {}, true),
         {src("nviTemp"), dst("nvoTemp")}, false, true,
         "   NVoutVarZeiger( add2_addr( Hist<3>_pg, Hist<3>_adr, 0), &rbuffer);"},
        {"an alias bound to each element of an array input", with(Record(histAlias, 5, 2, 1, "nviLevels[k]"), {}, true),
         {src("nviLevels[k]")},
         false, true,
         "   Schreibe_Ext_RAM( add2_addr( Hist<3>_pg, Hist<3>_adr, (k * 2)) , &rbuffer"},
        {"an alias bound to one element of an array input", with(Record(histAlias, 5, 2, 1, "nviLevels[1]"), {}, true),
         {src("nviLevels[1]")}, false, true,
         "   write_ext_mem( Hist<3>_pg, Hist<3>_adr, &rbuffer, (UNS08) sizeof(rbuffer.buf_sgn16));"},
        {"an alias bound to a variable that is bound to an input",
         with(Record(histAlias, 5, 2, 1, "Relay"), {Record("Relay", 5, 2, 1, "nviTemp")}, true),
         {src("Relay")}, false, true,
         "   write_ext_mem( Hist<3>_pg, Hist<3>_adr, &rbuffer, (UNS08) sizeof(rbuffer.buf_sgn16));"},
        {"a time alias bound to a time input",
         with(Record("Flash<1>", 1, 2, 1), {stamps, Record("Stamps<1>", 32, 7, 1, "nviTime")}, true),
         {given("Stamps<1>", 68, "nviTime", true)}, false, true,
         "   write_ext_mem( Stamps<1>_pg, Stamps<1>_adr, &rbuffer, (UNS08) sizeof(rbuffer.buf_time));"},
        {"a time alias bound to a time variable that is bound to an input",
         with(Record("Flash<1>", 1, 2, 1),
              {stamps, Record("Stamps<1>", 32, 7, 1, "Clock"), Record("Clock", 32, 7, 1, "nviTime")}, true),
         {given("Stamps<1>", 68, "Clock", true)}, false, true,
         "   write_ext_mem( Stamps<1>_pg, Stamps<1>_adr, &rbuffer, (UNS08) sizeof(rbuffer.buf_time));"},
        {"a text alias bound to a text input",
         with(Record("Flash<1>", 1, 2, 1), {texts, Record("Texts<1>", 16, 5, 1, "nviText")}, true),
         {given("Texts<1>", 68, "nviText", true)}, false, true,
         "   write_ext_mem( Texts<1>_pg, Texts<1>_adr, &rbuffer, 5);"},
        {"a text alias bound to a text variable that is bound to an input",
         with(Record("Flash<1>", 1, 2, 1),
              {texts, Record("Texts<1>", 16, 5, 1, "Label"), Record("Label", 16, 5, 1, "nviText")}, true),
         {given("Texts<1>", 68, "Label", true)}, false, true,
         "   write_ext_mem( Texts<1>_pg, Texts<1>_adr, &rbuffer, (UNS08) 5);"},
    };
}

// The text with every "{dir}" replaced by the folder.
inline std::string InDir(std::string text, const std::string& dir) {
    for (size_t at; (at = text.find("{dir}")) != std::string::npos;) text.replace(at, 5, dir);
    return text;
}

}  // namespace clash
