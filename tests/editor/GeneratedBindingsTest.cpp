// What the older Neuron C file writes into each variable, built by the program as
// a process and by Export > NeuronC: every write carries the receiving variable's
// own size, a value of another type passes through a conversion on the way, text
// variables receive their own length and no loop reads or writes past a member,
// and every generated file passes the C preprocessor and a C compiler's syntax
// check with a stand-in of the Neuron C words and the SNVT types.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <vector>
#include <sys/wait.h>

#include "data/Lookups.h"
#include "data/SourceRule.h"
#include "data/Tables.h"
#include "generator/NeuronCExport.h"
#include "BatchBuildProcess.h"
#include "NameClashCases.h"
#include "PlantProjectSupport.h"

namespace fs = std::filesystem;

namespace {

// A variable record of the list: type, length (characters of a text), elements,
// source, destination, offset, popup relation and factor.
std::string Variable(const std::string& name, int typ, int length = 0, const std::string& source = "",
                     const std::string& destination = "", int offset = 0, int elements = 1,
                     const std::string& popup = "", const std::string& faktor = "1") {
    const int bytes = GetTypeSize(static_cast<int16_t>(typ), static_cast<int16_t>(length)) * elements;
    return "\"" + name + "\"," + std::to_string(typ) + "," + std::to_string(bytes) + "," +
           std::to_string(length > 0 ? length : 5) + ",0," + std::to_string(elements) + ",0,\"\"," +
           std::to_string(offset) + "," + faktor + ",\"" + source + "\",,\"" + destination + "\",0,0,0,\"\",\"" + popup +
           "\"," + (popup.empty() ? "0" : "3") + ",0,#FALSE#,#FALSE#";
}

std::string NetworkVariable(const std::string& name, const std::string& io, int typeId, const std::string& type,
                            int elements = 1) {
    return "\"" + name + "\"," + std::to_string(typeId) + ",\"" + type + "\",\"" + io + "\",\"\",\"\",\"\",\"\"," +
           std::to_string(elements) + ",\"\",0,0,\"\"";
}

// The example in a fresh folder with the program's whole SNVT list, the
// variables after OutsideTemp and the network variables after the example's.
std::string MakeProject(const std::vector<std::string>& variables, const std::vector<std::string>& nvs) {
    const std::string dir = TempDir() + "/";
    for (const auto& entry : fs::directory_iterator(std::string(MORVELAN_EXAMPLES) + "/boiler"))
        fs::copy_file(entry.path(), dir + entry.path().filename().string());
    fs::copy_file(std::string(MORVELAN_RESOURCES) + "/SNVT.LST", dir + "SNVT.lst", fs::copy_options::overwrite_existing);
    std::vector<std::string> lines = clash::Lines(ReadFileBytes(dir + "boiler.lst"));
    size_t at = 0;
    while (at < lines.size() && !lines[at].starts_with("\"OutsideTemp\",")) ++at;
    for (const std::string& v : variables) lines.insert(lines.begin() + static_cast<long>(++at), v + "\r\n");
    size_t end = 0;
    while (end < lines.size() && lines[end].find("\".TypeID\"") == std::string::npos) ++end;
    for (const std::string& nv : nvs) lines.insert(lines.begin() + static_cast<long>(end++), nv + "\r\n");
    WriteFileBytes(dir + "boiler.lst", clash::Join(lines));
    return dir;
}

// The older file of Export > NeuronC of the project in dir (the variables are read then).
std::string ExportedOlderFile(const std::string& dir) {
    TestUi().messages.clear();
    gSNVTFile = dir + "SNVT.lst";
    ReadSNVTList();
    EXPECT_TRUE(OpenProjectFile(dir + "boiler.mvl"));
    TestUi().files.push_back(dir + "menu.nc");
    mnuExportNeuronC_Click();
    for (const RecordedMessage& m : TestUi().messages) ADD_FAILURE() << m.text;
    return ReadFileBytes(dir + "menu.nc.old");
}

// Each file through the C preprocessor and a C compiler's syntax check, after the
// stand-in header; the placeholders the
// download fills in ("{T0}") count as 0. Empty when all pass, else the complaints.
std::string CompilerComplaints(const std::string& dir, const std::vector<std::string>& files) {
    if (std::system("cpp --version >/dev/null 2>&1 && gcc --version >/dev/null 2>&1") != 0) return "";
    static const std::regex placeholder(R"(\{[A-Za-z]\w*\})");
    std::string complaints;
    for (const std::string& file : files) {
        const std::string text = std::regex_replace(ReadFileBytes(dir + file), placeholder, "0");
        WriteFileBytes(dir + "check.c", ReadFileBytes(std::string(MORVELAN_FIXTURES) + "/generator/neuronc_standin.h") + text);
        const std::string cpp = "cpp -P -undef -std=c89 -Werror '" + dir + file + "' >/dev/null 2>'" + dir + "cpp.txt'";
        int status = std::system(cpp.c_str());
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) complaints += file + ": " + ReadFileBytes(dir + "cpp.txt");
        const std::string cc = "gcc -fsyntax-only -std=gnu99 -Wno-unknown-pragmas -x c '" + dir + "check.c' 2>'" + dir +
                               "cc.txt'";
        status = std::system(cc.c_str());
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) complaints += file + ": " + ReadFileBytes(dir + "cc.txt");
    }
    return complaints;
}

