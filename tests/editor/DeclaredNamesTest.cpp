// Names the generated files declare: a name that one of them would declare twice,
// or that no C compiler takes, is reported when the project is opened and refused
// by the exports (the runs that make an image only name the latter in a warning);
// a build that succeeds declares each name once, and only names a compiler takes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <span>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <vector>
#include <sys/wait.h>

#include "data/Lookups.h"
#include "data/SourceRule.h"
#include "data/Tables.h"
#include "device/DeviceLink.h"
#include "definitions/VariablesPage.h"
#include "editor/ProjectCommands.h"
#include "generator/BatchGeneration.h"
#include "generator/FileTransferExport.h"
#include "generator/InternalVarHeader.h"
#include "generator/NeuronCExport.h"
#include "store/DeclaredNames.h"
#include "data/ErrorLog.h"
#include "store/ReaderMessages.h"
#include "store/SNVTList.h"
#include "support/FakeSerialPort.h"
#include "support/SimulatedDisplay.h"
#include "IdentifierPositions.h"
#include "NameClashCases.h"
#include "NetworkVariableWordCases.h"
#include "PlantProjectSupport.h"

namespace fs = std::filesystem;

namespace {

std::string AllMessages() {
    std::string text;
    for (const RecordedMessage& m : TestUi().messages) text += m.text + "\n";
    return text;
}

std::string Trim(const std::string& s) {
    const size_t b = s.find_first_not_of(" \t");
    const size_t e = s.find_last_not_of(" \t\r\n");
    return b == std::string::npos ? "" : s.substr(b, e - b + 1);
}

// The last word of a declarator: "far network ... nvoTemp[3] ={2,2,2}" -> "nvoTemp".
std::string Declared(std::string text) {
    text = text.substr(0, text.find('='));
    text = text.substr(0, text.find(';'));
    text = Trim(text);
    if (!text.empty() && text.back() == ']') text = Trim(text.substr(0, text.rfind('[')));
    const size_t blank = text.find_last_of(" \t*");
    return blank == std::string::npos ? text : text.substr(blank + 1);
}

// Every name a generated file declares, with the number of its declarations, read
// from the file's text as a C compiler would meet them: defines, constants and
// other declarations at the start of a line, network variables, and functions.
std::map<std::string, int> Declarations(const std::string& text) {
    std::map<std::string, int> names;
    for (std::string line : clash::Lines(text)) {
        line = line.substr(0, line.find_last_not_of("\r\n") + 1);
        std::string name;
        const std::string trimmed = Trim(line);
        if (line.rfind("#define", 0) == 0) {
            const std::string rest = Trim(line.substr(7));
            name = rest.substr(0, rest.find_first_of(" \t"));
        } else if (trimmed.rfind("network ", 0) == 0 || line.rfind("far ", 0) == 0 || line.rfind("const ", 0) == 0 ||
                   line.rfind("UNS16 ", 0) == 0) {
            name = Declared(line);
        } else if (line.rfind("void ", 0) == 0) {
            name = Trim(line.substr(5, line.find('(') - 5));
        }
        if (!name.empty()) ++names[name];
    }
    return names;
}


// The two kinds of name a generated file must not declare: the cases, what Open
// says before them, and the refusal of an export.
struct NameFaultKind {
    const char* what;
    std::vector<clash::Case> cases;
    std::string opened;   // after "The definitions read with the variable list <list>"
    std::string refused;  // after "<files> were not written: "
};

std::vector<NameFaultKind> NameFaultKinds() {
    return {{"declared twice", clash::Cases(), " would declare a name twice in the generated files:",
             "a name would be declared twice."},
            {"no C compiler takes", clash::UnfitCases(),
             " would declare names that a C compiler does not take in the generated files:",
             "a name would not be taken by a C compiler."}};
}

// The words of a generated text that are not inside a string or a comment, with
// the character before each.
std::vector<std::pair<char, std::string>> Words(const std::string& text) {
    std::vector<std::pair<char, std::string>> words;
    char before = ' ';
    for (size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (c == '"') {
            for (++i; i < text.size() && text[i] != '"' && text[i] != '\n'; ++i)
                if (text[i] == '\\') ++i;
            before = '"';
            ++i;
        } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
            i = text.find('\n', i);
            if (i == std::string::npos) break;
        } else if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
            size_t end = i;
            while (end < text.size() && (std::isalnum(static_cast<unsigned char>(text[end])) || text[end] == '_')) ++end;
            words.emplace_back(before, text.substr(i, end - i));
            before = text[end - 1];
            i = end;
        } else if (std::isdigit(static_cast<unsigned char>(c))) {
            while (i < text.size() && (std::isalnum(static_cast<unsigned char>(text[i])) || text[i] == '_')) ++i;
            before = '0';
        } else {
            if (c != ' ' && c != '\t') before = c;
            ++i;
        }
    }
    return words;
}

