#include "store/DeclaredNames.h"

#include <algorithm>
#include <map>
#include <unordered_map>
#include <utility>

#include "data/Tables.h"

namespace {

using Kind = NameSource::Kind;

// The names the generator's own text declares, by file.
const char* const kNeuronCFixed[] = {"FileTransfer",    "poll_when_reset", "SCHEDULER_ENABLED", "CONFIG_TABLE_pg",
                                     "CONFIG_TABLE_addr", "MaxBufferConst", "MaxBuffer",        "Buffer_Object",
                                     "nv_file_request", "nv_file_status",  "PollNVs",          "PollReset",
                                     "ptr_nv_elements", "Prop_NVs"};
// The three scaling constants every .nc.old declares.
const char* const kFixedConstants[] = {"cS320", "cFl0", "cFl1"};
const char* const kOlderFixed[] = {"ROW0INV",
                                   "JUMP2PAGE0",     "SCHEDULER_ENABLED",  "Variablen_Anz",     "ENUM_Anz",
                                   "Sonderzeichen_Anz", "MaxBuffer",       "Flash_Init_Offset", "Flash_VarInit_adr",
                                   "Flash_BufInit_adr", "Flash_TextInit_adr", "Flash_CharInit_adr",
                                   "Flash_SchedulerInit_adr", "Flash_BootInit_adr", "VarType_Tabelle",
                                   "nv_file_request", "nv_file_status",    "PollNVs",           "PollReset",
                                   "NVoutVarZeiger",  "Set_Clock"};

constexpr int32_t HeaderLimit = 0x2FFF;   // iVars.h: the addresses below
constexpr int32_t OlderFrom = 4095;       // .nc.old: the addresses from here on

bool SameSource(const NameSource& a, const NameSource& b) { return a.kind == b.kind && a.slot == b.slot && a.name == b.name; }

// The declarations of one file, met in order; a name met again is a clash.
class FileNames {
public:
    FileNames(GeneratedFileKind file, std::vector<NameClash>& clashes) : file_(file), clashes_(clashes) {}

    void Declare(const std::string& name, const NameSource& source) {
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

    template <size_t N>
    void DeclareFixed(const char* const (&names)[N]) {
        for (const char* n : names) Declare(n, {Kind::Generator, -1, n, ""});
    }

private:
    GeneratedFileKind file_;
    std::vector<NameClash>& clashes_;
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

}  // namespace

std::vector<NameClash> FindNameClashes(const std::vector<std::string>& constants, const SourcePlace& where) {
    std::vector<NameClash> clashes;
    {
        FileNames header(GeneratedFileKind::Header, clashes);
        for (int i = 0; i < MaxVars; ++i) {
            const tVariable& v = gVar[static_cast<size_t>(i)];
            if (v.Name.empty() || v.Adresse <= 0 || v.Adresse >= HeaderLimit) continue;
            header.DeclareVariable(i, v.Name.rfind("__", 0) == 0 ? v.Name.substr(2) : v.Name);
        }
    }
    {
        FileNames nc(GeneratedFileKind::NeuronC, clashes);
        nc.DeclareFixed(kNeuronCFixed);
        nc.DeclareNetworkVariables();
    }
    {
        FileNames old(GeneratedFileKind::OlderNeuronC, clashes);
        old.DeclareFixed(kOlderFixed);
        for (const char* c : kFixedConstants) old.Declare(c, {Kind::Constant, -1, c, ""});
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
    std::vector<NameClash> concerned;
    for (const NameClash& c : clashes) {
        NameClash mine = c;
        mine.files.clear();
        for (GeneratedFileKind f : c.files)
            if (std::find(files.begin(), files.end(), f) != files.end()) mine.files.push_back(f);
        if (!mine.files.empty()) concerned.push_back(std::move(mine));
    }
    if (concerned.empty()) return "";
    return what + " not written: a name would be declared twice.\r\n" + DescribeNameClashes(concerned, neuronC);
}
