// Which variables each input network variable feeds, in the two generated forms
// of one project: the handlers of the older Neuron C file (built by the program as
// a process and by Export > NeuronC) and the link table of the File-Transfer
// export. Per input, per element of an input and per variable (the copies the
// older file writes after a write into it, and its block of NVoutVarZeiger) both
// forms reach the same variables: on the example as it stands and with references
// where one name begins another, on one project holding every binding form the
// lists offer, and on the plant fixture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>
#include <sys/wait.h>

#include "data/Lookups.h"
#include "data/Tables.h"
#include "generator/CopyWriters.h"
#include "generator/FileTransferExport.h"
#include "generator/GenerationRun.h"
#include "generator/NeuronCExport.h"
#include "BatchBuildProcess.h"
#include "NameClashCases.h"
#include "PlantProjectSupport.h"

namespace fs = std::filesystem;

namespace {

using Names = std::set<std::string>;

// What a handler writes: into which variables, with how many bytes, in its main
// part and in the block of each element (-1: outside every element block).
struct Write {
    std::string name;
    int bytes = 0;
    int element = -1;
};
using Handlers = std::map<std::string, std::vector<Write>>;

int BufferMemberBytes(const std::string& member) {
    static const std::map<std::string, int> bytes = {{"buf_uns08", 1}, {"buf_sgn08", 1}, {"buf_uns16", 2},
                                                     {"buf_sgn16", 2}, {"buf_sgn32", 4}, {"buf_float", 4},
                                                     {"buf_time", 7}};
    const auto found = bytes.find(member);
    return found == bytes.end() ? -1 : found->second;
}

// The writes of every "when (nv_update_occurs(...))" block of the older file.
Handlers ReadHandlers(const std::string& text) {
    static const std::regex write(R"((?:write_ext_mem|Schreibe_Ext_RAM)\( (?:add2_addr\( )?([A-Za-z_]\w*)_pg, )");
    static const std::regex bySizeof(R"(sizeof\(\w+\.(\w+)\)\);$)");
    static const std::regex byCount(R"(, (?:\(UNS08\) )?(\d+)\);$)");
    static const std::regex element(R"(^   if \(k == (\d+)\)$)");
    Handlers handlers;
    std::vector<Write>* current = nullptr;
    int block = -1;
    for (std::string line : clash::Lines(text)) {
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
        std::smatch m;
        if (line.starts_with("when (nv_update_occurs(")) {
            const std::string nv = line.substr(23, line.find(')') - 23);
            current = &handlers[nv];
            block = -1;
        } else if (!current) {
            continue;
        } else if (line == "}") {
            current = nullptr;
        } else if (std::regex_match(line, m, element)) {
            block = std::stoi(m[1]);
        } else if (line == "   }") {
            block = -1;
        } else if (std::regex_search(line, m, write)) {
            Write w{m[1], -1, block};
            std::smatch size;
            if (std::regex_search(line, size, bySizeof))
                w.bytes = BufferMemberBytes(size[1]);
            else if (std::regex_search(line, size, byCount))
                w.bytes = std::stoi(size[1]);
            current->push_back(w);
        }
    }
    return handlers;
}

Names WrittenBy(const std::vector<Write>& writes, int element) {
    Names names;
    for (const Write& w : writes)
        if (element == -2 || w.element == element) names.insert(w.name);
    return names;
}

// The variables the link table's records from `first` on reach: each record of
// the chain writes its destination, and where it says that the destination has
// links of its own, the records whose source is that address go on from there.
void Reached(int first, Names& names, std::set<int32_t>& followed) {
    // The variable at the address, or the array or time value holding it.
    const auto nameAt = [](int32_t page, int32_t addr) {
        for (const tVariable& v : gVar) {
            if (v.Name.empty() || v.Name.find('<') != std::string::npos) continue;
            const tLocation at = DeviceLocation(v.Adresse);
            if (at.Page == page && addr >= at.Offset && addr < at.Offset + std::max<int32_t>(v.Bytes, 1)) return v.Name;
        }
        return std::string();
    };
    std::set<int> seen;
    for (int r = first; r >= 0 && seen.insert(r).second;) {
        const tNVTab& rec = gRun.NVTab[static_cast<size_t>(r)];
        r = rec.NextRec > 0 ? rec.NextRec : -1;   // 0: the chain ends
        if (rec.DstPage == 255 || (rec.DstPage == 0 && rec.DstAddr == 0)) continue;   // an output or nothing
        const std::string name = nameAt(rec.DstPage, rec.DstAddr);
        EXPECT_NE(name, "") << "a record writes to no variable's address";
        if (name.empty()) continue;
        names.insert(name);
        if ((rec.RecFlags & nvflag::HasLinks) == 0 || !followed.insert(rec.DstPage * 4096 + rec.DstAddr).second) continue;
        for (int v = gRun.NVInputElementCount; v < gRun.NVTabVarEnd; ++v) {
            const tNVTab& from = gRun.NVTab[static_cast<size_t>(v)];
            if (from.SrcPage == rec.DstPage && from.SrcAddr == rec.DstAddr) Reached(v, names, followed);
        }
    }
}

void Reached(int first, Names& names) {
    std::set<int32_t> followed;
    Reached(first, names, followed);
}

// The index of the array element that the Neuron C expression `path` of an
// element of `nv` lies in ("nviArr[3].value" -> 3), read as a number; -1 when
// the path names no element of nv.
int ElementIndexOf(const std::string& path, const std::string& nv) {
    std::smatch m;
    static const std::regex element(R"(^([A-Za-z_]\w*)\[(\d+)\])");
    if (!std::regex_search(path, m, element) || m[1] != nv) return -1;
    return std::stoi(m[2]);
}

// What the link table binds to the input network variable `nv`: with `element`
// -2 all its elements, else the elements of that element of an array.
Names LinkedTo(const std::string& nv, int element) {
    Names names;
    for (int i = 0; i < gRun.NVInputElementCount; ++i) {
        const tNVElement& e = gRun.NVElements[static_cast<size_t>(i)];
        if (gNV[static_cast<size_t>(e.NVSlot)].Name != nv) continue;
        if (element != -2 && ElementIndexOf(e.Path, nv) != element) continue;
        Reached(i, names);
    }
    return names;
}

// ---- Per network-variable element and per variable ----

// The element a reference of the older file stands for, as the link table keys
// it: a character member without the "[0]" of its first character.
std::string ElementKey(const tNVElement& e) {
    std::string key = e.Path;
    if (e.ElemType == 16 && key.find('[') != std::string::npos) key = key.substr(0, key.rfind('['));
    return key;
}

// True when the time value `ref` ("nviTs", "nviTs[k]") has an element of its own
// (SNVT_time_stamp), rather than being reached through its time members.
bool HasWholeTimeElement(const std::string& ref) {
    static const std::regex index(R"(^([A-Za-z_]\w*)\[\d+\])");
    for (int i = 0; i < gRun.NVInputElementCount; ++i) {
        const tNVElement& e = gRun.NVElements[static_cast<size_t>(i)];
        if (e.ElemType == 32 && std::regex_replace(e.Path, index, "$1[k]") == ref) return true;
    }
    return false;
}

// Per element of each input network variable, the variables its handler writes
// for it: the lines after the element's receive line (its member, its
// characters, or the time fields read from it), those of an "if (k == e)" block
// for element e only, the others for every element of an array.
std::map<std::string, Names> HandlerWritesPerElement(const std::string& text) {
    static const std::regex receive(R"(^   (?:rbuffer\.\w+ = |memcpy\(&rbuffer,&|\{ rbuffer\.name\[l\] = |rbuffer\.name\[0\] = )([A-Za-z_][\w.\[\]]*?)(?:;|,sizeof.*|\[l\]; \})$)");
    static const std::regex timeField(R"(^   rbuffer\.buf_time\.(\w+) = ([A-Za-z_][\w\[\]]*)\.\w+;$)");
    static const std::regex write(R"((?:write_ext_mem|Schreibe_Ext_RAM)\( (?:add2_addr\( )?([A-Za-z_]\w*)_pg, )");
    static const std::regex element(R"(^   if \(k == (\d+)\)$)");
    std::map<std::string, Names> written;
    int elements = 1;
    std::set<std::string> refs;   // the references the lines now written belong to
    bool timePart = false;
    int block = -1;
    bool inHandler = false;
    for (std::string line : clash::Lines(text)) {
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
        std::smatch m;
        if (line.starts_with("when (nv_update_occurs(")) {
            const std::string nv = line.substr(23, line.find(')') - 23);
            const int s = FindNetworkVariable(nv);
            elements = s >= 0 ? std::max<int>(gNV[static_cast<size_t>(s)].Array, 1) : 1;
            refs.clear();
            timePart = false;
            block = -1;
            inHandler = true;
        } else if (!inHandler) {
            continue;
        } else if (line == "}") {
            inHandler = false;
        } else if (std::regex_match(line, m, timeField)) {
            if (!timePart) refs.clear();
            timePart = true;
            const std::string whole = m[2];
            refs.insert(HasWholeTimeElement(whole) ? whole : whole + "." + std::string(m[1]));
        } else if (std::regex_match(line, m, receive)) {
            refs = {m[1]};
            timePart = false;
        } else if (std::regex_match(line, m, element)) {
            block = std::stoi(m[1]);
        } else if (line == "   }") {
            block = -1;
        } else if (std::regex_search(line, m, write)) {
            EXPECT_FALSE(refs.empty()) << "a write before any receive line: " << line;
            for (const std::string& ref : refs) {
                if (block >= 0)
                    written[ElementRef(ref, block)].insert(m[1]);
                else if (ref.find("[k]") != std::string::npos)
                    for (int e = 0; e < elements; ++e) written[ElementRef(ref, e)].insert(m[1]);
                else
                    written[ref].insert(m[1]);
            }
        }
    }
    return written;
}

// Per element of each input network variable, the variables the link table
// reaches from the element's record.
std::map<std::string, Names> LinkedPerElement() {
    std::map<std::string, Names> linked;
    for (int i = 0; i < gRun.NVInputElementCount; ++i) {
        Names names;
        Reached(i, names);
        if (!names.empty()) linked[ElementKey(gRun.NVElements[static_cast<size_t>(i)])].merge(names);
    }
    return linked;
}

// The blocks of NVoutVarZeiger: per variable, the variables its block writes and
// those it passes its value on to through a further call.
struct PointerBlock {
    Names writes, calls;
};
std::map<std::string, PointerBlock> OutputPointerBlocks(const std::string& text) {
    static const std::regex head(R"(if \(\(VarZeiger->page == ([A-Za-z_]\w*)_pg\))");
    static const std::regex write(R"(write_ext_mem\( ([A-Za-z_]\w*)_pg, )");
    static const std::regex call(R"(NVoutVarZeiger\( add2_addr\( ([A-Za-z_]\w*)_pg, )");
    std::map<std::string, PointerBlock> blocks;
    bool inFunction = false;
    PointerBlock* current = nullptr;
    for (std::string line : clash::Lines(text)) {
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
        std::smatch m;
        if (line.starts_with("void NVoutVarZeiger(")) {
            inFunction = true;
        } else if (!inFunction) {
            continue;
        } else if (line == "}") {
            break;
        } else if (std::regex_search(line, m, head)) {
            current = &blocks[m[1]];
        } else if (current && std::regex_search(line, m, write)) {
            current->writes.insert(m[1]);
        } else if (current && std::regex_search(line, m, call)) {
            current->calls.insert(m[1]);
        }
    }
    return blocks;
}

// Everything that writing into `name` goes on to write through the function's
// blocks: its block's writes, and the blocks of what it writes and calls.
void ThroughPointer(const std::map<std::string, PointerBlock>& blocks, const std::string& name, Names& names,
                    std::set<std::string>& seen) {
    if (!seen.insert(name).second) return;
    const auto found = blocks.find(name);
    if (found == blocks.end()) return;
    for (const std::string& w : found->second.writes) {
        names.insert(w);
        ThroughPointer(blocks, w, names, seen);
    }
    for (const std::string& c : found->second.calls) ThroughPointer(blocks, c, names, seen);
}

// The variables the older file copies the value of the variable in slot into
// once it has been written: the copy chain the handlers write after it (each
// copy that has a destination calling the function for it), and the function's
// block for it.
struct OlderCopies {
    Names chain, pointer;
};
OlderCopies OlderFileCopies(int slot, const std::map<std::string, PointerBlock>& blocks) {
    static const std::regex write(R"((?:write_ext_mem|Schreibe_Ext_RAM)\( (?:add2_addr\( )?([A-Za-z_]\w*)_pg, )");
    static const std::regex call(R"(NVoutVarZeiger\( add2_addr\( ([A-Za-z_]\w*)_pg, )");
    const tVariable& v = gVar[static_cast<size_t>(slot)];
    std::string text;
    if (v.Typ >= 16 && v.Typ <= 31)
        WriteTextCopies(text, "   ", slot, false);
    else if (v.Typ >= 32 && v.Typ <= 37)
        WriteTimeCopies(text, slot, 0);
    else
        WriteBoundVarCopies(text, slot, false);
    OlderCopies copies;
    std::set<std::string> seen{v.Name};
    for (const std::string& line : clash::Lines(text)) {
        std::smatch m;
        if (std::regex_search(line, m, write)) {
            copies.chain.insert(m[1]);
            ThroughPointer(blocks, m[1], copies.chain, seen);
        } else if (std::regex_search(line, m, call)) {
            ThroughPointer(blocks, m[1], copies.chain, seen);
        }
    }
    std::set<std::string> fromBlock{};
    ThroughPointer(blocks, v.Name, copies.pointer, fromBlock);
    copies.pointer.erase(v.Name);
    return copies;
}

// The variables the link table's records of the variable (its own and those of
// its elements) reach.
Names LinkedFromVariable(const std::string& name) {
    Names names;
    for (int r = gRun.NVInputElementCount; r < gRun.NVTabVarEnd; ++r) {
        const std::string& comment = gRun.NVTab[static_cast<size_t>(r)].RecComment;
        if (comment == name || (comment.starts_with(name + "[") && comment.back() == ']')) Reached(r, names);
    }
    names.erase(name);
    return names;
}

// The project just exported (Export > NeuronC into `older`, then the
// File-Transfer export): per input element and per variable, the older file and
// the link table give the same variables.
void ExpectOneAnswerPerElementAndVariable(const std::string& older) {
    {
        SCOPED_TRACE("per network-variable element");
        const std::map<std::string, Names> handlers = HandlerWritesPerElement(older), linked = LinkedPerElement();
        EXPECT_EQ(handlers, linked);
    }
    const std::map<std::string, PointerBlock> blocks = OutputPointerBlocks(older);
    for (int i = 0; i < MaxVars; ++i) {
        const tVariable& v = gVar[static_cast<size_t>(i)];
        if (v.Name.empty() || IsElementAlias(v.Name)) continue;
        SCOPED_TRACE("the variable " + v.Name);
        const Names linked = LinkedFromVariable(v.Name);
        const OlderCopies copies = OlderFileCopies(i, blocks);
        EXPECT_EQ(copies.chain, linked) << "the copy chain after a write into it";
        if (v.Array == 1) {
            EXPECT_EQ(copies.pointer, linked) << "its block of NVoutVarZeiger";
        }
    }
}

struct Case {
    const char* what;
    std::vector<std::string> inputs;    // network variables added to the example
    std::vector<std::string> records;   // variables added next to OutsideTemp, in this order and reversed
    bool textAndTime;                   // the example's SNVT list gets SNVT_str_asc and SNVT_time_stamp
    std::map<std::string, Names> handlers;   // every input's handler: the variables it writes
    std::map<int, Names> elements;           // nviArr's element blocks: the variables each writes
    bool wholeList = false;                  // the project takes the program's whole SNVT list
};

std::string Input(const std::string& name, int typeId, const std::string& type, int elements = 1) {
    return "\"" + name + "\"," + std::to_string(typeId) + ",\"" + type + "\",\"input\",\"\",\"\",\"\",\"\"," +
           std::to_string(elements) + ",\"\",0,0,\"\"";
}

std::vector<Case> Cases() {
    using clash::Record;
    const Names outside = {"OutsideTemp"}, heat = {"HeatRequest"};
    const auto array = [&](const char* what, int typeId, const std::string& type, int typ, int bytes) {
        return Case{what,
                    {Input("nviArr", typeId, type, 12)},
                    {Record("Arr1", typ, bytes, 1, "nviArr[1]"), Record("Arr10", typ, bytes, 1, "nviArr[10]"),
                     Record("Arr11", typ, bytes, 1, "nviArr[11]")},
                    typeId != 105,
                    {{"nviOutsideTemp", outside}, {"nviHeatRequest", heat}, {"nviArr", {"Arr1", "Arr10", "Arr11"}}},
                    {{0, {}}, {1, {"Arr1"}}, {2, {}}, {10, {"Arr10"}}, {11, {"Arr11"}}}};
    };
    return {
        {"the example as it stands", {}, {}, false, {{"nviOutsideTemp", outside}, {"nviHeatRequest", heat}}, {}},
        {"every binding form the lists offer, in one project",
         {Input("nviA2", 105, "SNVT_temp_p", 2), Input("nviA10", 36, "SNVT_str_asc", 10),
          Input("nviA12", 84, "SNVT_time_stamp", 12), Input("nviA3", 95, "SNVT_switch", 3),
          Input("nviDcS", 10, "SNVT_date_cal"), Input("nviAlS", 88, "SNVT_alarm"), Input("nviTsS", 84, "SNVT_time_stamp"),
          Input("nviV", 105, "SNVT_temp_p"), Input("nviStr", 36, "SNVT_str_asc"), Input("nviArr", 105, "SNVT_temp_p", 12)},
         {Record("ArrA2", 5, 4, 2, "nviA2[k]"), Record("ArrA10", 16, 50, 10, "nviA10[k]"),
          Record("ArrA12", 32, 84, 12, "nviA12[k]"), Record("ArrA3", 1, 6, 3, "nviA3[k].value"),
          Record("Pick", 5, 2, 1, "ArrA2[1]"), Record("SwState", 0, 1, 1, "nviA3[2].state"),
          Record("DateDc", 37, 7, 1, "nviDcS"), Record("TimeAl", 35, 7, 1, "nviAlS"), Record("TimeTs", 35, 7, 1, "nviTsS"),
          Record("TimeCopy", 35, 7, 1, "TimeTs"), Record("Place", 16, 5, 1, "nviAlS.location"),
          Record("Label", 16, 5, 1, "nviStr"), Record("LabelCopy", 16, 5, 1, "Label"),
          Record("HeadCopy_2", 5, 2, 1, "HeadCopy"), Record("HeadCopy", 1, 2, 1, "Head"), Record("Head", 5, 2, 1, "nviV"),
          Record("HeadFloat", 8, 4, 1, "Head"), Record("Arr1", 5, 2, 1, "nviArr[1]"), Record("Arr1Copy", 2, 4, 1, "Arr1"),
          Record("TimeEl", 35, 7, 1, "nviA12[3]"), Record("TextEl", 16, 5, 1, "nviA10[2]"),
          Record("FlowCopy", 5, 2, 1, "FlowTemp"), Record("Count6", 6, 4, 1, "nviV"),
          Record("Short34", 34, 7, 1, "Count6"), Record("Back34", 5, 2, 1, "Short34"),
          Record("ShortTs", 34, 7, 1, "nviTsS"), Record("CountTs", 6, 4, 1, "ShortTs")},
         false,
         {{"nviOutsideTemp", outside}, {"nviHeatRequest", heat}, {"nviA2", {"ArrA2"}}, {"nviA10", {"ArrA10", "TextEl"}},
          {"nviA12", {"ArrA12", "TimeEl"}}, {"nviA3", {"ArrA3", "SwState"}}, {"nviDcS", {"DateDc"}}, {"nviAlS", {"TimeAl", "Place"}},
          {"nviTsS", {"TimeTs", "TimeCopy", "ShortTs", "CountTs"}},
          {"nviV", {"Head", "HeadCopy", "HeadCopy_2", "HeadFloat", "Count6", "Short34", "Back34"}},
          {"nviStr", {"Label", "LabelCopy"}}, {"nviArr", {"Arr1", "Arr1Copy"}}},
         {{0, {}}, {1, {"Arr1", "Arr1Copy"}}, {2, {}}},
         true},
        {"nviOutsideTemp beside nviOutsideTemp2",
         {Input("nviOutsideTemp2", 105, "SNVT_temp_p")},
         {Record("OutsideTemp2", 5, 2, 1, "nviOutsideTemp2")},
         false,
         {{"nviOutsideTemp", outside}, {"nviHeatRequest", heat}, {"nviOutsideTemp2", {"OutsideTemp2"}}},
         {}},
        {"nviOutsideTemp beside nviOutsideTempOk, whose member is bound",
         {Input("nviOutsideTempOk", 95, "SNVT_switch")},
         {Record("SensorOk", 0, 1, 1, "nviOutsideTempOk.state")},
         false,
         {{"nviOutsideTemp", outside}, {"nviHeatRequest", heat}, {"nviOutsideTempOk", {"SensorOk"}}},
         {}},
        {"the variable sources OutsideTemp and OutsideTempMax",
         {},
         {Record("OutsideTempMax", 5, 2, 1), Record("MaxShown", 5, 2, 1, "OutsideTempMax")},
         false,
         {{"nviOutsideTemp", outside}, {"nviHeatRequest", heat}},
         {}},
        array("nviArr[1] beside nviArr[10] and nviArr[11], a plain type", 105, "SNVT_temp_p", 5, 2),
        array("nviArr[1] beside nviArr[10] and nviArr[11], a time type", 84, "SNVT_time_stamp", 32, 7),
        array("nviArr[1] beside nviArr[10] and nviArr[11], a character type", 36, "SNVT_str_asc", 16, 5),
        {"arrays of 2, 10 and 12 elements bound element by element to network-variable arrays",
         {Input("nviA2", 105, "SNVT_temp_p", 2), Input("nviA10", 36, "SNVT_str_asc", 10),
          Input("nviA12", 84, "SNVT_time_stamp", 12), Input("nviA3", 95, "SNVT_switch", 3)},
         {Record("ArrA2", 5, 4, 2, "nviA2[k]"), Record("ArrA10", 16, 50, 10, "nviA10[k]"),
          Record("ArrA12", 32, 84, 12, "nviA12[k]"), Record("ArrA3", 1, 6, 3, "nviA3[k].value")},
         false,
         {{"nviOutsideTemp", outside}, {"nviHeatRequest", heat}, {"nviA2", {"ArrA2"}}, {"nviA10", {"ArrA10"}},
          {"nviA12", {"ArrA12"}}, {"nviA3", {"ArrA3"}}},
         {},
         true},
        {"date and time variables bound whole to a calendar date, an alarm and a time stamp",
         {Input("nviDcS", 10, "SNVT_date_cal"), Input("nviAlS", 88, "SNVT_alarm"), Input("nviTsS", 84, "SNVT_time_stamp")},
         {Record("DateDc", 37, 7, 1, "nviDcS"), Record("TimeAl", 35, 7, 1, "nviAlS"), Record("TimeTs", 35, 7, 1, "nviTsS")},
         false,
         {{"nviOutsideTemp", outside}, {"nviHeatRequest", heat}, {"nviDcS", {"DateDc"}}, {"nviAlS", {"TimeAl"}},
          {"nviTsS", {"TimeTs"}}},
         {},
         true},
        {"a chain of three copies",
         {Input("nviV", 105, "SNVT_temp_p")},
         {Record("HeadCopy_2", 5, 2, 1, "HeadCopy"), Record("HeadCopy", 1, 2, 1, "Head"), Record("Head", 5, 2, 1, "nviV")},
         false,
         {{"nviOutsideTemp", outside}, {"nviHeatRequest", heat}, {"nviV", {"Head", "HeadCopy", "HeadCopy_2"}}},
         {}},
    };
}

// The example in a fresh folder with the case's additions: its variables right
// after OutsideTemp, or reversed right before it.
std::string MakeProject(const Case& c, bool reversed) {
    const std::string dir = TempDir() + "/";
    for (const auto& entry : fs::directory_iterator(std::string(MORVELAN_EXAMPLES) + "/boiler"))
        fs::copy_file(entry.path(), dir + entry.path().filename().string());
    std::vector<std::string> lines = clash::Lines(ReadFileBytes(dir + "boiler.lst"));
    size_t at = 0;
    while (at < lines.size() && !lines[at].starts_with("\"OutsideTemp\",")) ++at;
    EXPECT_LT(at, lines.size());
    std::vector<std::string> records;
    for (const std::string& r : c.records) records.push_back(r + "\r\n");
    if (reversed)
        lines.insert(lines.begin() + static_cast<long>(at), records.rbegin(), records.rend());
    else
        lines.insert(lines.begin() + static_cast<long>(at + 1), records.begin(), records.end());
    size_t end = 0;
    while (end < lines.size() && lines[end].find("\".TypeID\"") == std::string::npos) ++end;
    for (const std::string& nv : c.inputs) lines.insert(lines.begin() + static_cast<long>(end++), nv + "\r\n");
    WriteFileBytes(dir + "boiler.lst", clash::Join(lines));
    if (c.textAndTime) WriteFileBytes(dir + "SNVT.lst", ReadFileBytes(dir + "SNVT.lst") + clash::TextAndTimeTypes());
    if (c.wholeList) WriteFileBytes(dir + "SNVT.lst", ReadFileBytes(std::string(MORVELAN_RESOURCES) + "/SNVT.LST"));
    return dir;
}

// Every handler writes exactly the variables the case names, and each element
// block of nviArr exactly its element's, each with the size of its type.
void ExpectTheCase(const Case& c, const Handlers& handlers) {
    EXPECT_EQ(handlers.size(), c.handlers.size());
    for (const auto& [nv, names] : c.handlers) {
        SCOPED_TRACE(nv);
        const auto found = handlers.find(nv);
        ASSERT_NE(found, handlers.end());
        EXPECT_EQ(WrittenBy(found->second, -2), names);
        for (const Write& w : found->second) {
            const int16_t slot = FindVarIndex(w.name);
            ASSERT_GE(slot, 0) << w.name;
            const tVariable& v = gVar[static_cast<size_t>(slot)];
            EXPECT_EQ(w.bytes, GetTypeSize(static_cast<int16_t>(v.Typ), v.Laenge)) << w.name;
        }
        if (nv != "nviArr") continue;
        for (const auto& [e, inBlock] : c.elements) EXPECT_EQ(WrittenBy(found->second, e), inBlock) << "k == " << e;
    }
}

}  // namespace

