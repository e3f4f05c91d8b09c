#include "store/DeclaredNames.h"

#include <algorithm>
#include <map>
#include <set>
#include <unordered_map>
#include <utility>

#include "data/Tables.h"

namespace {

using Kind = NameSource::Kind;

// The keywords of C89.
constexpr std::string_view kC89Keywords[] = {
    "auto", "break", "case", "char", "const", "continue", "default", "do", "double", "else", "enum", "extern",
    "float", "for", "goto", "if", "int", "long", "register", "return", "short", "signed", "sizeof", "static",
    "struct", "switch", "typedef", "union", "unsigned", "void", "volatile", "while",
};

// Every word no definition may declare (see ReservedWords), sorted: the keywords
// of C89 and of Neuron C, and the words of the generator's own text.
constexpr std::string_view kReservedWords[] = {
    "Buffer_Object", "CONFIG_TABLE_addr", "CONFIG_TABLE_pg", "Calc_Weekday", "CheckPopup", "DayChange",
    "ENUM_Anz", "FileTransfer", "Flash_BootInit_adr", "Flash_BufInit_adr", "Flash_CharInit_adr",
    "Flash_Init_Offset", "Flash_SchedulerInit_adr", "Flash_TextInit_adr", "Flash_VarInit_adr", "HourChange",
    "JUMP2PAGE0", "MaxBuffer", "MaxBufferConst", "MinuteChange", "MonthChange", "NVUP_nv_file_request",
    "NVoutVarZeiger", "OffsetIntVars", "PollNVs", "PollReset", "Prop_NVs", "ROW0INV", "RTC_schreiben",
    "SCHEDULER_ENABLED", "SNVT_file_req", "SNVT_file_status", "SaveUpdateEvent", "ScaleBuffer",
    "ScaleFloatVars", "Schreibe_Ext_RAM", "Set_Clock", "Set_LED", "Sonderzeichen_Anz", "UNS08", "UNS16",
    "Uhr_Anzeigen", "VarType_Tabelle", "VarZeiger", "Variablen_Anz", "Zeiger_Object_Methode", "ackd",
    "add2_addr", "addr", "authenticated", "auto", "bakbuffer", "beep", "bind_info", "boolean", "break",
    "buf_UNS", "buf_float", "buf_sgn08", "buf_sgn16", "buf_sgn32", "buf_time", "buf_uns08", "buf_uns16",
    "buffer", "cAktualisieren", "cEqual", "cFl0", "cFl1", "cFloat", "cLarger", "cNonEqual", "cS320", "cSGN08",
    "cSGN16", "cSGN32", "cShorter", "cUNS08", "cUNS16", "case", "changeable_type", "char", "cmpTab", "config",
    "config_prop", "const", "continue", "cp", "cp_family", "cp_info", "day", "default", "define", "director",
    "do", "double", "eeprom", "else", "endif", "enum", "extern", "far", "fblock", "float", "float_type",
    "flush_completes", "for", "goto", "hour", "i", "if", "ifdef", "implements", "index", "input", "int",
    "interrupt", "io_changes", "io_in", "io_out", "io_update_occurs", "k", "kontrast_stellen", "l", "logTab",
    "long", "memcpy", "minute", "month", "msg_arrives", "msg_completes", "msg_fails", "msg_in", "msg_out",
    "msg_succeeds", "msg_tag", "mtimer", "network", "nextPollProp", "nonauth", "nonauthenticated", "nonbind",
    "nonconfig", "nonpriority", "nv_array_index", "nv_file_request", "nv_file_status", "nv_in_addr",
    "nv_in_index", "nv_table_index", "nv_up_switch", "nv_update_completes", "nv_update_fails",
    "nv_update_occurs", "nv_update_succeeds", "offchip", "offline", "onchip", "online", "output", "page",
    "poll", "poll_when_reset", "polled", "pragma", "preempt_safe", "priority", "propagate", "ptr",
    "ptr_nv_elements", "ram", "rbuffer", "read_ext_mem", "register", "repeating", "reset", "resp_arrives",
    "resp_in", "resp_out", "return", "s32_type", "sUhrzeit", "sbuffer", "sd_string", "second", "set_id_string",
    "short", "signed", "sizeof", "static", "stimer", "struct", "switch", "sync", "synchronized", "tAdress",
    "tBuffer_Object", "tTab", "tVar_Type_Tabelle", "table_nv", "timer_expires", "typedef", "unackd",
    "unackd_rpt", "uninit", "union", "unsigned", "void", "volatile", "warnings_off", "warnings_on",
    "watchdog_update", "when", "while", "wink", "write_ext_mem", "year",
};

constexpr int32_t HeaderLimit = 0x2FFF;   // iVars.h: the addresses below
constexpr int32_t OlderFrom = 4095;       // .nc.old: the addresses from here on

bool SameSource(const NameSource& a, const NameSource& b) { return a.kind == b.kind && a.slot == b.slot && a.name == b.name; }

// The declarations of one file, met in order; a name met again is a clash.
class FileNames {
public:
    FileNames(GeneratedFileKind file, std::vector<NameClash>& clashes, std::vector<UnfitName>& unfit)
        : file_(file), clashes_(clashes), unfit_(unfit) {}

