/*
 * Builds the device's run-time tables behind the initial data and writes the result as a binary
 * file and a listing. MakeTabs runs the table writers in a fixed order, tracks the running length
 * that later tables need for their addresses, and adds the configuration record last. ExportTabs
 * calls it and touches the files only when everything was made. The writers share gRun and
 * gProject, so their order cannot be changed freely.
 */
#include "generator/TableExport.h"

#include <filesystem>

#include "generator/GeneratedFile.h"
#include "generator/GenerationRun.h"
#include "generator/LogicTables.h"
#include "generator/NVLinkTable.h"
#include "generator/ScaleConstants.h"
#include "generator/TypeConfigTables.h"
#include "platform/Platform.h"

namespace fs = std::filesystem;

namespace {

// The destructor restores the cursor on each way out of MakeTabs, the returns in the catch blocks
// included.
struct WaitCursor {
    WaitCursor() { TheUi().SetWaitCursor(true); }
    ~WaitCursor() { TheUi().SetWaitCursor(false); }
};

}  // namespace

bool MakeTabs(const std::string& initImage, std::string& bin, std::string& txt, std::string& limit) {
    WaitCursor wait;
    ResetGenerationRun();
    limit.clear();
    txt.clear();

    std::string title = "Error in Export-Tabs";
    std::string tables;
    try {
        // title is the caption the catch blocks use, so it is set before the step it belongs to.
        title = "CreateCmpTabError";
        CreateCmpTab();
        title = "CreateLogTabError";
        CreateLogTab();
        title = "";
        // Fills gRun.ConstTab, which WriteConstTabBin below reads, and puts the declarations at
        // the head of the listing.
        WriteScaleConstants(txt);

        // Each block follows the previous one; the type table places the
        // enumeration texts from the length before it.
        bin = initImage;
        int32_t position = static_cast<int32_t>(bin.size());
        int32_t size = 0;
        // Each writer reports its own byte count in size, which must be added to position before
        // the next call replaces it.
        WriteConstTabBin(tables, txt, size);
        position += size;
        WriteTableNV(tables, txt, size);
        position += size;
        title = "WriteLogTabError";
        WriteLogTab(tables, txt, size);
        position += size;
        title = "WriteCmpTabError";
        WriteCmpTab(tables, txt, size);
        position += size;
        title = "";
        WriteVarTypeTabBin(tables, txt, position, size);
        position += size;
        // The configuration record is not written yet, so its size is added here. A total of
        // exactly 61439 bytes still fits; 61440 fails.
        if (position + ConfigTableSize > InitImageEnd + 1 - 0x80000)
            throw TableLimitError("The initial data and the run-time tables need more than " +
                                  std::to_string(InitImageEnd + 1 - 0x80000) +
                                  " bytes. The run-time tables cannot be written.");

        title = "Error in Export-Tabs";
        bin += tables;
        // CONFIG_TABLE is placed from the length of the file with the tables.
        const int32_t length = static_cast<int32_t>(bin.size());
        std::string config;
        title = "";
        WriteConfigTable(config, txt, length);
        bin += config;
    } catch (const TableLimitError& e) {
        // Handed back instead of shown, so a filled limit tells the caller that the user has not
        // seen a message yet.
        limit = e.Description();
        return false;
    } catch (const ProgramError& e) {
        MsgBox(e.Description(), MsgButtons::OK, MsgIcon::None, title);
        return false;
    } catch (const std::exception& e) {
        MsgBox(e.what(), MsgButtons::OK, MsgIcon::None, title);
        return false;
    }
    return true;
}

bool ExportTabs(const std::string& file, const std::string& initImage) {
    std::string bin, txt, limit;
    if (!MakeTabs(initImage, bin, txt, limit)) {
        // An empty limit means MakeTabs has already shown the reason; a second message would
        // repeat it.
        if (!limit.empty()) MsgBox(limit, MsgButtons::OK, MsgIcon::Critical, "Error in Export-Tabs");
        return false;
    }
    try {
        WriteGeneratedFile(fs::path(file).replace_extension("bin").string(), bin);
        WriteGeneratedFile(fs::path(file).replace_extension("txt").string(), txt);
    } catch (const ProgramError& e) {
        MsgBox(e.Description(), MsgButtons::OK, MsgIcon::None, "Error in Export-Tabs");
        return false;
    } catch (const std::exception& e) {
        MsgBox(e.what(), MsgButtons::OK, MsgIcon::None, "Error in Export-Tabs");
        return false;
    }
    return true;
}
