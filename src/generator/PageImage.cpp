/*
 * Turns the project's pages into one byte image in which links between pages are byte offsets.
 * BuildPageImage fills the page directory first, then appends each page's header and object
 * records while noting where the link fields lie, and patches those fields once the page offsets
 * are known. A page or object that fails is reported and skipped, so the rest of the image is
 * still built. ExportFile writes the result and its text dump, and the directory gPageDir keeps
 * the offsets for GetPageOffset.
 */
#include "generator/PageImage.h"

#include <exception>
#include <set>
#include <string>
#include <vector>

#include "data/DisplaySettings.h"
#include "model/Document.h"
#include "generator/BitmapImage.h"
#include "generator/GeneratedFile.h"
#include "data/ValueEncoders.h"
#include "model/ObjectContext.h"
#include "model/cBitmap.h"
#include "model/cBitmaps.h"
#include "model/cPages.h"
#include "platform/Platform.h"
#include "platform/ProgramError.h"
#include "data/ErrorLog.h"
#include "data/Tables.h"

std::string gPageExp;
std::string gPageImage;

void ResetPageImageState() {
    gPageExp.clear();
    gPageImage.clear();
}

namespace {
const char* const kErrorTitle = "Error in Export-File";
constexpr size_t kHeaderLength = 8;

void Report(const std::string& description) { MsgBox(description, MsgButtons::OK, MsgIcon::None, kErrorTitle); }

// Runs one step; a failure is reported and the step counts as not done.
template <class Step>
bool Attempt(Step&& step) {
    // Catches only exceptions derived from std::exception; the caller decides what to leave out
    // when the result is false.
    try {
        step();
        return true;
    } catch (const std::exception& e) {
        Report(FailureDescription(e));
    }
    return false;
}

// A link field of a text record: where it lies in the image and which page
// number it carried.
struct JumpPatch {
    int32_t pageNum = 0;
    size_t position = 0;
};

// The position of the link's page number in a text record that links to a
// page; 0 when the record is no link.
size_t LinkFieldOf(const std::string& record) {
    // Only a record that starts with 'T' and has 192 or more in its fourth byte is a link. The
    // byte is read as unsigned because a plain char may be negative from 128 up. The field starts
    // at 10 when gSerial is 2 or more, else at 8, so 0 is free to mean "no link".
    if (record.size() < 4 || record[0] != 'T' || static_cast<unsigned char>(record[3]) < 192) return 0;
    const size_t field = gSerial >= 2 ? 10 : 8;
    return record.size() >= field + 2 ? field : 0;
}

int FindPageEntry(int32_t pageNum) {
    // The first match wins when page numbers repeat. Number 0 can match an unused entry, so
    // callers that patch links must also check that the page was placed.
    for (int i = 0; i < MaxPageDir; ++i)
        if (gPageDir[i].PageNum == pageNum) return i;
    return -1;
}

// High byte first: 300 is stored as 0x01 0x2C. Both bytes must already exist in the image, as
// nothing is appended.
void PutWord(std::string& image, size_t position, int32_t value) {
    image[position] = static_cast<char>((value >> 8) & 0xFF);
    image[position + 1] = static_cast<char>(value & 0xFF);
}

// The library bitmaps whose tiles lie beyond the last tile number a record can
// hold (255): their placed copies cannot be exported. Reported once for the whole
// image, naming them, instead of once for every placed copy.
std::set<std::string> BitmapsBeyondTheTiles() {
    std::set<std::string> beyond;
    if (!gBitmaps) return beyond;
    std::string names;
    for (const tBitmapDirEntry& entry : gBitmapDir) {
        if (entry.Name.empty()) continue;
        const BitmapPtr bitmap = gBitmaps->FindByName(entry.Name);
        // The last tile is Slot + TileCount - 1. A bitmap at slot 250 with 6 tiles ends at 255 and
        // stays; with 7 tiles it ends at 256 and is left out.
        if (!bitmap || entry.Slot + bitmap->TileCount() - 1 <= 255) continue;
        if (beyond.insert(entry.Name).second) names += (names.empty() ? "" : ", ") + entry.Name;
    }
    if (!beyond.empty())
        Report("The bitmap library needs more than 256 tiles; these bitmaps lie beyond them and are left out of "
               "the pages: " + names);
    return beyond;
}

void WriteOrReport(const std::string& path, const std::string& bytes) {
    // A failed write is reported and control returns normally, so ExportFile still tries its
    // second file.
    Attempt([&] { WriteGeneratedFile(path, bytes); });
}
}  // namespace