    void Declare(const std::string& name, const NameSource& source) {
        if (source.kind != Kind::Constant) NoteUnfit(name, source);
        const auto [it, fresh] = seen_.emplace(name, source);
        if (fresh || SameSource(it->second, source)) return;
        for (NameClash& c : clashes_) {
            if (!(SameSource(c.first, it->second) && SameSource(c.second, source))) continue;
            if (std::find(c.files.begin(), c.files.end(), file_) == c.files.end()) c.files.push_back(file_);
            return;
        }
        clashes_.push_back({name, {file_}, it->second, source});
    }

    void DeclareVariable(int slot, const std::string& name) {
        const NameSource source{Kind::Variable, slot, gVar[static_cast<size_t>(slot)].Name, ""};
        Declare(name, source);
        Declare(name + "_pg", source);
        Declare(name + "_adr", source);
    }

    void DeclareNetworkVariables() {
        for (int s = 0; s < MaxNVs; ++s) {
            const tNV& nv = gNV[static_cast<size_t>(s)];
            if (!nv.Name.empty() && (nv.IO == "input" || nv.IO == "output"))
                Declare(nv.Name, {Kind::NetworkVariable, s, nv.Name, ""});
        }
        for (int s = 0; s < MaxNVs; ++s) {
            const tNV& nv = gNV[static_cast<size_t>(s)];
            if (!nv.Name.empty() && nv.Polling != 0) Declare("Cnt" + nv.Name, {Kind::NetworkVariable, s, nv.Name, ""});
        }
    }

private:
    // A definition is noted once, with the first of its names that is unfit, and
    // every file that would declare that name.
    void NoteUnfit(const std::string& name, const NameSource& source) {
        for (UnfitName& u : unfit_) {
            if (!SameSource(u.source, source)) continue;
            if (u.name == name && std::find(u.files.begin(), u.files.end(), file_) == u.files.end())
                u.files.push_back(file_);
            return;
        }
        if (const NameFault fault = NameFaultOf(name); fault != NameFault::None)
            unfit_.push_back({name, {file_}, source, fault});
    }

