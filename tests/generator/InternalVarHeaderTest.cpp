/*
 * Checks how the header of internal variables is written from the variable table: which variables
 * get their three defines, how an address is split into page and offset, and how a failure is
 * told. SetVar fills the table slots, ExportDefine writes the file and returns whether it did, and
 * the test user interface behind TestUi records messages, dialogs and the wait cursor. The menu
 * command reaches the same export through a file name queued as the dialog's answer.
 */
#include <gtest/gtest.h>

#include "data/RunState.h"
#include "generator/GeneratorTestSupport.h"
#include "generator/InternalVarHeader.h"
#include "store/ReaderMessages.h"

TEST(InternalVarHeader, ThreeLinesForEachInternalVariable) {
    // 4165 is 0x1045: the top hex digit gives page 1, the rest offset 0x045. The string holds
    // page, offset high byte and offset low byte in octal, so 0x45 becomes \105.
    SetVar(0, "__DispVer", 0, 4165);
    SetVar(1, "UserVar", 1, 0x3000);      // user variable: nothing
    // Last address below the limit: offset 0xFFE splits into 0x0F and 0xFE, octal 17 and 376.
    SetVar(2, "__Edge", 0, 0x2FFE);
    SetVar(3, "__AtLimit", 0, 0x2FFF);    // nothing
    SetVar(4, "__Zero", 0, 0);            // nothing
    SetVar(5, "Plain", 0, 0x0108);        // keeps its name
    const std::string dir = TempDir();
    ExportDefine(dir + "/iVars.h");
    const std::string expected =
        "#define DispVer   \"\\1\\0\\105\"\r\n"
        "#define DispVer_pg   0x01\r\n"
        "#define DispVer_adr  0x0045\r\n"
        "#define Edge   \"\\2\\17\\376\"\r\n"
        "#define Edge_pg   0x02\r\n"
        "#define Edge_adr  0x0FFE\r\n"
        "#define Plain   \"\\0\\1\\10\"\r\n"
        "#define Plain_pg   0x00\r\n"
        "#define Plain_adr  0x0108\r\n";
    EXPECT_EQ(ReadFileBytes(dir + "/iVars.h"), expected);
    EXPECT_TRUE(TestUi().messages.empty());
    EXPECT_EQ(TestUi().waitCursor, 0);

    // "__" alone would leave no name to define: the header is not written.
    SetVar(7, "__", 0, 0x0010);
    ASSERT_FALSE(ExportDefine(dir + "/iVars.h"));
    // The name is refused without touching the header of the first export.
    EXPECT_EQ(ReadFileBytes(dir + "/iVars.h"), expected);
    ASSERT_EQ(TestUi().messages.size(), 1u);
    EXPECT_NE(TestUi().messages[0].text.find("iVars.h: \"\" of the variable \"__\" is not an identifier"),
              std::string::npos)
        << TestUi().messages[0].text;
}

TEST(InternalVarHeader, NoInternalVariablesGiveAnEmptyFile) {
    SetVar(0, "Temp", 8, 0x2000 + 0x1000);
    const std::string path = TempDir() + "/iVars.h";
    // Old content has to go even with nothing to define, or stale defines would stay. Temp lies at
    // 0x3000, past the limit.
    WriteFileBytes(path, "old");
    ExportDefine(path);
    EXPECT_EQ(ReadFileBytes(path), "");
}

TEST(InternalVarHeader, FailureIsShownOnlyOutsideTheBatchBuild) {
    const std::string path = TempDir() + "/missing/iVars.h";
    EXPECT_FALSE(ExportDefine(path));
    ASSERT_EQ(TestUi().messages.size(), 1u);
    EXPECT_EQ(TestUi().messages[0].title, "Error in Export-Define");

    // The batch build holds it for its report on standard error.
    gCmdLine = "/projects/a.mvl";
    EXPECT_FALSE(ExportDefine(path));
    // Still the single message of the first call; batch mode changes where the failure is shown,
    // not the false result.
    EXPECT_EQ(TestUi().messages.size(), 1u);
    const auto held = TakeHeldBatchMessages();
    ASSERT_EQ(held.size(), 1u);
    EXPECT_EQ(held[0].title, "Error in Export-Define");
    EXPECT_NE(held[0].text.find(path), std::string::npos);
}

TEST(InternalVarHeader, MenuCommand) {
    SetVar(0, "__DispVer", 0, 4165);
    const std::string dir = TempDir() + "/";
    // Each entry queued here answers one file dialog; std::nullopt stands for Cancel.
    TestUi().files.push_back(dir + "defs.h");
    mnuExportIVars_Click();
    ASSERT_EQ(TestUi().fileDialogs.size(), 1u);
    const FileDialogSpec& dialog = TestUi().fileDialogs[0];
    EXPECT_EQ(dialog.title, "InternalVariable-Definition to");
    EXPECT_EQ(dialog.filter, "Header-File (*.h)|*.h|All files (*.*)|*.*");
    EXPECT_EQ(dialog.fileName, "iVars.h");
    EXPECT_EQ(dialog.defaultExt, "h");
    EXPECT_TRUE(dialog.overwritePrompt);
    EXPECT_EQ(ReadFileBytes(dir + "defs.h").substr(0, 16), "#define DispVer ");

    // Cancelling ends the command silently; a failure to write is shown by the export.
    TestUi().files.push_back(std::nullopt);
    mnuExportIVars_Click();
    EXPECT_TRUE(TestUi().messages.empty());
    TestUi().files.push_back(dir + "missing/defs.h");
    mnuExportIVars_Click();
    ASSERT_EQ(TestUi().messages.size(), 1u);
    EXPECT_EQ(TestUi().messages[0].title, "Error in Export-Define");
}