// The two generated forms of one project give one answer: the handler of each
// input writes the variables the link table binds to it, and each element block
// those of its element, on references where one name begins another, with the
// variables in both orders of the list.
TEST(BindingTable, EachInputFeedsOnlyTheVariablesBoundToItInBothGeneratedForms) {
    const std::string program = UseTempProgramFolder();
    fs::copy_file(std::string(MORVELAN_RESOURCES) + "/char.cg", program + "/char.cg");
    for (const Case& c : Cases()) {
        for (const bool reversed : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (reversed ? ", reversed" : ""));
            const std::string dir = MakeProject(c, reversed);
            std::string errors;
            EXPECT_EQ(RunBatchBuild(dir + "boiler.mvl", errors), 0) << errors;
            EXPECT_EQ(errors, "");
            const Handlers built = ReadHandlers(ReadFileBytes(dir + "boiler.nc.old"));

            TestUi().messages.clear();
            gSNVTFile = dir + "SNVT.lst";
            ReadSNVTList();
            ASSERT_TRUE(OpenProjectFile(dir + "boiler.mvl"));
            TestUi().files.push_back(dir + "menu.nc");
            mnuExportNeuronC_Click();
            const Handlers exported = ReadHandlers(ReadFileBytes(dir + "menu.nc.old"));
            TestUi().files.push_back(dir + "boiler.bin");
            mnuExportFileTrans_Click();
            for (const RecordedMessage& m : TestUi().messages) ADD_FAILURE() << m.text;

            ExpectTheCase(c, built);
            ExpectTheCase(c, exported);
            for (const auto& [nv, writes] : exported) {
                EXPECT_EQ(WrittenBy(writes, -2), LinkedTo(nv, -2)) << nv;
                if (nv != "nviArr") continue;
                for (int e = 0; e < 12; ++e) EXPECT_EQ(WrittenBy(writes, e), LinkedTo(nv, e)) << "k == " << e;
            }
            ExpectOneAnswerPerElementAndVariable(ReadFileBytes(dir + "boiler.nc.old"));
            ExpectOneAnswerPerElementAndVariable(ReadFileBytes(dir + "menu.nc.old"));
        }
    }
}