    GeneratedFileKind file_;
    std::vector<NameClash>& clashes_;
    std::vector<UnfitName>& unfit_;
    std::unordered_map<std::string, NameSource> seen_;
};

std::string KindText(Kind kind) {
    switch (kind) {
    case Kind::Variable: return "the variable";
    case Kind::Enumeration: return "the enumeration";
    case Kind::NetworkVariable: return "the network variable";
    case Kind::Constant: return "the scaling constant";
    case Kind::Generator: return "the generator's own name";
    }
    return "";
}

std::string SourceText(const NameSource& s) {
    std::string text = KindText(s.kind) + " \"" + s.name + "\"";
    if (!s.where.empty()) text += " (" + s.where + ")";
    return text;
}

std::string FilesText(const std::vector<GeneratedFileKind>& files, const std::string& neuronC) {
    std::string text;
    for (size_t i = 0; i < files.size(); ++i) {
        if (i > 0) text += i + 1 == files.size() ? " and " : ", ";
        text += GeneratedFileLabel(files[i], neuronC);
    }
    return text;
}


// Walks the declarations of the three files in their order. The generator's own
// names are reserved words: a definition bearing one is unfit, not a clash.
void WalkDeclarations(const std::vector<std::string>& constants, std::vector<NameClash>& clashes,
                      std::vector<UnfitName>& unfit) {
    {
        FileNames header(GeneratedFileKind::Header, clashes, unfit);
        for (int i = 0; i < MaxVars; ++i) {
            const tVariable& v = gVar[static_cast<size_t>(i)];
            if (v.Name.empty() || v.Adresse <= 0 || v.Adresse >= HeaderLimit) continue;
            header.DeclareVariable(i, v.Name.rfind("__", 0) == 0 ? v.Name.substr(2) : v.Name);
        }
    }
    {
        FileNames nc(GeneratedFileKind::NeuronC, clashes, unfit);
        nc.DeclareNetworkVariables();
    }
    {
        FileNames old(GeneratedFileKind::OlderNeuronC, clashes, unfit);
        for (const std::string& c : constants) old.Declare(c, {Kind::Constant, -1, c, ""});
        for (int s = 0; s < MaxEnums; ++s)
            if (!gEnum[static_cast<size_t>(s)].Name.empty())
                old.Declare(gEnum[static_cast<size_t>(s)].Name, {Kind::Enumeration, s, gEnum[static_cast<size_t>(s)].Name, ""});
        for (int i = 0; i < MaxVars; ++i) {
            const tVariable& v = gVar[static_cast<size_t>(i)];
            if (!v.Name.empty() && v.Adresse >= OlderFrom) old.DeclareVariable(i, v.Name);
        }
        old.DeclareNetworkVariables();
    }
    // A clash of a reserved word is told as the unfit name it is.
    std::erase_if(clashes, [](const NameClash& c) { return NameFaultOf(c.name) != NameFault::None; });
}

std::string FaultText(NameFault fault) {
    switch (fault) {
    case NameFault::NotIdentifier:
        return "is not an identifier (a letter or \"_\" first, then letters, digits and \"_\")";
    case NameFault::Keyword: return "is a keyword of C";
    case NameFault::GeneratorWord: return "is a word the generated files use in their own text";
    case NameFault::None: break;
    }
    return "";
}

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

}  // namespace

std::span<const std::string_view> ReservedWords() { return kReservedWords; }
std::span<const std::string_view> C89Keywords() { return kC89Keywords; }

NameFault NameFaultOf(std::string_view name) {
    if (name.empty() || !(IsAsciiLetter(name[0]) || name[0] == '_')) return NameFault::NotIdentifier;
    for (char c : name)
        if (!(IsAsciiLetter(c) || (c >= '0' && c <= '9') || c == '_')) return NameFault::NotIdentifier;
    if (std::find(std::begin(kC89Keywords), std::end(kC89Keywords), name) != std::end(kC89Keywords))
        return NameFault::Keyword;
    if (std::binary_search(std::begin(kReservedWords), std::end(kReservedWords), name)) return NameFault::GeneratorWord;
    return NameFault::None;
}

std::vector<NameClash> FindNameClashes(const std::vector<std::string>& constants, const SourcePlace& where) {
    std::vector<NameClash> clashes;
    std::vector<UnfitName> unfit;
    WalkDeclarations(constants, clashes, unfit);
    if (where)
        for (NameClash& c : clashes) {
            c.first.where = where(c.first);
            c.second.where = where(c.second);
        }
    return clashes;
}

std::string GeneratedFileLabel(GeneratedFileKind kind, const std::string& neuronC) {
    switch (kind) {
    case GeneratedFileKind::Header: return "iVars.h";
    case GeneratedFileKind::NeuronC: return neuronC;
    case GeneratedFileKind::OlderNeuronC: return neuronC + ".old";
    }
    return "";
}

