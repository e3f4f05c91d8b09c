/*
 * Makes the page, initial-data and bitmap parts of one run in memory, writes them to the work
 * directory, and later tells whether the files there are still that set. MakeImageSet builds
 * without writing the parts itself, and WriteImageSet stores the result with a record of each
 * part's length and SHA-256 digest. ReadRecordedParts reads the record back and compares it with
 * the files. Writer and reader both walk kPartNames in the same order, so that order is part of
 * the record's format.
 */
#include "generator/ImageParts.h"

#include <array>
#include <cstdint>
#include <sstream>

#include "data/ErrorLog.h"
#include "data/InputFile.h"
#include "data/Lookups.h"
#include "generator/BindingTable.h"
#include "generator/GeneratedFile.h"
#include "generator/InitImage.h"
#include "generator/TableExport.h"
#include "platform/ProgramError.h"
#include "store/ProjectState.h"

namespace {

// The index here is also the k of PartBytes and the line number in the record; a change of order
// must be made in both places and makes existing records read as damaged.
constexpr std::array<const char*, 3> kPartNames = {"Page.bin", "init.bin", "bitmap.bin"};

const std::string& PartBytes(const ImageParts& parts, size_t k) {
    return k == 0 ? parts.page : k == 1 ? parts.init : parts.bitmap;
}
std::string& PartBytes(ImageParts& parts, size_t k) { return k == 0 ? parts.page : k == 1 ? parts.init : parts.bitmap; }

// n must lie in 1 to 31, since a shift of a 32-bit value by 32 is undefined.
uint32_t Rotr(uint32_t x, int n) { return (x >> n) | (x << (32 - n)); }

const std::string kWholeSet = " \"All Data\" sends a whole set.";

}  // namespace