bool Reserved(const std::string& name) {
    const std::span<const std::string_view> words = ReservedWords();
    return std::find(words.begin(), words.end(), name) != words.end();
}

bool IsIdentifier(const std::string& name) {
    if (name.empty() || std::isdigit(static_cast<unsigned char>(name[0]))) return false;
    for (char c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')) return false;
    return true;
}

}  // namespace

// Open reports each clash with the files and both lines, and each name no C
// compiler takes with its file and line; the exports then refuse to write the files
// that would hold it, and say so with the same lines.
TEST(DeclaredNames, OpenReportsAClashOrAnUnfitNameAndTheExportsRefuseIt) {
    for (const NameFaultKind& kind : NameFaultKinds())
        for (const clash::Case& c : kind.cases) {
            SCOPED_TRACE(std::string(kind.what) + ": " + c.what);
            const std::string dir = plant::CopyProject();
            c.make(dir);
            TestUi().messages.clear();
            OpenProjectFile(dir + "plant.mvl");
            const std::string said = AllMessages();
            EXPECT_NE(said.find("The definitions read with the variable list " + dir + "plant.lst" + kind.opened),
                      std::string::npos)
                << said;
            for (const std::string& text : c.said)
                EXPECT_NE(said.find(clash::InDir(text, dir)), std::string::npos) << text << "\n" << said;

            TestUi().messages.clear();
            EXPECT_EQ(ExportDefine(dir + "iVars.h"), !c.header);
            EXPECT_EQ(fs::exists(dir + "iVars.h"), !c.header);
            EXPECT_EQ(ExportNeuronC(dir + "plant.nc"), !c.neuronC);
            EXPECT_EQ(fs::exists(dir + "plant.nc"), !c.neuronC);
            EXPECT_EQ(fs::exists(dir + "plant.nc.old"), !c.neuronC);
            const std::string refused = AllMessages();
            EXPECT_EQ(refused.find(dir + "plant.nc and " + dir + "plant.nc.old were not written: " + kind.refused) !=
                          std::string::npos,
                      c.neuronC)
                << refused;
            EXPECT_EQ(refused.find(dir + "iVars.h was not written: " + kind.refused) != std::string::npos, c.header)
                << refused;
            for (const std::string& text : c.said) {
                // The export names the Neuron C file it was given.
                std::string line = clash::InDir(text, dir);
                if (line.rfind("plant.nc", 0) == 0) line = dir + line;
                for (size_t at; (at = line.find(" and plant.nc.old")) != std::string::npos;)
                    line.replace(at, 17, " and " + dir + "plant.nc.old");
                const size_t name = line.find(": \"");
                EXPECT_NE(refused.find(name == std::string::npos ? line : line.substr(name)), std::string::npos)
                    << line << "\n" << refused;
            }
        }
}

// An element alias has no address defines of its own, and every place the older
// file would write one comes of a source or destination no list offers (one given
// to the alias, or one naming it). Open names each such text once; Export >
// NeuronC writes neither file and names each once more, in the same words and
// not again as a use of the alias; the header is written.
TEST(DeclaredNames, AnAliasWrittenWhereItIsUsedIsRefusedByTheExport) {
    for (const clash::Case& c : clash::AliasUseCases()) {
        SCOPED_TRACE(c.what);
        const std::string dir = plant::CopyProject();
        c.make(dir);
        TestUi().messages.clear();
        ASSERT_TRUE(OpenProjectFile(dir + "plant.mvl"));
        const std::string opened = AllMessages();
        for (const std::string& said : c.said) {
            const std::string text = clash::InDir(said, dir);
            EXPECT_NE(opened.find(text), std::string::npos) << text << "\n" << opened;
            EXPECT_EQ(opened.find(text), opened.rfind(text)) << opened;
        }
        TestUi().messages.clear();

        EXPECT_TRUE(ExportDefine(dir + "iVars.h")) << AllMessages();
        EXPECT_FALSE(ExportNeuronC(dir + "plant.nc"));
        EXPECT_FALSE(fs::exists(dir + "plant.nc"));
        EXPECT_FALSE(fs::exists(dir + "plant.nc.old"));
        const std::string refused = AllMessages();
        EXPECT_NE(refused.find(dir + "plant.nc and " + dir + "plant.nc.old were not written: a name would not be "
                                     "taken by a C compiler.\r\n" + dir + clash::InDir(c.said[0], dir)),
                  std::string::npos)
            << refused;
        for (const std::string& said : c.said) {
            const std::string text = dir + clash::InDir(said, dir);
            EXPECT_NE(refused.find(text), std::string::npos) << text << "\n" << refused;
            EXPECT_EQ(refused.find(text), refused.rfind(text)) << refused;
        }
        EXPECT_EQ(refused.find("is an element alias"), std::string::npos) << refused;
    }
}

