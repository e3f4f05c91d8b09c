#pragma once
// The file-transfer export: every generator run into the work directory, then
// the 64 KB image joined from the page, initial-data and bitmap parts.
#include <string>

// Writes "neuron.exp" (with ".old"), "Page.exp"/"Page.bin", "init.bin" with its
// tables, "bitmap.exp"/"bitmap.bin" into the work directory and joins the image
// into outputFile. The run stops at the first part that cannot be made (after
// showing why, title "Error in ExportFileTransfer" for its own failures): the
// image is then not written and an existing one is left as it was. Leaves
// gBiblioFile naming "bitmap.exp" in the work directory. The notice about the
// error log is shown once, at the end. True when the image was written.
bool ExportFileTransfer(const std::string& outputFile);
