#pragma once
// The initial-data image "init.bin": variable init records, array-buffer
// descriptors, texts, event-buffer records, glyphs, scheduler blocks and the
// generation stamp. The run-time tables are appended to it later.
#include <cstdint>
#include <string>
#include <unordered_set>

#include "data/Lookups.h"

// Results of the last ExportInit, read by the table and source writers.
extern int16_t gVarInitCount;        // variable init records written
extern int16_t gCharCount;           // glyphs read from char.cg
extern int32_t gVarInitOffset;       // section offsets in init.bin
extern int32_t gBufInitOffset;
extern int32_t gTextInitOffset;
extern int32_t gCharInitOffset;
extern int32_t gSchedulerInitOffset;
extern int32_t gBootInitOffset;

void ResetInitImageState();

// Writes the image to fileName with its extension replaced by "bin" ("init.exp"
// -> "init.bin"). Sets the variables' TextOffset and EventBufIndex, the
// enumerations' TextOffset, the location pairs of gProject, the counts and
// offsets above, and raises gProject.MaxArrayBuffers when more descriptors were
// written. A value that does not fit its field is written as 0 and logged.
void ExportInit(const std::string& fileName);

// The image ExportInit writes, with the same effects on the tables, without
// writing a file.
std::string BuildInitImage();

// Writes an image made by BuildInitImage as ExportInit writes it (a file that
// cannot be written is reported, titled "Error in Export-Init").
void WriteInitImage(const std::string& fileName, const std::string& image);


// The names that arrays (named, Array above 1) back up into: the targets that
// get an array-buffer descriptor of their own, as IsArrayBackupTarget tells of one.
std::unordered_set<std::string> ArrayBackupTargets();

// (The program's own procedure, with no caller at present; kept with the array
// buffers' table it reads, and tested.)
// The position (from 0, slot order) of the variable among those that get an
// array-buffer descriptor; 0 when the name is empty or not among them.
int16_t GetArrayBufferIndex(const std::string& name);