namespace {

// The aliases of the cases, and the plain names their twins bear in their place.
const std::vector<std::pair<std::string, std::string>> kAliasTwins = {
    {"Hist<3>", "Hist3"}, {"Stamps<1>", "Stamps1"}, {"Texts<1>", "Texts1"}, {"Flash<1>", "Flash1"}};

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

}  // namespace

// Each place where a writer of the older Neuron C file spells a variable's name,
// both ways: with a plain variable there (the alias's twin) the project builds and
// every name its files write where C expects one is one, the place's line among
// them (a plain variable as another's destination, which no line can assign to,
// is refused instead); with the element alias there, a run that makes an image writes the line
// with the alias in it, the scan of the identifier positions finds exactly the
// aliases the warning names, and the place's line is among its findings.
TEST(DeclaredNames, EachPlaceAWriterSpellsAVariablesNameHoldsAName) {
    std::map<std::string, int> seen;   // the places the scans of the twins looked at, by kind
    for (const clash::Case& c : clash::AliasUseCases()) {
        SCOPED_TRACE(c.what);
        {
            const std::string dir = plant::CopyProject();
            c.make(dir);
            std::string list = ReadFileBytes(dir + "plant.lst");
            std::string written = c.written;
            for (const auto& [alias, twin] : kAliasTwins) {
                list = Replaced(list, "\"" + alias + "\"", "\"" + twin + "\"");
                written = Replaced(written, alias, twin);
            }
            // Bound by "[k]", the twin is an array of the input's count, as its lists offer it.
            const std::string oneElement = clash::Record("Hist3", 5, 2, 1, "nviLevels[k]");
            const bool arrayTwin = list.find(oneElement) != std::string::npos;
            if (arrayTwin) list = Replaced(list, oneElement, clash::Record("Hist3", 5, 6, 3, "nviLevels[k]"));
            WriteFileBytes(dir + "plant.lst", list);
            gCmdLine = dir + "plant.mvl";
            TestUi().messages.clear();
            ASSERT_TRUE(OpenProjectFile(dir + "plant.mvl"));
            // A plain variable as another's destination is no name the older file
            // can assign to: the build is refused naming it.
            if (const size_t assigned = written.find(" = (ptr->"); assigned != std::string::npos) {
                const std::string twin = names::Trim(written.substr(0, assigned));
                EXPECT_EQ(GenerateBatchFiles(dir + "plant.mvl"), 1);
                EXPECT_NE(AllMessages().find("is a destination the older file cannot assign to: it names the variable \"" +
                                             twin + "\", not a network variable"),
                          std::string::npos)
                    << AllMessages();
            } else if (std::string_view(c.what).starts_with("an alias fed from the device clock")) {
                // The clock's time is no value a one-element unsigned short takes:
                // the twin is refused for its source.
                EXPECT_EQ(GenerateBatchFiles(dir + "plant.mvl"), 1);
                EXPECT_NE(AllMessages().find("\"InternalTime\" of the variable \"Hist3\" (line 62 of " + dir +
                                             "plant.lst) is a source the older file cannot copy as meant: it names "
                                             "the variable \"InternalTime\", whose type a variable of this type does "
                                             "not take"),
                          std::string::npos)
                    << AllMessages();
            } else {
                ASSERT_EQ(GenerateBatchFiles(dir + "plant.mvl"), 0) << AllMessages();
                const std::string old = ReadFileBytes(dir + "plant.nc.old");
                EXPECT_NE(old.find(written), std::string::npos) << written << "\n" << [&] {
                    std::string lines;
                    for (const std::string& l : clash::Lines(old))
                        for (const auto& [alias, twin] : kAliasTwins)
                            if (l.find(twin) != std::string::npos && l.find("#define") == std::string::npos) lines += l;
                    return lines;
                }();
                for (const char* file : {"plant.nc", "plant.nc.old", "iVars.h"}) {
                    const names::Scan scan = names::ScanIdentifierPositions(ReadFileBytes(dir + file));
                    EXPECT_EQ(scan.findings, std::vector<std::string>()) << file;
                    for (const auto& [kind, count] : scan.seen) seen[kind] += count;
                }
            }
            gCmdLine.clear();
        }
        const std::string dir = plant::CopyProject();
        c.make(dir);
        TestUi().messages.clear();
        ASSERT_TRUE(OpenProjectFile(dir + "plant.mvl"));
        std::string init;
        ASSERT_TRUE(ExportNeuronC(dir + "neuron.exp", NeuronCRun::ImagePart, &init)) << AllMessages();
        const std::string warning = AllMessages();
        const names::Scan scan = names::ScanIdentifierPositions(ReadFileBytes(dir + "neuron.exp.old"));
        EXPECT_NE(std::find_if(scan.findings.begin(), scan.findings.end(),
                               [&](const std::string& f) { return f.find(names::Trim(c.written)) != std::string::npos; }),
                  scan.findings.end())
            << c.written;
        std::set<std::string> found, named;
        for (const std::string& f : scan.findings)
            for (const auto& [alias, twin] : kAliasTwins)
                if (f.find(alias) != std::string::npos) found.insert(alias);
        for (const auto& [alias, twin] : kAliasTwins)
            if (warning.find("of the variable \"" + alias + "\"") != std::string::npos ||
                warning.find("names the element alias \"" + alias + "\"") != std::string::npos)
                named.insert(alias);
        EXPECT_EQ(found, named) << warning;
        EXPECT_EQ(found.size(), 1u);
        // Nothing but the aliases stands where a name should.
        for (const std::string& f : scan.findings)
            EXPECT_TRUE(std::any_of(kAliasTwins.begin(), kAliasTwins.end(),
                                    [&](const auto& a) { return f.find(a.first) != std::string::npos; }))
                << f;
        EXPECT_EQ(names::ScanIdentifierPositions(ReadFileBytes(dir + "neuron.exp")).findings, std::vector<std::string>());
    }
    for (const char* kind : {"assigned to", "assigned from", "comparison", "argument of write_ext_mem",
                             "argument of add2_addr", "argument of NVoutVarZeiger", "argument of SaveUpdateEvent",
                             "argument of Schreibe_Ext_RAM", "argument of nv_update_occurs"})
        EXPECT_GT(seen[kind], 0) << kind;
}

