#pragma once
// Import of the SNVT list: the text file of the standard network variable types,
// read by keywords ("Type ID:", "Name:", "Cmt:", "Fmt:", "Len:", "Flds:", "Type:",
// then "Range:", "Scale:", "Offset:", "Size:", "Units:") into gSNVT, one row per
// plain type and one per member of a structured type ("SNVT_x.member").
#include <cstdint>
#include <string>
#include <vector>

// The cancel failure of the "SNVT-List open" dialog, passed on to the caller.
constexpr int32_t SNVTOpenCancelled = 32755;

// The list named by the setting "Variablen" "SNVTPath", else "SNVT.LST" in the
// program's folder.
std::string DefaultSNVTFile();

// Reads gSNVTFile into gSNVT and gTextSNVTIDs (both replaced). A list that cannot
// be opened is reported and the "SNVT-List open" dialog asks for it; the chosen path
// becomes gSNVTFile and the "SNVTPath" setting. Cancelling the dialog throws
// ProgramError(SNVTOpenCancelled). Rows beyond the table's 800 are ignored and
// reported; other failures are reported and end the reading. A missing list is
// reported with every place looked at: `lookedAt` (places tried before) and
// gSNVTFile. A type that repeats an earlier one line for line is read once; a
// type number or name given twice otherwise is reported with both lines.
// With `ask` false a list that cannot be opened is only reported (the table is then
// empty): no dialog, and the setting stays as it was.
void ReadSNVTList(const std::vector<std::string>& lookedAt = {}, bool ask = true);

// The "SNVT.lst" of a project's folder (`folder` ends with its separator) when it
// exists and is not empty; "" otherwise. A file that holds only a UTF-8
// byte-order mark is empty.
std::string ProjectFolderSNVTList(const std::string& folder);

// The list a project of that folder uses, as the batch build and Open choose it:
// the folder's own "SNVT.lst", else the list of the settings, else "SNVT.LST" in
// the program's folder (DefaultSNVTFile).
std::string SNVTListOfProject(const std::string& folder);

// The names of the types of the SNVT list at `path` as ReadSNVTList reads them (a
// structured type's name once, without its members; in list order), read without
// a word and leaving gSNVT as it stands; none when the list cannot be read.
std::vector<std::string> SNVTTypeNames(const std::string& path);

// The type names of the program's own list, "SNVT.LST" in the program's folder
// (whatever list the settings or a project name): read once, and again only when
// the file's time or size changes.
const std::vector<std::string>& ProgramSNVTTypeNames();
// Drops what ProgramSNVTTypeNames read (the store layer's reset).
void ForgetProgramSNVTTypeNames();

// The VarTypeCode of an SNVT element type ("unsigned long" 1, "signed short" 4,
// "signed long" 5, any other 0).
int16_t GetSNVTBaseTypeCode(const std::string& elementType);