// The buffer member and type constant of a number variable's type, as the device's value union holds it.
std::string MemberOf(int32_t typ) {
    static const std::map<int32_t, std::string> members = {{1, "buf_uns16"}, {10, "buf_uns16"}, {2, "buf_sgn32"},
                                                           {6, "buf_sgn32"}, {4, "buf_sgn08"},  {5, "buf_sgn16"},
                                                           {8, "buf_float"}};
    const auto found = members.find(typ);
    return found == members.end() ? "buf_uns08" : found->second;
}
std::string ConstantOf(const std::string& member) {
    static const std::map<std::string, std::string> constants = {
        {"buf_uns08", "cUNS08"}, {"buf_uns16", "cUNS16"}, {"buf_sgn08", "cSGN08"},
        {"buf_sgn16", "cSGN16"}, {"buf_sgn32", "cSGN32"}, {"buf_float", "cFloat"}};
    return constants.at(member);
}
int BytesOf(const std::string& member) {
    return member == "buf_uns08" || member == "buf_sgn08" ? 1 : member == "buf_uns16" || member == "buf_sgn16" ? 2
           : member == "buf_time"                                                                           ? 7
                                                                                                            : 4;
}

// Every line of the older file that writes a variable of the project: the length
// written is the variable's own size; a number written from a buffer is held
// there under the variable's own member, put there by a receive or read of that
// member or by a conversion into the variable's type. The variables are those
// read last (gVar). Returns how many writes were looked at.
int ExpectEveryWriteIsTheReceiversOwn(const std::string& text, const std::string& what) {
    static const std::regex write(
        R"(^\s*(?:write_ext_mem\( (\w+)_pg, \w+_adr, |Schreibe_Ext_RAM\( add2_addr\( (\w+)_pg, \w+_adr, .*\) , )(&?\w+|ptr), (?:\(UNS08\) )?(?:sizeof\(\w+\.(\w+)\)|(\d+))\);)");
    static const std::regex receive(R"(^\s*(rbuffer|sbuffer|ScaleBuffer)\.(\w+) = )");
    static const std::regex read(R"(^\s*read_ext_mem\( \w+_pg, \w+_adr, &(\w+), (?:\(UNS08\) )?(?:sizeof\(\w+\.(\w+)\)|\d+)\);)");
    static const std::regex convert(R"(^\s*(?:OffsetIntVars|ScaleFloatVars)\(&(\w+), (\w+), (\w+), )");
    std::map<std::string, std::string> held;   // buffer -> the member or constant its value was last put there as
    int looked = 0;
    for (std::string line : clash::Lines(text)) {
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
        std::smatch m;
        if (line.starts_with("when (") || line.starts_with("void ")) held.clear();
        if (std::regex_search(line, m, receive)) {
            held[m[1]] = ConstantOf(m[2] == "name" || m[2] == "buf_time" ? "buf_uns08" : std::string(m[2]));
            continue;
        }
        if (std::regex_search(line, m, read)) {
            if (m[2].matched) held[m[1]] = m[2] == "buf_time" ? "a time" : ConstantOf(m[2]);
            continue;
        }
        if (std::regex_search(line, m, convert)) {
            const std::string to = m[3];
            held[m[1]] = to.find_first_not_of("0123456789") == std::string::npos ? ConstantOf(MemberOf(std::stoi(to))) : to;
            continue;
        }
        if (!std::regex_search(line, m, write)) continue;
        const std::string name = m[1].matched ? m[1] : m[2];
        const int16_t slot = FindVarIndex(name);
        if (slot < 0) continue;   // an internal variable of the device application
        const tVariable& v = gVar[static_cast<size_t>(slot)];
        const int own = GetTypeSize(static_cast<int16_t>(v.Typ), v.Laenge);
        const int written = m[4].matched ? BytesOf(m[4]) : std::stoi(m[5]);
        ++looked;
        EXPECT_EQ(written, own) << what << ": " << line;
        if (v.Typ >= 16 && v.Typ <= 37) continue;
        EXPECT_EQ(std::string(m[4]), MemberOf(v.Typ)) << what << ": " << line;
        const std::string buffer = std::string(m[3]).substr(std::string(m[3]).front() == '&' ? 1 : 0);
        if (buffer == "ptr") continue;
        const auto found = held.find(buffer);
        if (found != held.end()) {
            EXPECT_EQ(found->second, ConstantOf(MemberOf(v.Typ))) << what << ": " << line;
        }
    }
    return looked;
}

}  // namespace