// The File-Transfer export and the download make their images from the generated
// files' addresses, not their names: a name no C compiler takes, and an element
// alias written where it is used, is named once in a warning, and the image is made
// and sent.
TEST(DeclaredNames, TheImageRunsNameAnUnfitNameOnceAndGoOn) {
    QuietDeviceView view;
    SetDeviceView(&view);
    TestClock().passesPerTick = 20;
    gBaud = "9600";
    std::vector<clash::Case> cases = clash::UnfitCases();
    for (const clash::Case& c : clash::AliasUseCases()) cases.push_back(c);
    for (const clash::Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string dir = plant::CopyProject();
        c.make(dir);
        plant::ReadProject(dir);
        const std::string name = c.said[0].substr(c.said[0].find('"') + 1, c.said[0].find('"', c.said[0].find('"') + 1) -
                                                                             c.said[0].find('"') - 1);
        const auto warnings = [&] {
            std::vector<std::string> found;
            for (const RecordedMessage& m : TestUi().messages)
                if (m.text.find("would not be taken by a C compiler; the image holds addresses only") != std::string::npos)
                    found.push_back(m.text);
            return found;
        };

        TestUi().messages.clear();
        ASSERT_TRUE(ExportFileTransfer(dir + "plant.bin")) << AllMessages();
        std::vector<std::string> said = warnings();
        ASSERT_EQ(said.size(), 1u) << AllMessages();
        EXPECT_NE(said[0].find("\r\n\"" + name + "\" of "), std::string::npos) << said[0];
        EXPECT_EQ(said[0].find("\"" + name + "\" of "), said[0].rfind("\"" + name + "\" of ")) << said[0];
        EXPECT_EQ(ReadFileBytes(dir + "plant.bin").size(), 0x10000u);

        SimulatedDisplay display;
        display.restartTicks = 0;
        const auto port = InstallFakePort(&display);
        TestUi().messages.clear();
        const DeviceResult sent = SendProject(DownloadKind::All);
        EXPECT_TRUE(sent.Done()) << AllMessages();
        said = warnings();
        ASSERT_EQ(said.size(), 1u) << AllMessages();
        EXPECT_NE(said[0].find("\r\n\"" + name + "\" of "), std::string::npos) << said[0];
        EXPECT_EQ(display.endFrames, 1);
        const std::string page = ReadFileBytes(GetProjectPath() + "Page.bin");
        ASSERT_FALSE(page.empty());
        EXPECT_EQ(display.flash.substr(0, page.size()), page);
    }
    SetDeviceView(nullptr);
}

