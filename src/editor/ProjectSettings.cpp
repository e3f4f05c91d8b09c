/*
 * Moves the project settings between gProject and a plain set of fields, so that a dialog edits a
 * copy. LoadProjectInfo fills the copy, and StoreProjectInfo writes it back, mirrors the flags
 * into internal variables and derives gPhone. NeedsNewApplication compares the copy with gProject,
 * so it tells something only before the store.
 */
#include "editor/ProjectSettings.h"

#include <algorithm>

#include "editor/EditorState.h"
#include "generator/InitImage.h"
#include "data/Lookups.h"
#include "store/ProjectState.h"
#include "data/Tables.h"

namespace {

void SetInit(const char* name, int16_t value) {
    const int16_t slot = FindVarIndex(name);
    // A negative slot means no such variable; cast to size_t it would index far outside gVar.
    if (slot < 0) return;
    gVar[static_cast<size_t>(slot)].Init = value;
}

}  // namespace

ProjectInfoForm LoadProjectInfo() {
    ProjectInfoForm form;
    form.lowerLimit = GetArrayCnt();
    // Raised before the fields are filled, so maxBuffer starts no lower than lowerLimit: with 12
    // arrays in use and a stored 10, both become 12.
    if (form.lowerLimit > gProject.MaxArrayBuffers) gProject.MaxArrayBuffers = form.lowerLimit;
    ProjectInfoFields& f = form.fields;
    f.programId = gProject.ProgramID;
    f.comment = gProject.Comment;
    f.jump0 = gProject.Jump0;
    f.invert0 = gProject.Invert0;
    f.fileXfer = gProject.FileXfer;
    f.turn = gProject.Turn;
    f.maxBuffer = gProject.MaxArrayBuffers;
    f.initNV = gProject.InitNV;
    f.decCharIndex = gProject.DecChar != 0 ? 1 : 0;
    f.pollNV = gProject.PollNV;
    return form;
}

int16_t StepMaxBuffer(int16_t value, int16_t lowerLimit, bool up) {
    // A value already at or past the bound comes back unchanged, not clamped: 50 stepped up stays
    // 50.
    if (up) return value < MaxArrayBuffersLimit ? static_cast<int16_t>(value + 1) : value;
    return value > lowerLimit ? static_cast<int16_t>(value - 1) : value;
}

bool NeedsNewApplication(const ProjectInfoFields& f) {
    return f.fileXfer != gProject.FileXfer || f.maxBuffer != gProject.MaxArrayBuffers ||
           f.programId != gProject.ProgramID;
}

std::string NewApplicationQuestion() {
    return "When you change Filetransfer, Maximum Buffer or Program ID,\r\n"
           "then you have to generate a new application !\r\n"
           "Do you want to proceed ?";
}

std::string PadProgramId(const std::string& id) {
    // Longer text is returned uncut, and the unsigned subtraction below cannot wrap.
    if (id.size() >= static_cast<size_t>(ProgramIdMaxLength)) return id;
    return std::string(static_cast<size_t>(ProgramIdMaxLength) - id.size(), ' ') + id;
}

std::string PhoneFromComment(const std::string& comment) {
    const size_t p = comment.find("@#");
    // Skips the two marker characters: "Hall @#555" gives "555", and a comment ending in "@#"
    // gives an empty string.
    return p == std::string::npos ? std::string() : comment.substr(p + 2);
}

void MirrorProjectSettings() {
    SetInit("__DecChar", gProject.DecChar != 0 ? 46 : 44);
    SetInit("__J2P0", gProject.Jump0 ? 1 : 0);
    int16_t r0 = gEnglish ? 2 : 0;
    // Bit 0 carries the inversion and bit 1 the language, so English with an inverted row gives 3,
    // English alone 2.
    r0 = gProject.Invert0 ? static_cast<int16_t>(r0 | 1) : static_cast<int16_t>(r0 & 254);
    SetInit("__R0Inv", r0);
    SetInit("__Turn", gProject.Turn ? 1 : 0);
    SetInit("__InitNV", gProject.InitNV ? 1 : 0);
}

void StoreProjectInfo(const ProjectInfoFields& f) {
    // The copy is compared after the store, so a program ID counts by its padded form: "abc" over
    // a stored "     abc" is no change.
    const tProject before = gProject;
    gProject.ProgramID = PadProgramId(f.programId);
    gProject.Jump0 = f.jump0;
    gProject.Invert0 = f.invert0;
    gProject.FileXfer = f.fileXfer;
    gProject.Turn = f.turn;
    gProject.MaxArrayBuffers = f.maxBuffer;
    gProject.Comment = f.comment;
    gProject.InitNV = f.initNV;
    gProject.PollNV = f.pollNV;
    gProject.DecChar = static_cast<int16_t>(f.decCharIndex);
    MirrorProjectSettings();
    gPhone = PhoneFromComment(gProject.Comment);
    const bool changed = before.ProgramID != gProject.ProgramID || before.Jump0 != gProject.Jump0 ||
                         before.Invert0 != gProject.Invert0 || before.FileXfer != gProject.FileXfer ||
                         before.Turn != gProject.Turn || before.MaxArrayBuffers != gProject.MaxArrayBuffers ||
                         before.Comment != gProject.Comment || before.InitNV != gProject.InitNV ||
                         before.PollNV != gProject.PollNV || before.DecChar != gProject.DecChar;
    // Only ever cleared here, so earlier unsaved work stays marked when nothing changed.
    if (changed) gSaved = false;
}

ProjectPanelTexts ProjectPanels() {
    return {gProject.Jump0 ? "Jump to Page 0" : " ", gProject.Invert0 ? "Row 0 invers" : " ",
            "Program-ID: " + gProject.ProgramID};
}
