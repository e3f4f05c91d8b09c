#pragma once
// The file-transfer export: every generator run into the work directory, then
// the 64 KB image joined from the page, initial-data and bitmap parts.
#include <string>

// Makes "neuron.exp" (with ".old"), "Page.exp"/"Page.bin", "init.bin" with its
// tables and init.txt, "bitmap.exp"/"bitmap.bin" in memory, joins the image from
// them, and only when every check has passed (the generation's, the 61439 bytes
// of the initial data and tables, the image's layout) writes them into the work
// directory with the record of the parts ("Last Data" sends them), then the
// image into outputFile. A run that is refused or stops (after showing why,
// title "Error in ExportFileTransfer" for its own failures) writes none of the
// parts and no image: an existing one is left as it was. Leaves gBiblioFile
// naming "bitmap.exp" in the work directory. The notice about the error log is
// shown once, at the end. True when the image was written.
bool ExportFileTransfer(const std::string& outputFile);