namespace {
// Each finding that concerns one of the files, with only those of its files.
template <class Finding>
std::vector<Finding> Concerning(const std::vector<Finding>& findings, const std::vector<GeneratedFileKind>& files) {
    std::vector<Finding> concerned;
    for (const Finding& found : findings) {
        Finding mine = found;
        mine.files.clear();
        for (GeneratedFileKind f : found.files)
            if (std::find(files.begin(), files.end(), f) != files.end()) mine.files.push_back(f);
        if (!mine.files.empty()) concerned.push_back(std::move(mine));
    }
    return concerned;
}
}  // namespace

std::string DescribeNameClashes(const std::vector<NameClash>& clashes, const std::string& neuronC) {
    std::string text;
    for (const NameClash& c : clashes) {
        if (!text.empty()) text += "\r\n";
        text += FilesText(c.files, neuronC) + ": \"" + c.name + "\" of " + SourceText(c.first) + " and of " +
                SourceText(c.second);
    }
    return text;
}

std::string NameClashRefusal(const std::vector<NameClash>& clashes, const std::vector<GeneratedFileKind>& files,
                             const std::string& neuronC, const std::string& what) {
    const std::vector<NameClash> concerned = Concerning(clashes, files);
    if (concerned.empty()) return "";
    return what + " not written: a name would be declared twice.\r\n" + DescribeNameClashes(concerned, neuronC);
}

std::vector<UnfitName> FindUnfitNames(const SourcePlace& where) {
    std::vector<NameClash> clashes;
    std::vector<UnfitName> unfit;
    WalkDeclarations({}, clashes, unfit);
    if (where)
        for (UnfitName& u : unfit) u.source.where = where(u.source);
    return unfit;
}

std::string DescribeUnfitNames(const std::vector<UnfitName>& unfit, const std::string& neuronC) {
    std::string text;
    for (const UnfitName& u : unfit) {
        if (!text.empty()) text += "\r\n";
        text += FilesText(u.files, neuronC) + ": \"" + u.name + "\" of " + SourceText(u.source) + " " + FaultText(u.fault);
    }
    return text;
}

std::string UnfitNameRefusal(const std::vector<UnfitName>& unfit, const std::vector<GeneratedFileKind>& files,
                             const std::string& neuronC, const std::string& what) {
    const std::vector<UnfitName> concerned = Concerning(unfit, files);
    if (concerned.empty()) return "";
    return what + " not written: a name would not be taken by a C compiler.\r\n" + DescribeUnfitNames(concerned, neuronC);
}

std::string UnfitNameWarning(const std::vector<UnfitName>& unfit) {
    std::string text;
    std::set<std::string> named;
    for (const UnfitName& u : unfit) {
        if (!named.insert(u.name).second) continue;
        text += "\r\n\"" + u.name + "\" of " + SourceText(u.source) + " " + FaultText(u.fault);
    }
    if (text.empty()) return "";
    return "These names would not be taken by a C compiler; the image holds addresses only and is made all the "
           "same:" +
           text;
}

// ---------------------------------------------------------------- places

DefinitionPlaces gDefinitionPlaces;

std::string DefinitionPlace(const NameSource& source) {
    const std::vector<DefinitionPlaces::Entry>* entries = nullptr;
    switch (source.kind) {
    case Kind::Variable: entries = &gDefinitionPlaces.variables; break;
    case Kind::Enumeration: entries = &gDefinitionPlaces.enumerations; break;
    case Kind::NetworkVariable: entries = &gDefinitionPlaces.networkVariables; break;
    default: return "";
    }
    if (source.slot < 0 || static_cast<size_t>(source.slot) >= entries->size()) return "";
    const DefinitionPlaces::Entry& e = (*entries)[static_cast<size_t>(source.slot)];
    return e.name == source.name ? e.place : "";
}

void ResetDefinitionPlaces() { gDefinitionPlaces = {}; }