PageImageFiles BuildPageImage() {
    // Has to come before BitmapsBeyondTheTiles, which reads the slots from gBitmapDir.
    RebuildBitmapDirFromLibrary();

    std::vector<PagePtr> pages;
    if (gPages)
        for (const PagePtr& page : *gPages) pages.push_back(page);
    // The directory needs its names and numbers before the first object is exported, because text
    // fields look up page names in it. The offsets stay 0 until a page is placed. Entry k belongs
    // to pages[k], which the loop below relies on.
    gPageDir.fill(tPageDirEntry{});
    for (size_t k = 0; k < pages.size() && k < static_cast<size_t>(MaxPageDir); ++k)
        gPageDir[k] = tPageDirEntry{pages[k]->Name(), pages[k]->PageNum(), 0};
    if (pages.size() > static_cast<size_t>(MaxPageDir))
        Report("The project has more than " + std::to_string(MaxPageDir) +
               " pages; links to the pages after that cannot be resolved.");

    const std::set<std::string> beyondTheTiles = BitmapsBeyondTheTiles();
    const RecordContext project = ProjectRecordContext();
    std::string image;
    std::vector<JumpPatch> patches;
    // Tells a page at offset 0 from a page that was left out, since both have Offset 0 in the
    // directory.
    std::vector<bool> placed(MaxPageDir, false);
    for (size_t k = 0; k < pages.size(); ++k) {
        cLines& page = *pages[k];
        std::string block;
        if (!Attempt([&] { block = page.Export(gMaxX, gMaxY); })) continue;   // no header, no page
        if (block.size() != kHeaderLength) {
            Report("Invalid page header: " + page.Name());
            continue;
        }

        const size_t start = image.size();
        // Kept apart from patches until the page is accepted; a page dropped for its length would
        // otherwise leave patches pointing at bytes that are not in the image.
        std::vector<JumpPatch> pagePatches;
        for (const PageObjectPtr& object : page) {
            if (object->Tag() == ObjectKind::Remark) continue;
            if (!beyondTheTiles.empty())
                if (const auto* bitmap = dynamic_cast<const cBitmap*>(object.get()); bitmap && beyondTheTiles.count(bitmap->Name()))
                    continue;
            std::string record;
            if (!Attempt([&] { record = object->Export(project); })) continue;
            if (const size_t field = LinkFieldOf(record)) {
                const int32_t target =
                    static_cast<unsigned char>(record[field]) * 256 + static_cast<unsigned char>(record[field + 1]);
                // At this point block does not hold the record yet, so its size is the record's
                // start within the page. In the first page, a first record with its field at 10
                // gives 0 + 8 + 10 = 18.
                pagePatches.push_back(JumpPatch{target, start + block.size() + field});
            }
            block += record;
        }

        // The header's last two bytes carry the length of the records without the header, so 65535
        // bytes of records is the most a page can have. A page with no objects is valid and
        // carries 0.
        const size_t length = block.size() - kHeaderLength;
        if (length > 0xFFFF) {
            Report(ErrorDescription(err::Overflow) + ": page " + page.Name());
            continue;
        }
        PutWord(block, kHeaderLength - 2, static_cast<int32_t>(length));
        image += block;
        patches.insert(patches.end(), pagePatches.begin(), pagePatches.end());
        // Pages past the directory's end still go into the image, but without an entry no link can
        // reach them.
        if (k < static_cast<size_t>(MaxPageDir)) {
            gPageDir[k].Offset = static_cast<int32_t>(start);
            placed[k] = true;
        }
    }

    // Done after all pages are laid out because a link may point to a later page, whose offset is
    // unknown while the earlier one is built.
    for (const JumpPatch& patch : patches) {
        const int entry = FindPageEntry(patch.pageNum);
        int32_t offset = 0;
        if (entry >= 0 && placed[static_cast<size_t>(entry)]) {
            offset = gPageDir[entry].Offset;
            // The link field has only two bytes. The target page stays in the image, but a link to
            // it carries 0.
            if (offset > 0xFFFF) {
                Report(ErrorDescription(err::Overflow) + ": link to page " + gPageDir[entry].Name);
                offset = 0;
            }
        } else if (patch.pageNum != 0) {
            // Number 0 is what a text field carries for a page name that is not
            // in the directory; the field has logged that name already.
            WriteErrorLog("Page not found for Link: " + std::to_string(patch.pageNum));
        }
        PutWord(image, patch.position, offset);
    }

    PageImageFiles files;
    // Dumped before the padding is added, so the text lists only the pages' own bytes plus the
    // fill of its last line.
    files.exp = ImageDumpText(image);
    AppendBlockPadding(image);
    gPageImage = image;
    files.bin = std::move(image);
    return files;
}

void ExportFile() {
    TheUi().SetWaitCursor(true);
    const PageImageFiles files = BuildPageImage();
    const std::string expPath = gPageExp.empty() ? GetProjectPath() + "Page.exp" : gPageExp;
    WriteOrReport(expPath, files.exp);
    WriteOrReport(ReplaceExtension(expPath, ".bin"), files.bin);
    TheUi().SetWaitCursor(false);
}

void SetPageOffset(const std::string& name, int32_t offset) {
    for (tPageDirEntry& entry : gPageDir)
        if (entry.Name == name) {
            entry.Offset = offset;
            return;
        }
}

int32_t GetPageOffset(int16_t pageNum) {
    const int entry = FindPageEntry(pageNum);
    // 0 is also the true offset of the first page in the image, so the result alone does not show
    // whether the page exists.
    return entry < 0 ? 0 : gPageDir[entry].Offset;
}

std::string ImageDumpText(const std::string& bytes) {
    std::string text;
    // The division rounds down and one line is added: 20 bytes give 2 lines, the second with 12
    // filler zeros, and 32 bytes give 3.
    const size_t lines = bytes.size() / 16 + 1;
    text.reserve(lines * (16 * 5 + 2));
    for (size_t line = 0; line < lines; ++line) {
        for (size_t i = line * 16; i < line * 16 + 16; ++i) {
            text += ByteToHex(i < bytes.size() ? static_cast<unsigned char>(bytes[i]) : 0);
            text += ',';
        }
        text += "\r\n";
    }
    return text;
}

