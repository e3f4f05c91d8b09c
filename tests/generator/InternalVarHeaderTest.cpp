#include <gtest/gtest.h>

#include "editor/EditorState.h"
#include "generator/GeneratorTestSupport.h"
#include "generator/InternalVarHeader.h"

TEST(InternalVarHeader, ThreeLinesForEachInternalVariable) {
    SetVar(0, "__DispVer", 0, 4165);
    SetVar(1, "UserVar", 1, 0x3000);      // user variable: nothing
    SetVar(2, "__Edge", 0, 0x2FFE);
    SetVar(3, "__AtLimit", 0, 0x2FFF);    // nothing
    SetVar(4, "__Zero", 0, 0);            // nothing
    SetVar(5, "Plain", 0, 0x0108);        // keeps its name
    SetVar(7, "__", 0, 0x0010);           // empty name part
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
        "#define Plain_adr  0x0108\r\n"
        "#define    \"\\0\\0\\20\"\r\n"
        "#define _pg   0x00\r\n"
        "#define _adr  0x0010\r\n";
    EXPECT_EQ(ReadFileBytes(dir + "/iVars.h"), expected);
    EXPECT_TRUE(TestUi().messages.empty());
    EXPECT_EQ(TestUi().waitCursor, 0);
}

TEST(InternalVarHeader, NoInternalVariablesGiveAnEmptyFile) {
    SetVar(0, "Temp", 8, 0x2000 + 0x1000);
    const std::string path = TempDir() + "/iVars.h";
    WriteFileBytes(path, "old");
    ExportDefine(path);
    EXPECT_EQ(ReadFileBytes(path), "");
}

TEST(InternalVarHeader, FailureIsShownOnlyOutsideTheBatchBuild) {
    const std::string path = TempDir() + "/missing/iVars.h";
    ExportDefine(path);
    ASSERT_EQ(TestUi().messages.size(), 1u);
    EXPECT_EQ(TestUi().messages[0].title, "Error in Export-Define");

    gCmdLine = "/projects/a.mvl";
    ExportDefine(path);
    EXPECT_EQ(TestUi().messages.size(), 1u);
}