// Pads a copy of the bytes to whole 64-byte blocks, mixes each block into the eight words of h,
// and spells those words as 64 lower-case digits. Empty input is valid and still fills one block.
std::string Sha256Hex(const std::string& bytes) {
    static constexpr std::array<uint32_t, 64> k = {
        0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
        0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
        0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
        0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
        0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
        0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
        0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
        0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};
    std::array<uint32_t, 8> h = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                 0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
    std::string msg = bytes;
    const uint64_t bits = static_cast<uint64_t>(bytes.size()) * 8;
    // The marker byte and zeros leave 8 bytes for the length. Three bytes take the marker and 52
    // zeros to reach 56, then end at 64; 56 bytes no longer fit one block and grow to 128.
    msg += '\x80';
    while (msg.size() % 64 != 56) msg += '\0';
    // The length in bits goes in high byte first; it was taken before the padding, which must not
    // count.
    for (int i = 7; i >= 0; --i) msg += static_cast<char>((bits >> (8 * i)) & 0xFF);
    for (size_t block = 0; block < msg.size(); block += 64) {
        // The first 16 words are read big-endian from the block and the other 48 are derived from
        // them. The cast to unsigned char keeps bytes from 0x80 up from sign-extending over the
        // bits already shifted in.
        std::array<uint32_t, 64> w{};
        for (size_t t = 0; t < 16; ++t)
            for (size_t b = 0; b < 4; ++b)
                w[t] = (w[t] << 8) | static_cast<unsigned char>(msg[block + 4 * t + b]);
        for (size_t t = 16; t < 64; ++t) {
            const uint32_t s0 = Rotr(w[t - 15], 7) ^ Rotr(w[t - 15], 18) ^ (w[t - 15] >> 3);
            const uint32_t s1 = Rotr(w[t - 2], 17) ^ Rotr(w[t - 2], 19) ^ (w[t - 2] >> 10);
            w[t] = w[t - 16] + s0 + w[t - 7] + s1;
        }
        // The binding copies h, so the rounds leave the block's starting values intact for the
        // addition below.
        auto [a, b, c, d, e, f, g, hh] = h;
        for (size_t t = 0; t < 64; ++t) {
            const uint32_t t1 = hh + (Rotr(e, 6) ^ Rotr(e, 11) ^ Rotr(e, 25)) + ((e & f) ^ (~e & g)) + k[t] + w[t];
            const uint32_t t2 = (Rotr(a, 2) ^ Rotr(a, 13) ^ Rotr(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
            hh = g;
            g = f;
            f = e;
            e = d + t1;
            d = c;
            c = b;
            b = a;
            a = t1 + t2;
        }
        const std::array<uint32_t, 8> add = {a, b, c, d, e, f, g, hh};
        for (size_t i = 0; i < 8; ++i) h[i] += add[i];
    }
    static const char digits[] = "0123456789abcdef";
    std::string out;
    // Each word gives eight digits, leading zeros included, which makes the fixed length of 64
    // that ReadRecordedParts demands.
    for (uint32_t v : h)
        for (int shift = 28; shift >= 0; shift -= 4) out += digits[(v >> shift) & 15];
    return out;
}

void RecordImageParts(const std::string& folder, const ImageParts& parts) {
    std::string text;
    for (size_t k = 0; k < kPartNames.size(); ++k) {
        const std::string& bytes = PartBytes(parts, k);
        text += std::string(kPartNames[k]) + " " + std::to_string(bytes.size()) + " " + Sha256Hex(bytes) + "\r\n";
    }
    WriteGeneratedFile(folder + PartRecordName, text);
}

// Takes the files as they stand in the folder for a whole set. A part that cannot be read throws
// before the record is touched.
void RecordImagePartFiles(const std::string& folder) {
    ImageParts parts;
    for (size_t k = 0; k < kPartNames.size(); ++k)
        PartBytes(parts, k) = ReadBinaryFile(FindFileInFolder(folder, kPartNames[k]));
    RecordImageParts(folder, parts);
}

// Returns an empty text when all three parts match, else the message to show. On a failure parts
// may already hold some of the files, so it is usable only after an empty result.
std::string ReadRecordedParts(const std::string& folder, ImageParts& parts) {
    const std::string recordPath = FindFileInFolder(folder, PartRecordName);
    std::string record;
    try {
        record = ReadBinaryFile(recordPath);
    } catch (const ProgramError& e) {
        return e.Number() == err::FileNotFound
                   ? "no whole set of Page.bin, init.bin and bitmap.bin has been made in " + folder + " (" +
                         recordPath + ", its record, is missing)." + kWholeSet
                   : recordPath + ", the record of the last whole set, cannot be read: " + e.Description() + "." +
                         kWholeSet;
    }
    // One line a part, in the order written: name, length, digest.
    std::istringstream lines(record);
    std::array<std::pair<std::string, std::string>, 3> recorded;
    bool sound = true;
    // Extraction splits at white space, which also consumes the CR LF. The first bad line clears
    // sound and ends the loop, so a short or reordered record never reaches the comparison.
    for (size_t k = 0; k < kPartNames.size() && sound; ++k) {
        std::string name, length, digest;
        sound = static_cast<bool>(lines >> name >> length >> digest) && name == kPartNames[k] && digest.size() == 64;
        recorded[k] = {length, digest};
    }
    // Text after the third line also makes the record damaged.
    std::string rest;
    if (!sound || (lines >> rest))
        return recordPath + ", the record of the last whole set, is damaged." + kWholeSet;
    for (size_t k = 0; k < kPartNames.size(); ++k) {
        const std::string path = FindFileInFolder(folder, kPartNames[k]);
        std::string& bytes = PartBytes(parts, k);
        try {
            bytes = ReadBinaryFile(path);
        } catch (const ProgramError& e) {
            return e.Number() == err::FileNotFound
                       ? path + " is missing: it belongs to the last whole set made." + kWholeSet
                       : path + " cannot be read: " + e.Description() + "." + kWholeSet;
        }
        // Lengths are compared as decimal text, and a differing length settles the matter before a
        // digest is computed.
        if (std::to_string(bytes.size()) != recorded[k].first || Sha256Hex(bytes) != recorded[k].second)
            return path + " is no longer the part the last whole set made (it has been written since, by Export > "
                          "NeuronC, the batch build or by hand)." + kWholeSet;
    }
    return "";
}

// False with an empty limit means the reason has already been shown; callers show limit only when
// it holds text.
bool MakeImageSet(const std::string& neuronFile, ImageSet& set, std::string& limit, bool initAfterPages,
                  const std::string& warned) {
    limit.clear();
    set = ImageSet{};
    // The table of bindings the Neuron C files are written from also writes the link table.
    const GenerationBindings generation;
    if (!MakeNeuronC(neuronFile, NeuronCRun::ImagePart, set.neuronC, warned)) return false;
    if (!set.neuronC.initMade) return false;   // its failure has been shown
    const DefinitionIndex index;   // no definition is renamed from here on
    // The generation read the project back: its folder is the work directory.
    set.folder = GetProjectPath().empty() ? set.neuronC.folder : GetProjectPath();
    gPageExp = set.folder + "Page.exp";
    set.page = BuildPageImage();
    std::string init = set.neuronC.init;
    // Builds the initial data anew once the pages exist, in place of the bytes the Neuron C step
    // made.
    if (initAfterPages) init = BuildInitImage();
    gBiblioFile = set.folder + "bitmap.exp";
    set.bitmap = BuildBitmapImage();
    return MakeTabs(init, set.init, set.initTxt, limit);
}

// Files are replaced one by one, so a failure partway leaves the earlier ones new and the old
// record in place; ReadRecordedParts then rejects any part whose bytes changed.
void WriteImageSet(const ImageSet& set) {
    const auto write = [](const std::string& path, const std::string& bytes) {
        try {
            WriteGeneratedFile(path, bytes);
        } catch (const ProgramError& e) {
            // Keeps the error number and adds the path, so the message names the file that failed.
            throw ProgramError(e.Number(), "Morvelan", e.Description() + " (" + path + ")");
        }
    };
    write(set.neuronC.file, set.neuronC.nc);
    write(set.neuronC.file + ".old", set.neuronC.old);
    write(set.folder + "Page.exp", set.page.exp);
    write(set.folder + "Page.bin", set.page.bin);
    write(set.folder + "bitmap.exp", set.bitmap.exp);
    write(set.folder + "bitmap.bin", set.bitmap.bin);
    write(set.folder + "init.bin", set.init);
    write(set.folder + "init.txt", set.initTxt);
    // Last: the record tells that the parts beside it were made together.
    RecordImageParts(set.folder, set.Parts());
}
