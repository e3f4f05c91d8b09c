// Where the windows of the editor open: file dialogs in the project's folder,
// dialogs on the main window's screen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMainWindow>
#include <QScreen>
#include <QTimer>
#include <filesystem>

#include "platform/Platform.h"
#include "platform/qt/DialogPlacement.h"
#include "platform/qt/QtUi.h"
#include "platform/qt/Win1252.h"
#include "editor/ProjectCommands.h"
#include "store/ProjectState.h"
#include "support/TestEnvironment.h"

namespace fs = std::filesystem;

namespace {

// The folder and file name a save dialog shows when it opens (it is cancelled).
struct Shown {
    std::string folder, name;
};
Shown OpenedSaveDialog(const std::function<void()>& command) {
    Shown shown;
    // The command blocks in the dialog's event loop, so the look at the dialog is queued
    // beforehand and runs from inside that loop.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        // Without a file dialog on top both strings stay empty, and the caller's comparisons fail.
        if (!dialog) return;
        shown.folder = FromQString(dialog->directory().absolutePath());
        const QStringList files = dialog->selectedFiles();
        if (!files.isEmpty()) shown.name = FromQString(QFileInfo(files.first()).fileName());
        // Cancelling ends the dialog's loop, so the command returns without a file chosen.
        dialog->reject();
    });
    command();
    return shown;
}

}  // namespace

TEST(FileDialogWindow, SaveAsAndExportsOpenInTheProjectsFolderWithItsName) {
    const auto previous = ThePlatform().ui;
    // The commands ask through the platform's ui, so the real one stands in for the duration of
    // the test to open actual windows.
    ThePlatform().ui = std::make_shared<QtUi>();
    const fs::path project = fs::path(TempDir()) / "site" / "plant.mvl";
    fs::create_directories(project.parent_path());
    gProjectFile = project.string();
    // Without a folder the dialog would open in the current one.
    const fs::path elsewhere = fs::path(TempDir()) / "elsewhere";
    fs::create_directories(elsewhere);
    const fs::path current = fs::current_path();
    fs::current_path(elsewhere);

    const std::string folder = fs::canonical(project.parent_path()).string();
    struct Case {
        const char* command;
        std::function<void()> run;
        const char* name;
    };
    // The exports start from the project's name, and the transfer file swaps the extension:
    // plant.mvl becomes plant.bin.
    const Case cases[] = {
        {"Save as", [] { ProjectSaveAs(); }, "plant.mvl"},
        {"Export Morvelan-File", [] { ExportMorvelan(); }, "plant.mvl"},
        {"Export File-Transfer-File", [] { ExportFileTrans([](const std::string&) {}); }, "plant.bin"},
    };
    for (const Case& c : cases) {
        const Shown shown = OpenedSaveDialog(c.run);
        EXPECT_EQ(shown.folder, folder) << c.command;
        EXPECT_EQ(shown.name, c.name) << c.command;
    }
    // Folder and ui belong to the whole process, so both go back for the tests that follow.
    fs::current_path(current);
    ThePlatform().ui = previous;
}

TEST(FileDialogWindow, StartOfTheDialogFromItsPreset) {
    // The folder is put before a bare name with exactly one slash, whether or not it ends in one.
    // A name that already has its path is not given the folder twice, and without a folder the
    // name stands alone.
    FileDialogSpec spec;
    spec.initialDir = "/a/b/";
    spec.fileName = "/a/b/p.mvl";
    EXPECT_EQ(FromQString(QtFileDialogStart(spec)), "/a/b/p.mvl");
    spec.fileName = "p.mvl";
    EXPECT_EQ(FromQString(QtFileDialogStart(spec)), "/a/b/p.mvl");
    spec.initialDir = "/a/b";
    EXPECT_EQ(FromQString(QtFileDialogStart(spec)), "/a/b/p.mvl");
    spec.initialDir.clear();
    spec.fileName = "noname";
    EXPECT_EQ(FromQString(QtFileDialogStart(spec)), "noname");
}

TEST(DialogPlacementWindow, ATallDialogOpensFullyOnTheMainWindowsScreen) {
    InstallDialogPlacement();
    QMainWindow main;
    const QRect avail = main.screen()->availableGeometry();
    // The window sits near the top, its middle 275 pixels down. On a screen 1000 high, a dialog of
    // 1200 centred on it would begin at 275 - 600 = -325, above the edge.
    main.setGeometry(avail.left() + 50, avail.top() + 200, 300, 150);
    main.show();
    struct Case {
        int minHeight, height;
    };
    // One that may shrink to the screen, one whose minimum is taller than it.
    for (const Case c : {Case{100, avail.height() + 200}, Case{avail.height() + 100, avail.height() + 100}}) {
        QDialog dialog(&main);
        dialog.setMinimumHeight(c.minHeight);
        dialog.resize(200, c.height);
        dialog.show();
        const QRect shown = dialog.frameGeometry();
        dialog.close();
        SCOPED_TRACE(c.minHeight);
        EXPECT_GE(shown.top(), avail.top());
        EXPECT_GE(shown.left(), avail.left());
        EXPECT_LE(shown.right(), avail.right());
        // A dialog whose minimum exceeds the screen cannot fit, so its bottom may pass the edge
        // while top, left and right must still hold.
        if (c.minHeight < avail.height()) {
            EXPECT_LE(shown.bottom(), avail.bottom());
        }
    }
}
