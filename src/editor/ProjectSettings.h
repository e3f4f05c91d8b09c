#pragma once
// The project settings dialog's work without the dialog: what it shows, the
// question before a change that needs a new application, and storing the settings
// with their mirror in the internal variables.
#include <cstdint>
#include <string>

// The values of the dialog's controls.
struct ProjectInfoFields {
    std::string programId;    // txtID, at most 8 characters
    std::string comment;      // txtComment, at most 255 characters
    bool jump0 = false;       // chkJump0
    bool invert0 = false;     // chkInvert0
    bool fileXfer = false;    // chkFileXfer
    bool turn = false;        // chkTurn
    int16_t maxBuffer = 0;    // txtMaxBuffer
    bool initNV = false;      // chkInitNV
    int decCharIndex = 0;     // cboDecChar: 0 ",", 1 "."
    bool pollNV = false;      // chkPollNV
    bool operator==(const ProjectInfoFields&) const = default;
};

constexpr int ProgramIdMaxLength = 8;
constexpr int CommentMaxLength = 255;
constexpr int16_t MaxArrayBuffersLimit = 50;

// What the dialog shows when it loads. The number of history arrays in use is the
// lower limit of the buffer count; a MaxArrayBuffers below it is raised to it at
// once (also when the dialog is cancelled afterwards).
struct ProjectInfoForm {
    ProjectInfoFields fields;
    int16_t lowerLimit = 0;
};
ProjectInfoForm LoadProjectInfo();

// The up-down control of the buffer count: one step, kept in lowerLimit .. 50.
int16_t StepMaxBuffer(int16_t value, int16_t lowerLimit, bool up);

// True when the change needs a new application: the file-transfer flag, the
// buffer count or the program identifier (exact text) differs.
bool NeedsNewApplication(const ProjectInfoFields& fields);

// The question then asked (OK/Cancel, title "New Application").
std::string NewApplicationQuestion();
inline const char* const NewApplicationTitle = "New Application";

// "abc" -> "     abc": blanks in front up to eight characters.
std::string PadProgramId(const std::string& id);

// Stores the fields in gProject, mirrors them into the Init of "__DecChar",
// "__J2P0", "__R0Inv", "__Turn" and "__InitNV" (missing ones are skipped) and sets
// gPhone from the comment. When this changed the project, it counts as unsaved.
void StoreProjectInfo(const ProjectInfoFields& fields);

// Puts the project flags into the internal variables (the mirror above).
void MirrorProjectSettings();

// The texts of the status panels 5, 6 and 7 for the project settings.
struct ProjectPanelTexts {
    std::string jump;        // "Jump to Page 0" or " "
    std::string row0;        // "Row 0 invers" or " "
    std::string programId;   // "Program-ID: " + ProgramID
};
ProjectPanelTexts ProjectPanels();

// The modem's telephone number in a comment: the text after the first "@#".
std::string PhoneFromComment(const std::string& comment);
