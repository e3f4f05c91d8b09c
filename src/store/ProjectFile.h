#pragma once
// The project file (".mvl"): the version item, every page line followed by the
// lines of its objects, and the "Project2" record of the project settings.
#include <cstdint>
#include <memory>
#include <string>

// Writes the project file under that name (under gTempSave the "$" copy of
// gProjectFile instead, without backup). Unless gTempSave is set the project is
// marked saved. The old file survives a failed write. Returns false after a
// failure, which has been shown.
bool SaveProjectFile(const std::string& fileName);

// Reads a project file, in place of the pages and settings (merge false) or adding
// its pages to the current ones (merge true, pages whose names exist get "_I"
// appended and the links to them follow). Nothing changes until the whole file
// has been read: a file that cannot be opened, or (in place of the project) one
// that holds no page, is reported and leaves the project as it was. Afterwards
// the first page is shown, the undo ring holds one snapshot of it (the ring is
// emptied first unless gReloading is set), gWorkDir is the file's folder and the
// project counts as saved. Returns true when the file was read without a message.
bool ReadProjectFile(const std::string& fileName, bool merge);

// "" when ReadProjectFile would take the file in (it can be opened and, for a
// reading in place of the project, holds a page); else the message it would show.
// Shows nothing itself.
std::string ProjectFileProblem(const std::string& fileName, bool merge);

// A project file read and, for a reading in place of the project, parsed once:
// Problem() is what ProjectFileProblem gives, TakeIn() does what ReadProjectFile
// does without reading or parsing the file again (the messages of the parse are
// shown then, and placed bitmaps take their size from the library in memory at
// that time). Take in once.
class ProjectReader;
class ProjectFileReading {
public:
    ProjectFileReading(const std::string& fileName, bool merge);
    ~ProjectFileReading();
    ProjectFileReading(const ProjectFileReading&) = delete;
    ProjectFileReading& operator=(const ProjectFileReading&) = delete;
    const std::string& Problem() const { return problem_; }
    bool TakeIn();

private:
    std::unique_ptr<ProjectReader> reader_;
    std::string problem_;
};

// The settings of gProject applied to the internal variables ("__DecChar",
// "__J2P0", "__R0Inv", "__Turn", "__InitNV") and the status bar, the program
// identifier padded to 8 characters, and gProject.MaxArrayBuffers set from the
// value a project record brought (kept within 1..50 and at least the number of
// history arrays in use).
void ApplyProjectSettings(int16_t maxArrayBuffers);


// A project file is read in pieces of about this many bytes, each ending at a
// line end (0: the usual size). Tests read files in pieces of every size.
void SetProjectReadPieceSize(size_t bytes);

// The version item the writer puts first: "Version 1.9.135 1.4".
std::string ProjectVersionItem();