// The reserved words are one sorted list that holds the keywords of C and every
// word the generator writes in the text of the example project's and the fixture
// project's files that is not a name declared from their definitions (nor a type
// of the SNVT list, a member, or a variable's page or offset define).
TEST(DeclaredNames, TheReservedWordsHoldEveryWordOfTheGeneratedText) {
    const std::span<const std::string_view> words = ReservedWords();
    EXPECT_TRUE(std::is_sorted(words.begin(), words.end()));
    EXPECT_EQ(std::adjacent_find(words.begin(), words.end()), words.end());
    for (std::string_view k : C89Keywords()) EXPECT_TRUE(Reserved(std::string(k))) << k;
    for (const char* w : {"far", "network", "input", "output", "eeprom", "polled", "const", "struct", "when"})
        EXPECT_TRUE(Reserved(w)) << w;
    // The names the C preprocessor keeps for itself (each of them below, with cpp).
    for (const char* w : {"defined", "__LINE__", "__FILE__", "__DATE__", "__TIME__", "__STDC__"})
        EXPECT_EQ(NameFaultOf(w), NameFault::GeneratorWord) << w;
    for (std::string_view k : C89Keywords()) EXPECT_EQ(NameFaultOf(k), NameFault::Keyword) << k;
    for (const char* w : {"Temp", "Counter_1_pg", "Alpha", "_x", "definedX", "__LINE"})
        EXPECT_EQ(NameFaultOf(w), NameFault::None) << w;

    const std::string example = TempDir() + "/";
    for (const auto& entry : fs::directory_iterator(std::string(MORVELAN_EXAMPLES) + "/boiler"))
        fs::copy_file(entry.path(), example + entry.path().filename().string());
    for (const auto& [dir, base] : {std::pair{plant::CopyProject(), std::string("plant")}, std::pair{example, std::string("boiler")}}) {
        SCOPED_TRACE(base);
        gCmdLine = dir + base + ".mvl";
        gSNVTFile = dir + "SNVT.lst";
        ReadSNVTList();
        TestUi().messages.clear();
        ASSERT_TRUE(OpenProjectFile(dir + base + ".mvl"));
        ASSERT_EQ(GenerateBatchFiles(dir + base + ".mvl"), 0) << AllMessages();
        std::set<std::string> declared;
        for (const std::string& file : {base + ".nc", base + ".nc.old", std::string("iVars.h")})
            for (const auto& [name, count] : Declarations(ReadFileBytes(dir + file))) declared.insert(name);
        for (const tSNVT& row : gSNVT) declared.insert(row.Name.substr(0, row.Name.find('.')));
        for (const std::string& file : {base + ".nc", base + ".nc.old", std::string("iVars.h")})
            for (const auto& [before, word] : Words(ReadFileBytes(dir + file))) {
                if (before == '.' || before == '>' || declared.count(word)) continue;
                const bool define = word.ends_with("_pg") || word.ends_with("_adr");
                if (!define) {
                    EXPECT_TRUE(Reserved(word)) << file << ": " << word;
                }
            }
    }
}

