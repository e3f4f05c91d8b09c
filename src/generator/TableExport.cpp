#include "generator/TableExport.h"

#include <filesystem>
#include <fstream>

#include "generator/GenerationRun.h"
#include "generator/LogicTables.h"
#include "generator/NVLinkTable.h"
#include "generator/ScaleConstants.h"
#include "generator/TypeConfigTables.h"
#include "platform/Platform.h"

namespace fs = std::filesystem;

namespace {

struct WaitCursor {
    WaitCursor() { TheUi().SetWaitCursor(true); }
    ~WaitCursor() { TheUi().SetWaitCursor(false); }
};

void WriteFile(const fs::path& path, const std::string& bytes, bool append) {
    std::ofstream out(path, std::ios::binary | (append ? std::ios::app : std::ios::trunc));
    if (!out) RaiseError(err::PathFileAccess);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) RaiseError(err::PathFileAccess);
}

int32_t FileLength(const fs::path& path) {
    std::error_code ec;
    const auto n = fs::file_size(path, ec);
    return ec ? 0 : static_cast<int32_t>(n);
}

}  // namespace

bool ExportTabs(const std::string& file) {
    WaitCursor wait;
    const fs::path binPath = fs::path(file).replace_extension("bin");
    const fs::path txtPath = fs::path(file).replace_extension("txt");
    ResetGenerationRun();

    std::string title = "Error in Export-Tabs";
    std::string txt;
    std::string tables;
    try {
        WriteFile(txtPath, "", false);
        title = "CreateCmpTabError";
        CreateCmpTab();
        title = "CreateLogTabError";
        CreateLogTab();
        title = "";
        WriteScaleConstants(txt);

        // Each block follows the previous one; the type table places the
        // enumeration texts from the length before it.
        int32_t position = FileLength(binPath);
        int32_t size = 0;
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
        if (position + ConfigTableSize > InitImageEnd + 1 - 0x80000)
            throw TableLimitError("The initial data and the run-time tables need more than " +
                                  std::to_string(InitImageEnd + 1 - 0x80000) +
                                  " bytes. The run-time tables cannot be written.");

        title = "Error in Export-Tabs";
        WriteFile(binPath, tables, true);
        // CONFIG_TABLE is placed from the length of the file as written.
        const int32_t length = FileLength(binPath);
        std::string config;
        title = "";
        WriteConfigTable(config, txt, length);
        title = "Error in Export-Tabs";
        WriteFile(binPath, config, true);
        WriteFile(txtPath, txt, false);
    } catch (const TableLimitError& e) {
        MsgBox(e.Description(), MsgButtons::OK, MsgIcon::Critical, "Error in Export-Tabs");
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