// Four sources (a temperature, a switch's value, a time stamp's year and a
// float's whole value) each feed a variable of every number type of the editor's
// list, an enumeration, a Year and a Float; each such variable is copied into a
// variable of another type and into one with an offset, and is the destination's
// source of an output.
TEST(GeneratedBindings, EveryWriteCarriesTheReceiversSizeAndConvertsWhereTheTypesDiffer) {
    const std::string program = UseTempProgramFolder();
    fs::copy_file(std::string(MORVELAN_RESOURCES) + "/char.cg", program + "/char.cg");
    const std::vector<std::string> sources = {"nviSz", "nviSzSw.value", "nviSzTs.year", "nviSzF"};
    const std::vector<int> types = {0, 1, 2, 3, 4, 5, 6, 8, 10, 11, 12, 13, 14, 42};
    std::vector<std::string> variables;
    for (size_t s = 0; s < sources.size(); ++s) {
        for (const int typ : types) {
            const std::string v = "Sz" + std::to_string(s) + "_" + std::to_string(typ);
            variables.push_back(Variable(v, typ, 0, sources[s]));
            variables.push_back(Variable(v + "_cp", typ == 5 ? 1 : 5, 0, v));
            variables.push_back(Variable(v + "_off", 4, 0, v, "", 3));
        }
        // A time of day from the s_32_type variable, and numbers from that time.
        const std::string shortTime = "Ts" + std::to_string(s);
        variables.push_back(Variable(shortTime, 34, 0, "Sz" + std::to_string(s) + "_6"));
        variables.push_back(Variable(shortTime + "_n", 5, 0, shortTime));
        variables.push_back(Variable(shortTime + "_off", 1, 0, shortTime, "", 3));
        variables.push_back(Variable("Out" + std::to_string(s) + "_t", 5, 0, "", "nvoSz"));
        variables.push_back(Variable("Out" + std::to_string(s) + "_s", 1, 0, "", "nvoSzSw.value"));
        variables.push_back(Variable("Out" + std::to_string(s) + "_y", 10, 0, "", "nvoSzTs.year"));
        variables.push_back(Variable("Out" + std::to_string(s) + "_f", 8, 0, "", "nvoSzF"));
    }
    const std::string dir = MakeProject(
        variables, {NetworkVariable("nviSz", "input", 105, "SNVT_temp_p"), NetworkVariable("nviSzSw", "input", 95, "SNVT_switch"),
                    NetworkVariable("nviSzTs", "input", 84, "SNVT_time_stamp"),
                    NetworkVariable("nviSzF", "input", 63, "SNVT_temp_f"), NetworkVariable("nvoSz", "output", 105, "SNVT_temp_p"),
                    NetworkVariable("nvoSzSw", "output", 95, "SNVT_switch"),
                    NetworkVariable("nvoSzTs", "output", 84, "SNVT_time_stamp"),
                    NetworkVariable("nvoSzF", "output", 63, "SNVT_temp_f")});
    std::string errors;
    ASSERT_EQ(RunBatchBuild(dir + "boiler.mvl", errors), 0) << errors;
    EXPECT_EQ(errors, "");
    const std::string built = ReadFileBytes(dir + "boiler.nc.old");
    const std::string exported = ExportedOlderFile(dir);
    EXPECT_EQ(exported, built);
    EXPECT_GT(ExpectEveryWriteIsTheReceiversOwn(built, "built"), 200);
    EXPECT_EQ(CompilerComplaints(dir, {"boiler.nc", "boiler.nc.old", "menu.nc", "menu.nc.old"}), "");
}

