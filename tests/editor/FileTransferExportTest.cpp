// The file-transfer export as a whole: every part generated into the work
// directory from the saved project, the image joined from them, and the runs
// that stop before the image.
#include <gtest/gtest.h>

#include <filesystem>

#include "editor/ProjectCommands.h"
#include "generator/FileTransferExport.h"
#include "generator/FileTransferImage.h"
#include "generator/InitImage.h"
#include "generator/NeuronCExport.h"
#include "model/cBitmap.h"
#include "model/cBitmaps.h"
#include "data/ErrorLog.h"
#include "data/Tables.h"
#include "PlantProjectSupport.h"

namespace fs = std::filesystem;

namespace {

const std::string kNotice = "Errors occured. Please see File ERROR.TXT for details.";

class FileTransferExport : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = plant::CopyProject();
        ASSERT_TRUE(plant::ReadProject(dir_));
        ASSERT_TRUE(TestUi().messages.empty());
        before_ = plant::FileNames(dir_);
    }
    // Runs the menu command with the given answer to its dialog.
    void RunCommand(const std::string& output) {
        TestUi().files.push_back(output);
        mnuExportFileTrans_Click();
    }
    std::set<std::string> NewFiles() const {
        std::set<std::string> added;
        for (const std::string& name : plant::FileNames(dir_))
            if (!before_.count(name)) added.insert(name);
        return added;
    }
    std::string dir_;
    std::set<std::string> before_;
};

TEST_F(FileTransferExport, ImageHoldsThePartsOfTheRunAtTheirPlaces) {
    RunCommand(dir_ + "plant.bin");
    EXPECT_TRUE(TestUi().messages.empty()) << ReadFileBytes(ErrorLogPath());
    EXPECT_EQ(NewFiles(), (std::set<std::string>{"plant.bin", "neuron.exp", "neuron.exp.old", "Page.exp", "Page.bin",
                                                 "init.bin", "init.txt", "bitmap.exp", "bitmap.bin", "plant.mv$",
                                                 "plant.ls$", "plant.bi$", "LastData.txt"}));
    EXPECT_EQ(gBiblioFile, dir_ + "bitmap.exp");
    EXPECT_EQ(TestUi().waitCursor, 0);

    const std::string image = ReadFileBytes(dir_ + "plant.bin");
    const std::string page = ReadFileBytes(dir_ + "Page.bin");
    const std::string init = ReadFileBytes(dir_ + "init.bin");
    const std::string bitmap = ReadFileBytes(dir_ + "bitmap.bin");
    ASSERT_EQ(image.size(), 65536u);
    ASSERT_FALSE(page.empty());
    ASSERT_FALSE(bitmap.empty());
    // init.bin carries the run-time tables after the initial data.
    ASSERT_GT(init.size(), BuildInitImage().size());
    const size_t p = page.size(), i = init.size(), b = bitmap.size();
    EXPECT_EQ(image.substr(0, p), page);
    EXPECT_EQ(image.substr(p, 0xEFFF - i - p), std::string(0xEFFF - i - p, '\xFF'));
    EXPECT_EQ(image.substr(0xEFFF - i, i), init);
    EXPECT_EQ(image[0xEFFE], init.back());
    EXPECT_EQ(image[0xEFFF], '\0');
    EXPECT_EQ(image.substr(0xF000, b), bitmap);
    EXPECT_EQ(image.substr(0xF000 + b), std::string(0x1000 - b, '\xFF'));

    // The same project gives the same image again.
    RunCommand(dir_ + "again.bin");
    EXPECT_EQ(ReadFileBytes(dir_ + "again.bin"), image);
}

TEST_F(FileTransferExport, LoggedErrorsAreAnnouncedOnce) {
    // Objects on the pages name a variable that is no longer defined.
    for (tVariable& v : gVar)
        if (v.Name == "Level") v = tVariable{};
    RunCommand(dir_ + "plant.bin");
    // The notice gives the full path of the log.
    EXPECT_EQ(TestUi().Texts(), std::vector<std::string>{kNotice + "\n" + ErrorLogPath()});
    EXPECT_NE(ReadFileBytes(ErrorLogPath()), "");
    EXPECT_EQ(ReadFileBytes(dir_ + "plant.bin").size(), 65536u);
}

TEST_F(FileTransferExport, BitmapsBeyondTheirSpaceKeepTheOldImage) {
    for (int k = 0; k < 33; ++k) {   // 33 x 128 bytes
        auto b = std::make_shared<cBitmap>();
        b->Name("Big" + std::to_string(k));
        b->XDim(32);
        b->YDim(32);
        b->Initialize();
        gBitmaps->Add(b);
    }
    WriteFileBytes(dir_ + "plant.bin", "old image");
    RunCommand(dir_ + "plant.bin");
    EXPECT_EQ(ReadFileBytes(dir_ + "plant.bin"), "old image");
    ASSERT_EQ(TestUi().messages.size(), 1u);
    EXPECT_EQ(TestUi().messages[0].title, "Error in ExportFileTransfer");
    EXPECT_NE(TestUi().messages[0].text.find("bitmap data"), std::string::npos);
}

TEST_F(FileTransferExport, APartThatCannotBeWrittenStopsTheRun) {
    fs::create_directory(dir_ + "Page.bin");   // a folder in the way
    WriteFileBytes(dir_ + "plant.bin", "old image");
    RunCommand(dir_ + "plant.bin");
    EXPECT_EQ(ReadFileBytes(dir_ + "plant.bin"), "old image");
    EXPECT_FALSE(fs::exists(dir_ + "bitmap.bin"));
    ASSERT_EQ(TestUi().messages.size(), 1u);
    EXPECT_EQ(TestUi().messages[0].title, "Error in ExportFileTransfer");
    EXPECT_NE(TestUi().messages[0].text.find("Page.bin"), std::string::npos);
    EXPECT_NE(TestUi().messages[0].text.find("The file-transfer image was not written."), std::string::npos);
}

TEST_F(FileTransferExport, AFailedPreparationWritesNothing) {
    // The reload of the run's Neuron C export fails.
    gGenerationHooks.ReloadTempProject = [] { return false; };
    ASSERT_FALSE(ExportFileTransfer(dir_ + "plant.bin"));
    EXPECT_EQ(NewFiles(), (std::set<std::string>{"plant.mv$", "plant.ls$", "plant.bi$"}));
    ASSERT_FALSE(TestUi().messages.empty());
    EXPECT_NE(TestUi().messages.back().text.find("Nothing was generated"), std::string::npos);

    // A project without a name whose Save as is cancelled.
    ResetGenerationHooks();
    ASSERT_TRUE(ProjectNew());
    const std::string other = TempDir() + "/";
    TestUi().files.push_back(other + "new.bin");
    TestUi().files.push_back(std::nullopt);   // Project save as
    TestUi().messages.clear();
    mnuExportFileTrans_Click();
    EXPECT_TRUE(plant::FileNames(other).empty());
    ASSERT_EQ(TestUi().messages.size(), 1u);
    EXPECT_EQ(TestUi().messages[0].title, "Error in ExportFileTransfer");
    EXPECT_NE(TestUi().messages[0].text.find("Nothing was generated"), std::string::npos);
}

}  // namespace
