#pragma once
// The whole set of image parts a generation run makes: "Page.bin", "init.bin"
// with its run-time tables and "bitmap.bin", made in memory, judged, then written
// into the work directory with the record of the set ("LastData.txt"), which
// "Last Data" sends by.
#include <string>

#include "generator/BitmapImage.h"
#include "generator/NeuronCExport.h"
#include "generator/PageImage.h"

// The record of the last whole set, beside its parts in the work directory.
inline constexpr const char* PartRecordName = "LastData.txt";

// The three parts of the device image.
struct ImageParts {
    std::string page;     // Page.bin
    std::string init;     // init.bin with the run-time tables
    std::string bitmap;   // bitmap.bin
};

// Writes the record of a whole set whose parts lie in folder (a trailing
// separator expected): each part's name, length and SHA-256 digest, one line
// each. Written beside its name and renamed over it; fails as WriteGeneratedFile
// fails.
void RecordImageParts(const std::string& folder, const ImageParts& parts);

// Records the parts as the files in folder hold them now (the record of parts
// that were not generated, a test's or a benchmark's).
void RecordImagePartFiles(const std::string& folder);

// The parts of the recorded set, read from folder into parts. Returns "" when
// every part is there and is what the record says; otherwise why not, naming
// the part (or the record) and saying that "All Data" sends a whole set.
std::string ReadRecordedParts(const std::string& folder, ImageParts& parts);

// The SHA-256 digest of the bytes in lower-case hexadecimal.
std::string Sha256Hex(const std::string& bytes);

// A whole set made in memory by one generation run, and what goes beside it.
struct ImageSet {
    std::string folder;        // the work directory the files go to
    NeuronCFiles neuronC;      // "neuron.exp" and its ".old" twin
    PageImageFiles page;       // Page.bin, Page.exp
    BitmapImageFiles bitmap;   // bitmap.bin, bitmap.exp
    std::string init, initTxt; // init.bin with the run-time tables, init.txt
    ImageParts Parts() const { return {page.bin, init, bitmap.bin}; }
};

// Makes a whole set for neuronFile's run in memory: the Neuron C export of an
// image run (which saves and reads the project back), the page image, the
// bitmap image and the initial data with the run-time tables. initAfterPages:
// the initial data made once more after the page image (the File-Transfer
// export's order). Leaves gPageExp and gBiblioFile naming the work directory's
// "Page.exp" and "bitmap.exp". False when the run is refused or stopped: limit
// then holds the reason, not shown, when the initial data and the tables need
// more than the device's 61439 bytes; any other reason has been shown. Nothing
// is written but the temporary copies of the project.
bool MakeImageSet(const std::string& neuronFile, ImageSet& set, std::string& limit, bool initAfterPages = false,
                  const std::string& warned = "");

// Writes the set's files into its folder, the record of the parts last; stops
// at the first file that cannot be written, failing with why (the record is
// then not written).
void WriteImageSet(const ImageSet& set);