// Text and password variables of 1, 8, 12 and 16 characters from and to a
// character string, a single character and an alarm's location: the handlers
// copy at most 12 characters and blanks after them, each variable receives its
// own length, and no output loop writes past its member.
TEST(GeneratedBindings, TextVariablesReceiveTheirOwnLengthAndNoLoopPassesAMember) {
    const std::string program = UseTempProgramFolder();
    fs::copy_file(std::string(MORVELAN_RESOURCES) + "/char.cg", program + "/char.cg");
    std::vector<std::string> variables;
    const std::vector<std::pair<std::string, std::string>> ends = {
        {"nviStr", "nvoStr"}, {"nviChr", "nvoChr"}, {"nviAl.location", "nvoAl.location"}};
    for (size_t e = 0; e < ends.size(); ++e) {
        for (const int typ : {16, 17}) {
            for (const int length : {1, 8, 12, 16}) {
                const std::string v = "Tx" + std::to_string(e) + "_" + std::to_string(typ) + "_" + std::to_string(length);
                variables.push_back(Variable(v, typ, length, ends[e].first));
                if (typ == 16) variables.push_back(Variable(v + "_cp", 16, 20 - length, v));   // longer or shorter than its source
                variables.push_back(Variable(v + "_out", typ, length, "", ends[e].second));
            }
        }
    }
    const std::string dir = MakeProject(variables, {NetworkVariable("nviStr", "input", 36, "SNVT_str_asc"),
                                                    NetworkVariable("nviChr", "input", 7, "SNVT_char_ascii"),
                                                    NetworkVariable("nviAl", "input", 88, "SNVT_alarm"),
                                                    NetworkVariable("nvoStr", "output", 36, "SNVT_str_asc"),
                                                    NetworkVariable("nvoChr", "output", 7, "SNVT_char_ascii"),
                                                    NetworkVariable("nvoAl", "output", 88, "SNVT_alarm")});
    std::string errors;
    ASSERT_EQ(RunBatchBuild(dir + "boiler.mvl", errors), 0) << errors;
    EXPECT_EQ(errors, "");
    const std::string built = ReadFileBytes(dir + "boiler.nc.old");
    EXPECT_EQ(ExportedOlderFile(dir), built);
    EXPECT_GT(ExpectEveryWriteIsTheReceiversOwn(built, "built"), 40);
    // The receive loops copy at most 12 characters; the output loops stay inside the member and the variable.
    EXPECT_NE(built.find("   for (l = 0; l < 12; l++) \r\n   { rbuffer.name[l] = nviStr[l]; }\r\n"), std::string::npos);
    EXPECT_NE(built.find("   for (l = 0; l < 6; l++) \r\n   { rbuffer.name[l] = nviAl.location[l]; }\r\n"), std::string::npos);
    EXPECT_NE(built.find("   rbuffer.name[0] = nviChr;\r\n   for (l = 1; l < 16; l++) rbuffer.name[l] = ' ';\r\n"),
              std::string::npos);
    static const std::regex loop(R"( for \(i = 0; i < (\d+);i\+\+\) (\w+)(\.location)?\[i\] = \(ptr->buf_UNS\[i\]\);)");
    int loops = 0;
    for (std::sregex_iterator it(built.begin(), built.end(), loop), end; it != end; ++it, ++loops)
        EXPECT_LE(std::stoi((*it)[1]), (*it)[3].matched ? 6 : 31) << (*it)[0];
    EXPECT_EQ(loops, 16);   // every output variable of the string and of the location
    EXPECT_EQ(CompilerComplaints(dir, {"boiler.nc", "boiler.nc.old"}), "");
}