// The plant fixture as it stands, and with the inputs of the name cases bound
// element by element, whole and through chains of copies, in both orders.
TEST(BindingTable, ThePlantFixtureGivesOneAnswerPerElementAndVariable) {
    const std::vector<std::string> bound = {
        clash::Record("FromTemp", 5, 2, 1, "nviTemp"),     clash::Record("TempCopy", 1, 2, 1, "FromTemp"),
        clash::Record("TempCopy2", 8, 4, 1, "TempCopy"),   clash::Record("Levels", 5, 6, 3, "nviLevels[k]"),
        clash::Record("Level1", 5, 2, 1, "nviLevels[1]"),  clash::Record("Said", 16, 5, 1, "nviText"),
        clash::Record("SaidCopy", 16, 5, 1, "Said"),       clash::Record("When", 35, 7, 1, "nviTime"),
        clash::Record("WhenCopy", 32, 7, 1, "When"),       clash::Record("WhenCopy2", 37, 7, 1, "WhenCopy")};
    for (const int form : {0, 1, 2}) {
        SCOPED_TRACE(form == 0 ? "as it stands" : form == 1 ? "with bound inputs" : "with bound inputs, reversed");
        const std::string dir = plant::CopyProject();
        if (form > 0) {
            clash::AddInputs(dir);
            for (size_t i = 0; i < bound.size(); ++i)
                clash::InsertLine(dir, 59 + i, form == 1 ? bound[i] : bound[bound.size() - 1 - i]);
        }
        std::string errors;
        EXPECT_EQ(RunBatchBuild(dir + "plant.mvl", errors), 0) << errors;
        EXPECT_EQ(errors, "");
        TestUi().messages.clear();
        ASSERT_TRUE(plant::ReadProject(dir));
        TestUi().files.push_back(dir + "menu.nc");
        mnuExportNeuronC_Click();
        TestUi().files.push_back(dir + "plant.bin");
        mnuExportFileTrans_Click();
        for (const RecordedMessage& m : TestUi().messages) ADD_FAILURE() << m.text;
        if (form > 0) {
            const Handlers handlers = ReadHandlers(ReadFileBytes(dir + "menu.nc.old"));
            ASSERT_EQ(handlers.size(), 4u);
            EXPECT_EQ(WrittenBy(handlers.at("nviTemp"), -2), (Names{"FromTemp", "TempCopy", "TempCopy2"}));
            EXPECT_EQ(WrittenBy(handlers.at("nviLevels"), -2), (Names{"Levels", "Level1"}));
            EXPECT_EQ(WrittenBy(handlers.at("nviText"), -2), (Names{"Said", "SaidCopy"}));
            EXPECT_EQ(WrittenBy(handlers.at("nviTime"), -2), (Names{"When", "WhenCopy", "WhenCopy2"}));
        }
        ExpectOneAnswerPerElementAndVariable(ReadFileBytes(dir + "plant.nc.old"));
        ExpectOneAnswerPerElementAndVariable(ReadFileBytes(dir + "menu.nc.old"));
    }
}