// The names the C preprocessor keeps for itself are reserved words: each, written as
// the defines of the older Neuron C file and of the header would write it, is
// refused by the preprocessor (so a name it refuses can never build), while a
// plain name and names it does not keep under -undef pass.
TEST(DeclaredNames, ThePreprocessorsOwnNamesAreReservedAndItRefusesEachAsADefine) {
    const std::vector<std::string> kept = {
        "defined", "__LINE__", "__FILE__", "__DATE__", "__TIME__", "__STDC__", "__COUNTER__", "__INCLUDE_LEVEL__",
        "__BASE_FILE__", "__TIMESTAMP__", "__FILE_NAME__", "__STDC_HOSTED__", "__STDC_IEC_559__", "__has_include",
        "__has_include_next", "__has_attribute", "__has_cpp_attribute", "__has_c_attribute", "__has_builtin",
        "_Pragma", "__VA_ARGS__", "__VA_OPT__"};
    for (const std::string& name : kept) EXPECT_EQ(NameFaultOf(name), NameFault::GeneratorWord) << name;
    const std::vector<std::string> plain = {"Temp", "__STDC_VERSION__", "__GNUC__", "__has_includes", "_Pragmas",
                                            "__VA_ARGS"};
    for (const std::string& name : plain) EXPECT_EQ(NameFaultOf(name), NameFault::None) << name;

    if (std::system("cpp --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "no C preprocessor (cpp) here";
    const std::string home = TempDir();
    const auto takes = [&](const std::string& defines) {
        WriteFileBytes(home + "/defines.h", defines);
        const int status = std::system(("cpp -undef -std=c89 -Werror '" + home + "/defines.h' >/dev/null 2>'" + home +
                                        "/cpp.txt'").c_str());
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    };
    for (const std::string& name : kept) {
        // As the older Neuron C file's address defines, and as iVars.h's.
        EXPECT_FALSE(takes("#define  " + name + "   \"\\2\\0\\20\"\r\n")) << name;
        EXPECT_FALSE(takes("#define " + name + "   \"\\1\\0\\105\"\r\n")) << name;
    }
    for (const std::string& name : plain)
        EXPECT_TRUE(takes("#define  " + name + "   \"\\2\\0\\20\"\r\n#define  " + name + "_pg  0x2\r\n"))
            << name << ": " << ReadFileBytes(home + "/cpp.txt");
}

// The project as it stands declares no name twice: a list variable that bears a
// predefined name ("Contrast") is that variable, not a second one.
TEST(DeclaredNames, TheFixtureProjectDeclaresEachNameOnce) {
    const std::string dir = plant::CopyProject();
    gCmdLine = dir + "plant.mvl";
    ASSERT_TRUE(plant::ReadProject(dir));
    ASSERT_EQ(GenerateBatchFiles(dir + "plant.mvl"), 0) << AllMessages();
    for (const char* file : {"plant.nc", "plant.nc.old", "iVars.h"}) {
        const std::map<std::string, int> names = Declarations(ReadFileBytes(dir + file));
        EXPECT_GT(names.size(), 10u) << file;
        EXPECT_EQ(names.count("Contrast") + names.count("nvoTemp") + names.count("MaxBuffer"),
                  std::string(file) == "iVars.h" ? 1u : std::string(file) == "plant.nc" ? 2u : 3u)
            << file;
        for (const auto& [name, count] : names) EXPECT_EQ(count, 1) << file << ": " << name;
    }
}

// Definition lists with repeats and awkward names (a leading "__", names of the
// generator's own, counters and page defines of other names, letters of
// Windows-1252): whenever the build succeeds, no generated file declares a name twice.
TEST(DeclaredNames, ABuildThatSucceedsNeverDeclaresANameTwice) {
    const std::vector<std::string> awkward = {
        "Alpha",   "Alpha",       "__Alpha",   "Alpha_pg", "Alpha_adr", "CntnviA", "nviA",    "CntnvoTemp",
        "MaxBuffer", "cFl1",      "cS320",     "Set_Clock", "PollNVs",  "Modes",   "Level",   "Contrast",
        "Timer1Enable", "\xC4rger",  "Level_pg", "nvoTemp",   "Temp",    "nv_file_status",
        // names no C compiler takes, and the scheduler's and the internal names that it does
        "while", "int", "1abc", "T\xFCr", "my var", "network", "eeprom", "far", "polled", "when", "struct",
        "CONFIG_TABLE", "Set_LED", "__R0Inv", "__DecChar", "__Time1", "_x", "__while"};
    std::mt19937 random(32);
    const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    const auto name = [&](const std::string& fresh) {
        return pick(100) < 12 ? awkward[static_cast<size_t>(pick(static_cast<int>(awkward.size())))] : fresh;
    };
    // The names the generator declares itself, from the project as it stands.
    std::set<std::string> ownNames;
    {
        const std::string dir = plant::CopyProject();
        gCmdLine = dir + "plant.mvl";
        ASSERT_TRUE(plant::ReadProject(dir));
        ASSERT_EQ(GenerateBatchFiles(dir + "plant.mvl"), 0) << AllMessages();
        for (const char* file : {"plant.nc", "plant.nc.old", "iVars.h"})
            for (const auto& [declared, count] : Declarations(ReadFileBytes(dir + file)))
                if (Reserved(declared)) ownNames.insert(declared);
    }
    int succeeded = 0, failed = 0;
    for (int run = 0; run < 60; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        const std::string dir = plant::CopyProject();
        const std::vector<std::string> list = clash::Lines(ReadFileBytes(dir + "plant.lst"));
        std::vector<std::string> lines(list.begin(), list.begin() + 58);   // the variables
        for (int i = pick(6); i > 0; --i) lines.push_back(clash::Variable(name("v" + std::to_string(pick(1000))), 0) + "\r\n");
        lines.push_back(list[58]);
        for (int i = pick(4); i > 0; --i)
            lines.push_back("\"" + name("e" + std::to_string(pick(1000))) + "\"," + std::to_string(42 + pick(8)) +
                            ",4,1,0,\"On\",\"\"\r\n");
        lines.push_back(list[59]);
        lines.push_back(list[60]);   // nvoTemp
        for (int i = pick(4); i > 0; --i)
            lines.push_back("\"" + name("nv" + std::to_string(pick(1000))) + "\",105,\"SNVT_temp_p\",\"" +
                            (pick(2) ? "input" : "output") + "\",\"\",\"\",\"\",\"\",1,\"\"," + (pick(2) ? "30" : "0") +
                            ",0,\"\"\r\n");
        lines.insert(lines.end(), list.begin() + 61, list.end());
        WriteFileBytes(dir + "plant.lst", clash::Join(lines));
        if (pick(3) == 0) {
            std::vector<std::string> extra;
            for (int i = pick(3); i > 0; --i) extra.push_back(clash::Variable(name("p" + std::to_string(pick(1000))), 100 + 2 * i));
            clash::WriteInit(dir, extra);
        }

        gCmdLine = dir + "plant.mvl";
        TestUi().messages.clear();
        plant::ReadProject(dir);
        const int status = GenerateBatchFiles(dir + "plant.mvl");
        (status == 0 ? succeeded : failed)++;
        if (status != 0) continue;
        for (const char* file : {"plant.nc", "plant.nc.old", "iVars.h"})
            for (const auto& [declared, count] : Declarations(ReadFileBytes(dir + file))) {
                EXPECT_EQ(count, 1) << file << ": " << declared << "\n" << ReadFileBytes(dir + "plant.lst");
                // Only identifiers, and of the reserved words only those the generator declares itself.
                EXPECT_TRUE(IsIdentifier(declared)) << file << ": " << declared;
                EXPECT_TRUE(!Reserved(declared) || ownNames.count(declared)) << file << ": " << declared;
            }
    }
    // Both roads were taken.
    EXPECT_GT(succeeded, 10);
    EXPECT_GT(failed, 10);
}

namespace {

// A copy of the case's project (with a program folder holding the character
// generator), read with its SNVT list; the messages of the reading are kept.
std::string ReadCase(const nvword::Case& c, std::string& opened) {
    const std::string dir = plant::CopyProject();
    // The program's own SNVT list, beside it as the program ships it.
    fs::copy_file(std::string(MORVELAN_RESOURCES) + "/SNVT.LST", TheProgram().folder + "/SNVT.LST",
                  fs::copy_options::overwrite_existing);
    if (c.project == "boiler") {
        for (const std::string file : {"plant.mvl", "plant.lst", "plant.bib", "SNVT.lst"}) fs::remove(dir + file);
        for (const auto& entry : fs::directory_iterator(std::string(MORVELAN_EXAMPLES) + "/boiler"))
            fs::copy_file(entry.path(), dir + entry.path().filename().string());
    }
    c.make(dir);
    gSNVTFile = dir + "SNVT.lst";
    ReadSNVTList();
    TestUi().messages.clear();
    EXPECT_TRUE(OpenProjectFile(dir + c.project + ".mvl"));
    opened = AllMessages();
    return dir;
}

size_t Count(const std::string& text, const std::string& piece) {
    size_t n = 0;
    for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++n;
    return n;
}

// The File-Transfer export of the project read: it is made, and `name` is named
// once in its one warning (nothing is said when `name` is empty).
void ExpectTheImageIsMadeNaming(const std::string& dir, const std::string& name) {
    TestUi().messages.clear();
    ASSERT_TRUE(ExportFileTransfer(dir + "image.bin")) << AllMessages();
    EXPECT_EQ(ReadFileBytes(dir + "image.bin").size(), 0x10000u);
    const std::string said = AllMessages();
    if (name.empty()) {
        EXPECT_EQ(said.find("would not be taken by a C compiler"), std::string::npos) << said;
        return;
    }
    EXPECT_EQ(Count(said, "would not be taken by a C compiler; the image holds addresses only"), 1u) << said;
    EXPECT_EQ(Count(said, "\"" + name + "\" of "), 1u) << said;
}

// The name a refusal names first ("boiler.nc.old: \"state\" of ..." -> state).
std::string NamedIn(const std::string& said) {
    const size_t open = said.find('"');
    return said.substr(open + 1, said.find('"', open + 1) - open - 1);
}

}  // namespace

// A variable or an enumeration that bears a word the generated files write for a
// network variable (the SNVT type of its declaration, a member a source or
// destination names after it), or a network variable that bears such a type: Open
// names it once, Export > NeuronC writes neither file and names it with the word's
// use, the File-Transfer export names it once and makes its image. A variable
// "value" while nothing names that member, and a network variable "state", build.
TEST(DeclaredNames, AWordTheFilesWriteForANetworkVariableIsUnfitOnEveryRoad) {
    for (const nvword::Case& c : nvword::WordCases()) {
        SCOPED_TRACE(c.what);
        std::string opened;
        const std::string dir = ReadCase(c, opened);
        const std::string nc = dir + c.project + ".nc";
        TestUi().messages.clear();
        if (c.said.empty()) {
            EXPECT_EQ(opened, "");
            EXPECT_TRUE(ExportNeuronC(nc)) << AllMessages();
            EXPECT_TRUE(fs::exists(nc) && fs::exists(nc + ".old"));
            ExpectTheImageIsMadeNaming(dir, "");
            continue;
        }
        const std::string said = clash::InDir(c.said, dir);
        EXPECT_EQ(Count(opened, said), 1u) << said << "\n" << opened;
        EXPECT_EQ(Count(opened, "\"" + NamedIn(said) + "\" of "), 1u) << opened;
        EXPECT_FALSE(ExportNeuronC(nc));
        EXPECT_FALSE(fs::exists(nc));
        EXPECT_FALSE(fs::exists(nc + ".old"));
        const std::string refused = AllMessages();
        EXPECT_NE(refused.find(nc + " and " + nc + ".old were not written: a name would not be taken by a C compiler."),
                  std::string::npos)
            << refused;
        EXPECT_NE(refused.find(said.substr(said.find(": \""))), std::string::npos) << said << "\n" << refused;
        ExpectTheImageIsMadeNaming(dir, NamedIn(said));
    }
}

// Every type of the program's own SNVT list and of the example's list, borne by a
// variable, an enumeration or a network variable added to the example, is its one
// unfit name; the two the example's network variables declare are told as their
// types, the others as standard types. The example itself has none.
TEST(DeclaredNames, EveryTypeOfTheProgramsAndTheProjectsSNVTListIsUnfitAsAName) {
    std::string opened;
    const std::string dir = ReadCase({"the example", "boiler", [](const std::string&) {}, ""}, opened);
    ASSERT_EQ(opened, "");
    ASSERT_EQ(FindNameFaults(kEveryGeneratedFile).unfit.size(), 0u);
    std::vector<std::string> types = ProgramSNVTTypeNames();
    ASSERT_GE(types.size(), 30u);
    for (const std::string& type : SNVTTypeNames(dir + "SNVT.lst"))
        if (std::find(types.begin(), types.end(), type) == types.end()) types.push_back(type);
    const auto freeSlot = [](auto& table) {
        int free = 0;
        while (!table[static_cast<size_t>(free)].Name.empty()) ++free;
        return static_cast<size_t>(free);
    };
    const size_t variable = freeSlot(gVar), enumeration = freeSlot(gEnum), nv = freeSlot(gNV);
    const tVariable plain = gVar[static_cast<size_t>(FindVarIndex("TooCold"))];
    const tEnum anEnumeration = gEnum[0];
    const tNV* found = std::find_if(gNV.begin(), gNV.end(), [](const tNV& n) { return n.Name == "nvoFlowTemp"; });
    ASSERT_NE(found, gNV.end());
    const tNV output = *found;
    ASSERT_FALSE(anEnumeration.Name.empty());
    for (const std::string& type : types) {
        for (const NameSource::Kind kind :
             {NameSource::Kind::Variable, NameSource::Kind::Enumeration, NameSource::Kind::NetworkVariable}) {
            SCOPED_TRACE(type + " as kind " + std::to_string(static_cast<int>(kind)));
            if (kind == NameSource::Kind::Variable) (gVar[variable] = plain).Name = type;
            if (kind == NameSource::Kind::Enumeration) (gEnum[enumeration] = anEnumeration).Name = type;
            if (kind == NameSource::Kind::NetworkVariable) (gNV[nv] = output).Name = type;
            const std::vector<UnfitName> unfit = FindNameFaults(kEveryGeneratedFile).unfit;
            gVar[variable] = tVariable{};
            gEnum[enumeration] = tEnum{};
            gNV[nv] = tNV{};
            ASSERT_EQ(unfit.size(), 1u);
            EXPECT_EQ(unfit[0].name, type);
            EXPECT_EQ(unfit[0].source.kind, kind);
            const bool declared = type == "SNVT_temp_p" || type == "SNVT_switch";
            EXPECT_EQ(unfit[0].fault, declared ? NameFault::NetworkVariableWord : NameFault::SNVTType);
        }
    }
}

// A one-element variable's destination is assigned to in the older file: one that
// names a variable of the list (each display variable, an array's element),
// nothing, or is no name, is named once by Open, refused by Export > NeuronC
// naming the variable and its destination, and named once by the File-Transfer
// export, which makes its image. The destination box offers none of them.
TEST(DeclaredNames, ADestinationTheOlderFileCannotAssignToIsRefusedByTheExport) {
    {
        std::string opened;
        const nvword::Case example{"the example", "boiler", [](const std::string&) {}, ""};
        const std::string dir = ReadCase(example, opened);
        const int16_t tooCold = FindVarIndex("TooCold");
        ASSERT_GE(tooCold, 0);
        const SourceLists lists = OfferedLists(0, 1, "TooCold");
        EXPECT_EQ(lists.backup, (std::vector<std::string>{"", "nvoFlowTemp"}));
        EXPECT_TRUE(ExportNeuronC(dir + "boiler.nc")) << AllMessages();
    }
    for (const nvword::Case& c : nvword::DestinationCases(nvword::kOfferedInTheExample)) {
        SCOPED_TRACE(c.what);
        std::string opened;
        const std::string dir = ReadCase(c, opened);
        EXPECT_EQ(Count(opened, clash::InDir(c.said, dir)), 1u) << opened;
        const std::string nc = dir + "boiler.nc";
        TestUi().messages.clear();
        EXPECT_FALSE(ExportNeuronC(nc));
        EXPECT_FALSE(fs::exists(nc));
        EXPECT_FALSE(fs::exists(nc + ".old"));
        const std::string said = clash::InDir(c.said, dir), refused = AllMessages();
        EXPECT_NE(refused.find(nc + " and " + nc + ".old were not written: a name would not be taken by a C compiler.\r\n" +
                               dir + said),
                  std::string::npos)
            << said << "\n" << refused;
        ExpectTheImageIsMadeNaming(dir, NamedIn(said));
    }
}