// A variable called location beside an alarm input whose other members are bound:
// the handler writes no line for the location no variable takes.
TEST(GeneratedBindings, AMemberNoVariableTakesGetsNoLine) {
    const std::string program = UseTempProgramFolder();
    fs::copy_file(std::string(MORVELAN_RESOURCES) + "/char.cg", program + "/char.cg");
    const std::string dir = MakeProject({Variable("location", 0), Variable("AlYear", 10, 0, "nviT33.year"),
                                         Variable("AlWhen", 35, 0, "nviT33"), Variable("Passed", 1, 0, "nviPassed"),
                                         Variable("PassedTime", 34, 0, "")},
                                        {NetworkVariable("nviT33", "input", 88, "SNVT_alarm"),
                                         NetworkVariable("nviPassed", "input", 40, "SNVT_time_passed")});
    std::string errors;
    const int status = RunBatchBuild(dir + "boiler.mvl", errors);
    if (status != 0) {
        EXPECT_EQ(status, 1);
        EXPECT_NE(errors.find("\"location\""), std::string::npos) << errors;
        return;
    }
    const std::string built = ReadFileBytes(dir + "boiler.nc.old");
    EXPECT_EQ(built.find("rbuffer.name[0] = nviT33"), std::string::npos);
    EXPECT_EQ(built.find("rbuffer.name[l] = nviT33"), std::string::npos);
    EXPECT_NE(built.find("   rbuffer.buf_time.year = nviT33.year;\r\n"), std::string::npos);
    // A time passed is a count: its handler receives it as a number, with no time part.
    const size_t passed = built.find("when (nv_update_occurs(nviPassed))");
    ASSERT_NE(passed, std::string::npos);
    EXPECT_EQ(built.substr(passed, built.find("\r\n}\r\n", passed) - passed).find("buf_time"), std::string::npos);
    EXPECT_EQ(CompilerComplaints(dir, {"boiler.nc", "boiler.nc.old"}), "");
}

// Variables bound to a variable, each with a popup: the output-pointer function
// reads each one's stored value into a buffer of its own and compares it with the
// value about to be written, in C a compiler takes for every member.
TEST(GeneratedBindings, APopupOnABoundVariableComparesWhatTheFunctionHolds) {
    const std::string program = UseTempProgramFolder();
    fs::copy_file(std::string(MORVELAN_RESOURCES) + "/char.cg", program + "/char.cg");
    std::vector<std::string> variables = {Variable("PopSrc", 5, 0, "nviPop")};
    for (const int typ : {0, 1, 2, 4, 5, 6, 8, 10, 42})
        variables.push_back(Variable("PopTo" + std::string(1, static_cast<char>('a' + typ % 26)) + "x", typ, 0, "PopSrc",
                                     "", 0, 1, typ % 2 ? "<" : ">"));
    const std::string dir = MakeProject(variables, {NetworkVariable("nviPop", "input", 105, "SNVT_temp_p")});
    std::string errors;
    ASSERT_EQ(RunBatchBuild(dir + "boiler.mvl", errors), 0) << errors;
    EXPECT_EQ(errors, "");
    const std::string built = ReadFileBytes(dir + "boiler.nc.old");
    const size_t at = built.find("void NVoutVarZeiger(");
    ASSERT_NE(at, std::string::npos);
    const std::string function = built.substr(at, built.find("\r\n}\r\n", at) - at);
    EXPECT_NE(function.find("  union buffer ScaleBuffer;\r\n  union buffer sbuffer;\r\n"), std::string::npos);
    EXPECT_EQ(function.find("rbuffer"), std::string::npos);
    EXPECT_NE(function.find("   read_ext_mem( PopToax_pg, PopToax_adr, &sbuffer, (UNS08) sizeof(sbuffer.buf_uns08));\r\n"
                            "   if ( ScaleBuffer.buf_uns08 != sbuffer.buf_uns08) { \r\n"),
              std::string::npos);
    EXPECT_EQ(CompilerComplaints(dir, {"boiler.nc", "boiler.nc.old"}), "");
}

