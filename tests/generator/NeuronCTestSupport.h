#pragma once
// Helpers of the Neuron C export tests: fixture projects and runs of the export.
#include <string>
#include <vector>

#include "generator/InitImage.h"
#include "generator/NeuronCExport.h"
#include "store/ProjectState.h"
#include "GeneratorTestSupport.h"
#include "TableTestSupport.h"

namespace nctest {

// Program folder with an empty char.cg and a work directory; returns the work
// directory. The fixture projects live in memory only, so the runs skip the
// temporary save and reload.
inline std::string UseFolders() {
    gGenerationHooks = GenerationHooks{};
    const std::string program = UseTempProgramFolder();
    WriteFileBytes(program + "/char.cg", "");
    gWorkDir = TempDir() + "/";
    return gWorkDir;
}

struct Output {
    std::string nc;
    std::string old;
};

// Runs the export into the work directory and reads both files back.
inline Output Export(const std::string& name = "neuron.nc") {
    const std::string file = UseFolders() + name;
    ExportNeuronC(file);
    return {ReadFileBytes(file), ReadFileBytes(file + ".old")};
}

inline void ReplaceAll(std::string& text, const std::string& what, const std::string& with) {
    for (size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + with.size()))
        text.replace(p, what.size(), with);
}

// A golden file with the initial-data image's counts and offsets of this run
// put in for their placeholders.
inline std::string Golden(const std::string& name) {
    std::string text = ReadFileBytes(std::string(MORVELAN_FIXTURES) + "/generator/" + name);
    ReplaceAll(text, "{VarInitCount}", std::to_string(gVarInitCount));
    ReplaceAll(text, "{VarInit}", std::to_string(gVarInitOffset));
    ReplaceAll(text, "{BufInit}", std::to_string(gBufInitOffset));
    ReplaceAll(text, "{TextInit}", std::to_string(gTextInitOffset));
    ReplaceAll(text, "{CharInit}", std::to_string(gCharInitOffset));
    ReplaceAll(text, "{SchedulerInit}", std::to_string(gSchedulerInitOffset));
    ReplaceAll(text, "{BootInit}", std::to_string(gBootInitOffset));
    ReplaceAll(text, "{T0}", std::to_string(gEnum[0].TextOffset));
    ReplaceAll(text, "{T1}", std::to_string(gEnum[2].TextOffset));
    return text;
}

// The lines of a text ended by CR LF.
inline std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t p = text.find("\r\n"); p != std::string::npos; p = text.find("\r\n", start)) {
        lines.push_back(text.substr(start, p - start));
        start = p + 2;
    }
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

}  // namespace nctest
