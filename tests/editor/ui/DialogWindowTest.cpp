// Where the windows of the editor open: file dialogs in the project's folder,
// dialogs on the main window's screen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QMainWindow>
#include <QScreen>
#include <QTimer>
#include <filesystem>

#include "editor/ui/EditorWindows.h"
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
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        shown.folder = FromQString(dialog->directory().absolutePath());
        const QStringList files = dialog->selectedFiles();
        if (!files.isEmpty()) shown.name = FromQString(QFileInfo(files.first()).fileName());
        dialog->reject();
    });
    command();
    return shown;
}

}  // namespace

TEST(FileDialogWindow, SaveAsAndExportsOpenInTheProjectsFolderWithItsName) {
    const auto previous = ThePlatform().ui;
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
    fs::current_path(current);
    ThePlatform().ui = previous;
}

TEST(FileDialogWindow, StartOfTheDialogFromItsPreset) {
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

namespace {
// Counts the Show events of one dialog that reach it.
class ShowCounter : public QObject {
public:
    explicit ShowCounter(QObject* watched) : watched_(watched) {}
    bool eventFilter(QObject* object, QEvent* event) override {
        if (object == watched_ && event->type() == QEvent::Show) ++shows;
        return false;
    }
    int shows = 0;

private:
    QObject* watched_;
};

class CountingDialog : public QDialog {
public:
    using QDialog::QDialog;
    int shows = 0;

protected:
    void showEvent(QShowEvent* event) override {
        ++shows;
        QDialog::showEvent(event);
    }
};
}  // namespace

// The placement sees a dialog's Show without handing it round again: the
// dialog's own show handling, a filter on the dialog and an application-wide
// filter installed after the placement's each get it once a showing, and the
// dialog is still centred over its window.
TEST(DialogPlacementWindow, EachShowReachesTheDialogAndEveryFilterOnce) {
    InstallDialogPlacement();
    QMainWindow main;
    const QRect avail = main.screen()->availableGeometry();
    main.setGeometry(avail.left() + 40, avail.top() + 60, 600, 400);
    main.show();
    CountingDialog dialog(&main);
    dialog.resize(200, 100);
    ShowCounter onDialog(&dialog), onApplication(&dialog);
    dialog.installEventFilter(&onDialog);
    qApp->installEventFilter(&onApplication);
    for (int showing = 1; showing <= 2; ++showing) {
        dialog.show();
        QCoreApplication::processEvents();
        EXPECT_EQ(dialog.shows, showing);
        EXPECT_EQ(onDialog.shows, showing);
        EXPECT_EQ(onApplication.shows, showing);
        EXPECT_LE(std::abs(dialog.frameGeometry().center().x() - main.frameGeometry().center().x()), 1);
        EXPECT_LE(std::abs(dialog.frameGeometry().center().y() - main.frameGeometry().center().y()), 1);
        dialog.hide();
    }
    qApp->removeEventFilter(&onApplication);
}

TEST(DialogPlacementWindow, ATallDialogOpensFullyOnTheMainWindowsScreen) {
    InstallDialogPlacement();
    QMainWindow main;
    const QRect avail = main.screen()->availableGeometry();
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
        if (c.minHeight < avail.height()) {
            EXPECT_LE(shown.bottom(), avail.bottom());
        }
    }
}

namespace {

// A window that opened, where it opened and the window it opened over.
struct Opened {
    std::string title;
    QRect frame;
    QRect owner;
};

// Runs the command; every modal window that opens meanwhile is recorded and
// closed, the innermost first.
std::vector<Opened> OpenedWindows(const std::function<void()>& command) {
    std::vector<Opened> opened;
    QTimer closer;
    closer.setInterval(5);
    QObject::connect(&closer, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible()) return;
        const QWidget* owner = dialog->parentWidget() ? dialog->parentWidget()->window() : nullptr;
        opened.push_back({FromQString(dialog->windowTitle()), dialog->frameGeometry(),
                          owner ? owner->frameGeometry() : QRect()});
        dialog->done(0);
    });
    closer.start();
    command();
    closer.stop();
    return opened;
}

void ExpectCentredInside(const Opened& o) {
    SCOPED_TRACE(o.title);
    ASSERT_TRUE(o.owner.isValid());
    EXPECT_TRUE(o.owner.contains(o.frame)) << o.frame.x() << "," << o.frame.y() << " " << o.frame.width() << "x"
                                           << o.frame.height();
    EXPECT_LE(std::abs(o.frame.center().x() - o.owner.center().x()), 1);
    EXPECT_LE(std::abs(o.frame.center().y() - o.owner.center().y()), 1);
}

}  // namespace

TEST(DialogPlacementWindow, MessagesAndDialogsOpenCentredOverTheirWindow) {
    InstallDialogPlacement();
    const auto previous = ThePlatform().ui;
    auto ui = std::make_shared<QtUi>();
    RegisterEditorWindows(*ui);
    ThePlatform().ui = ui;
    QMainWindow main;
    const QRect avail = main.screen()->availableGeometry();
    // Off the screen's corner, and large enough for the device windows.
    main.setGeometry(avail.left() + 40, avail.top() + 60, avail.width() - 60, avail.height() - 80);
    main.show();

    // The messages the editor, the definition window, the generator and the
    // device link show.
    for (const char* title : {"Page delete", "Pagename", "Input error", "Variable update in assigned vars",
                              "Variables update in pages", "Exit Morvelan", "Morvelan", "Serial port"}) {
        const std::vector<Opened> opened =
            OpenedWindows([&] { TheUi().MsgBox("Do you really want it?", MsgButtons::YesNo, MsgIcon::Question, title); });
        ASSERT_EQ(opened.size(), 1u) << title;
        EXPECT_EQ(opened[0].title, title);
        ExpectCentredInside(opened[0]);
    }

    // The device windows open over the main window, and a message of theirs over them.
    for (const char* window : {"frmCommPort", "frmBootloader"}) {
        std::vector<Opened> device, inner;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog) return;
            device = {{FromQString(dialog->windowTitle()), dialog->frameGeometry(), main.frameGeometry()}};
            EXPECT_EQ(dialog->parentWidget(), &main) << window;
            inner = OpenedWindows(
                [] { TheUi().MsgBox("Port not available", MsgButtons::OK, MsgIcon::Critical, "Port"); });
            dialog->done(0);
        });
        TheUi().RunModal(window);
        ASSERT_EQ(device.size(), 1u) << window;
        ExpectCentredInside(device[0]);
        ASSERT_EQ(inner.size(), 1u) << window;
        ExpectCentredInside(inner[0]);
        EXPECT_TRUE(device[0].frame.contains(inner[0].frame)) << window;
    }
    ThePlatform().ui = previous;
}