// Every entry the source and destination lists offer a variable of each of the
// editor's types (and an enumeration) with 1, 2, 10, 12 and 100 elements, in the
// example with the whole SNVT list, network variables of every kind the stand-in
// knows (inputs, outputs, input arrays of 2, 10 and 12 elements; an output array's
// pointer entries carry a // comment, which the C89 preprocessor refuses) and one
// variable of each type and count: each entry is given to a variable of that type
// and count, every other one with a popup, every third with an offset and every
// fifth with a factor, one build per type, and every build
// exits 0 with files the compiler check takes.
TEST(GeneratedBindings, EveryEntryEveryListOffersBuilds) {
    const std::string program = UseTempProgramFolder();
    fs::copy_file(std::string(MORVELAN_RESOURCES) + "/char.cg", program + "/char.cg");
    const std::vector<int> types = {8, 6, 5, 4, 2, 1, 0, 3, 16, 32, 33, 34, 35, 36, 37, 10, 11, 12, 13, 14, 17, 42};
    const std::vector<int> sizes = {1, 2, 10, 12, 100};
    const auto letter = [](size_t i) { return std::string(1, static_cast<char>('a' + i)); };
    const auto length = [](int typ) { return typ == 16 || typ == 17 ? 8 : 0; };
    std::vector<std::string> holders;
    for (size_t t = 0; t < types.size(); ++t)
        for (size_t s = 0; s < sizes.size(); ++s)
            holders.push_back(Variable("Qh" + letter(t) + letter(s), types[t], length(types[t]), "", "", 0, sizes[s]));
    std::vector<std::string> nvs;
    const std::vector<std::pair<int, std::string>> kinds = {
        {105, "SNVT_temp_p"}, {63, "SNVT_temp_f"},   {95, "SNVT_switch"},   {36, "SNVT_str_asc"}, {7, "SNVT_char_ascii"},
        {84, "SNVT_time_stamp"}, {10, "SNVT_date_cal"}, {40, "SNVT_time_passed"}, {88, "SNVT_alarm"}};
    for (size_t k = 0; k < kinds.size(); ++k) {
        nvs.push_back(NetworkVariable("nviQ" + letter(k), "input", kinds[k].first, kinds[k].second));
        nvs.push_back(NetworkVariable("nvoQ" + letter(k), "output", kinds[k].first, kinds[k].second));
    }
    nvs.push_back(NetworkVariable("nviQaa", "input", 95, "SNVT_switch", 2));
    nvs.push_back(NetworkVariable("nviQab", "input", 84, "SNVT_time_stamp", 10));
    nvs.push_back(NetworkVariable("nviQac", "input", 36, "SNVT_str_asc", 12));
    nvs.push_back(NetworkVariable("nviQad", "input", 88, "SNVT_alarm", 2));
    nvs.push_back(NetworkVariable("nviQae", "input", 10, "SNVT_date_cal", 2));
    const std::string base = MakeProject(holders, nvs);

    // The lists, as the definition window makes them for the base project.
    TestUi().messages.clear();
    gSNVTFile = base + "SNVT.lst";
    ReadSNVTList();
    ASSERT_TRUE(OpenProjectFile(base + "boiler.mvl"));
    for (const RecordedMessage& m : TestUi().messages) ADD_FAILURE() << m.text;
    // An element of an array variable stands for the others between its first two
    // and its last: they differ in the index alone.
    static const std::regex element(R"(^(\w+)\[(\d+)\]$)");
    const auto between = [](const std::string& entry) {
        std::smatch m;
        if (!std::regex_match(entry, m, element)) return false;
        const int16_t slot = FindVarIndex(m[1]);
        const int j = std::stoi(m[2]);
        return slot >= 0 && j > 1 && j < gVar[static_cast<size_t>(slot)].Array - 1;
    };
    std::vector<std::vector<SourceLists>> offered(types.size());
    for (size_t t = 0; t < types.size(); ++t) {
        for (const int n : sizes) {
            SourceLists lists = OfferedLists(static_cast<int16_t>(types[t]), n, "Qprobe");
            std::erase_if(lists.source, between);
            std::erase_if(lists.backup, between);
            offered[t].push_back(lists);
        }
    }

    for (size_t t = 0; t < types.size(); ++t) {
        SCOPED_TRACE("type " + std::to_string(types[t]));
        std::vector<std::string> probes;
        for (size_t s = 0; s < sizes.size(); ++s) {
            const SourceLists& lists = offered[t][s];
            ASSERT_FALSE(lists.source.empty()) << sizes[s];
            ASSERT_GT(lists.backup.size(), 1u) << sizes[s];
            const size_t count = std::max(lists.source.size(), lists.backup.size() - 1);
            for (size_t i = 0; i < count; ++i)
                probes.push_back(Variable("Qp" + letter(t) + letter(s) + letter(i / 676) + letter(i / 26 % 26) + letter(i % 26),
                                          types[t], length(types[t]), i < lists.source.size() ? lists.source[i] : "",
                                          i + 1 < lists.backup.size() ? lists.backup[i + 1] : "", i % 3 == 2 ? 3 : 0,
                                          sizes[s], i % 2 ? ">" : "", i % 5 == 4 ? "0.5" : "1"));
        }
        // As many variables in one build as the list's slots hold beside the example's.
        for (size_t from = 0; from < probes.size(); from += 1600) {
            std::vector<std::string> all = holders;
            all.insert(all.end(), probes.begin() + static_cast<long>(from),
                       probes.begin() + static_cast<long>(std::min(probes.size(), from + 1600)));
            const std::string dir = MakeProject(all, nvs);
            std::string errors;
            EXPECT_EQ(RunBatchBuild(dir + "boiler.mvl", errors), 0);
            EXPECT_EQ(errors, "");
            EXPECT_EQ(CompilerComplaints(dir, {"boiler.nc", "boiler.nc.old"}), "");
        }
    }
}
