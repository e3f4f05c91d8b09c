// Where dialogs and messages open on a real desktop: an X server with a window
// manager, which frames and may place windows itself. ctest runs this test
// through tests/support/run_with_xvfb.sh; on any other platform it is skipped.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>
#include <QWindow>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <map>
#include <memory>

#include "editor/BitmapTestSupport.h"
#include "editor/DialogsTestSupport.h"
#include "editor/ui/CanvasWidget.h"
#include "editor/ui/EditorWindows.h"
#include "editor/ui/frmMorvelan.h"
#include "definitions/ui/KeyedTree.h"
#include "definitions/ui/frmVarDef.h"
#include "dialogs/ui/frmBitmap.h"
#include "data/Lookups.h"
#include "data/Tables.h"
#include "store/InternalVariables.h"
#include "store/VariableList.h"
#include "platform/Platform.h"
#include "platform/qt/DialogPlacement.h"
#include "platform/qt/QtUi.h"
#include "platform/qt/Win1252.h"
#include "model/ObjectContext.h"
#include "model/cBitmap.h"
#include "model/PageObjectFactory.h"
#include "device/LinkState.h"
#include "editor/EditorState.h"
#include "editor/ProjectCommands.h"
#include "store/ProjectSet.h"
#include "store/ProjectState.h"
#include "support/TestEnvironment.h"

namespace {

// How long the test waits for what the window manager does: a deadline, not a
// delay. On a loaded machine a window manager may take many seconds to frame
// or place a window.
constexpr int kWindowManagerMs = 60000;

bool WaitFor(const std::function<bool()>& done, int ms) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > ms) return false;
        QApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
    return true;
}

void Settle(int ms) {
    WaitFor([] { return false; }, ms);
}

// The window manager has mapped and framed the window (asked of the window
// itself: a widget keeps the frame it knew when it was last moved).
bool Framed(const QWidget* w) {
    const QWindow* window = w->windowHandle();
    return w->isVisible() && window && window->isExposed() && window->frameMargins().top() > 0;
}

struct Seen {
    std::string title;
    std::string state;
    QRect first;  // where it first appeared: its client area as the X server had it when first exposed
    QRect frame;  // where it stays
    QRect client;  // its client area there
    int moved = 0;  // the farthest its client area's corners were from where it first appeared
    std::string farthest;  // the client area there
    QRect settled;  // its client area when its placement settled: framed, placed, the frame quiet
    int movedSince = 0;  // the farthest its client area's corners were from there while watched after
    std::string farthestSince;  // the client area there
    const QWidget* owner = nullptr;
    bool framed = false;
    bool placed = false;
};

// How far apart two places of a window are: the largest distance of a corner.
int Apart(const QRect& a, const QRect& b) {
    return std::max({std::abs(a.left() - b.left()), std::abs(a.top() - b.top()), std::abs(a.right() - b.right()),
                     std::abs(a.bottom() - b.bottom())});
}

std::string Text(const QRect& r) {
    return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
           std::to_string(r.height());
}

// Where a dialog's window is, from the moment it is first exposed on: the
// client area as the X server has it then (asked of the server, not of what Qt
// last heard), and every place and size it takes after.
class Appearances : public QObject {
public:
    Appearances() { qApp->installEventFilter(this); }
    ~Appearances() override { qApp->removeEventFilter(this); }
    struct Track {
        bool exposed = false;
        QRect first;
        int moved = 0;
        QRect farthest;
        bool settled = false;  // from here on every place is measured from where it settled
        QRect settledAt;
        int movedSince = 0;
        QRect farthestSince;
    };
    std::map<const QWidget*, Track> tracks;

    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type == QEvent::Expose) {
            auto* window = qobject_cast<QWindow*>(watched);
            if (window && window->isExposed())
                for (QWidget* w : QApplication::topLevelWidgets())
                    if (w->windowHandle() == window && qobject_cast<QDialog*>(w)) {
                        Track& t = tracks[w];
                        if (!t.exposed) {
                            t.exposed = true;
                            t.first = QRect(window->mapToGlobal(QPoint(0, 0)), w->size());
                        }
                    }
        } else if (type == QEvent::Move || type == QEvent::Resize) {
            auto* w = qobject_cast<QWidget*>(watched);
            if (w && w->isWindow()) {
                auto it = tracks.find(w);
                if (it != tracks.end() && it->second.exposed && w->windowHandle()) {
                    const QRect now(w->windowHandle()->mapToGlobal(QPoint(0, 0)), w->size());
                    Track& t = it->second;
                    if (Apart(now, t.first) > t.moved) {
                        t.moved = Apart(now, t.first);
                        t.farthest = now;
                    }
                    if (t.settled && Apart(now, t.settledAt) > t.movedSince) {
                        t.movedSince = Apart(now, t.settledAt);
                        t.farthestSince = now;
                    }
                }
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

// Where the dialog stays, judged from the moment its placement settled (framed,
// no longer being placed, the frame quiet): a slow window manager may still
// frame or place it late before then, and such moves are printed, not failed.
// From that moment on neither its place nor its size changes by more than 2 px
// while it is watched a while longer, and where it stays it is framed, fully on
// the screen, fully inside its window and centred over it (the frame's centre
// on the window frame's centre, give or take the pixel that halving an odd size
// drops).
void ExpectCentredOver(const Seen& s, const QWidget& main) {
    EXPECT_TRUE(s.framed) << s.title << " " << s.state << " frame " << s.frame.x() << "," << s.frame.y();
    EXPECT_TRUE(s.placed) << s.title << " was still being placed after " << kWindowManagerMs / 1000 << " s";
    const QRect owner = main.windowHandle()->frameGeometry();
    const QRect screen = main.screen()->availableGeometry();
    const std::string window = ", its window at " + Text(owner);
    EXPECT_LE(s.movedSince, 2) << s.title << " settled at " << Text(s.settled) << ", went as far as "
                               << s.farthestSince << " and stays at " << Text(s.client);
    EXPECT_TRUE(screen.contains(s.frame)) << s.title << " at last at " << Text(s.frame) << window;
    EXPECT_TRUE(owner.contains(s.frame)) << s.title << " at last at " << Text(s.frame) << window;
    EXPECT_LE(std::abs(s.frame.center().x() - owner.center().x()), 1) << s.title << " at " << Text(s.frame) << window;
    EXPECT_LE(std::abs(s.frame.center().y() - owner.center().y()), 1) << s.title << " at " << Text(s.frame) << window;
}

// The dialog appears where it stays: neither its place nor its size changes by
// more than 2 px after it is first exposed, so it lies fully on the screen from
// the start.
void ExpectAppearsWhereItStays(const Seen& s, const QWidget& main) {
    const std::string window = ", its window at " + Text(main.windowHandle()->frameGeometry());
    EXPECT_LE(s.moved, 2) << s.title << " appeared at " << Text(s.first) << ", went as far as " << s.farthest
                          << " and stays at " << Text(s.client);
    // Where it appeared, with the frame it has where it stays.
    const QMargins margins(s.client.left() - s.frame.left(), s.client.top() - s.frame.top(),
                           s.frame.right() - s.client.right(), s.frame.bottom() - s.client.bottom());
    EXPECT_TRUE(main.screen()->availableGeometry().contains(s.first.marginsAdded(margins)))
        << s.title << " first at " << Text(s.first.marginsAdded(margins)) << window;
}

// How many dialogs Opened has recorded so far.
int gRecorded = 0;

// Runs the command; the first modal window that opens meanwhile is recorded
// once the window manager has framed it and every move has arrived, then closed.
std::vector<Seen> Opened(const std::function<void()>& command,
                         const std::function<void(QDialog*)>& inspect = {}) {
    std::vector<Seen> seen;
    Appearances appearances;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible() || dialog->property("placementSeen").toBool()) return;
        dialog->setProperty("placementSeen", true);
        Seen s;
        // Every move has arrived once the frame has stayed put for a while.
        auto rest = [dialog] {
            for (int i = 0; i < 30; ++i) {
                const QRect before = dialog->windowHandle()->frameGeometry();
                Settle(150);
                if (dialog->windowHandle()->frameGeometry() == before) break;
            }
            return dialog->windowHandle()->frameGeometry();
        };
        s.framed = WaitFor([dialog] { return Framed(dialog); }, kWindowManagerMs);
        rest();
        s.placed = WaitFor([dialog] { return !DialogBeingPlaced(dialog); }, kWindowManagerMs);
        rest();
        // Its placement has settled: from here on it is watched for one more quiet spell.
        Appearances::Track& track = appearances.tracks[dialog];
        s.settled = QRect(dialog->windowHandle()->mapToGlobal(QPoint(0, 0)), dialog->size());
        const int movedBefore = track.moved;
        const QRect farthestBefore = track.farthest;
        track.settled = true;
        track.settledAt = s.settled;
        Settle(150);
        rest();
        s.client = QRect(dialog->windowHandle()->mapToGlobal(QPoint(0, 0)), dialog->size());
        s.movedSince = std::max(track.movedSince, Apart(s.client, s.settled));
        s.farthestSince = Text(track.movedSince >= Apart(s.client, s.settled) ? track.farthestSince : s.client);
        s.first = track.exposed ? track.first : s.client;
        s.moved = std::max(track.moved, Apart(s.client, s.first));
        s.farthest = Text(track.moved >= Apart(s.client, s.first) ? track.farthest : s.client);
        s.title = FromQString(dialog->windowTitle());
        // Moves before it settled are the window manager's or the placement's own: shown, not judged.
        if (track.exposed && std::max(movedBefore, Apart(s.settled, s.first)) > 2)
            std::cout << s.title << " moved before it settled: first at " << Text(s.first) << ", as far as "
                      << Text(movedBefore > 0 ? farthestBefore : s.settled) << ", settled at " << Text(s.settled)
                      << std::endl;
        const QRect g = dialog->geometry();
        s.state = "inside " + std::to_string(g.x()) + "," + std::to_string(g.y()) + " " + std::to_string(g.width()) +
                  "x" + std::to_string(g.height()) + (dialog->windowHandle()->isExposed() ? " exposed" : " not exposed") +
                  (dialog->isVisible() ? " visible" : " hidden");
        s.frame = dialog->windowHandle()->frameGeometry();
        s.owner = dialog->parentWidget() ? dialog->parentWidget()->window() : nullptr;
        seen.push_back(s);
        ++gRecorded;
        if (inspect) inspect(dialog);
        dialog->done(0);
    });
    poll.start();
    command();
    poll.stop();
    return seen;
}

// The modal dialog shown now, the first time it is asked for (else nullptr).
QDialog* UnseenModal() {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!dialog || !dialog->isVisible() || dialog->property("escapeSeen").toBool()) return nullptr;
    dialog->setProperty("escapeSeen", true);
    return dialog;
}

// Sends real input through the X server (xdotool's XTEST events), the way a
// user's keyboard and mouse reach the program; events flow meanwhile.
bool Input(const QStringList& args) {
    QProcess tool;
    tool.start("xdotool", args);
    if (!tool.waitForStarted(kWindowManagerMs)) return false;
    if (!WaitFor([&tool] { return tool.state() == QProcess::NotRunning; }, 60000)) return false;
    return tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
}

// Presses Escape, then the close box (Alt+F4: the window manager's close),
// through the X server on the window shown; tells whether it stayed through both.
bool StaysThroughEscapeAndCloseBox(QWidget* window) {
    WaitFor([window] { return Framed(window) && !DialogBeingPlaced(window); }, kWindowManagerMs);
    const QString id = QString::number(window->windowHandle()->winId());
    Input({"windowactivate", "--sync", id});
    Input({"key", "Escape"});
    Settle(400);
    const bool afterEscape = window->isVisible();
    Input({"windowactivate", "--sync", id});
    Input({"key", "alt+F4"});
    Settle(600);
    return afterEscape && window->isVisible();
}

struct DialogCase {
    std::string name;
    std::function<void()> prepare;
    std::function<void()> open;
};

// Every dialog and message the editor opens, each in the states that give it
// another layout.
std::vector<DialogCase> DialogCases(frmMorvelan& main) {
    auto modal = [](const char* window) { return [window] { TheUi().RunModal(window); }; };
    auto message = [](const char* title) {
        return [title] { TheUi().MsgBox("Do you really want it?", MsgButtons::YesNo, MsgIcon::Question, title); };
    };
    return {
        {"Properties Text by F4", [] { AddTextField(0, 16, "Text"); gMarked = true; },
         [&main] { main.mnuEditProperties->trigger(); }},
        {"frmPaintObject diagram", [] { AddGraph(8, 0, 10, 10, 100, 60); }, modal("frmPaintObject")},
        {"frmPaintObject bargraph", [] { AddGraph(9, 0, 10, 10, 100, 60); }, modal("frmPaintObject")},
        {"frmPaintObject remark", [] {
             gAktObj = NewPageObject(20);
             gAktObj->X1(16);
             gAktObj->Y1(24);
         }, modal("frmPaintObject")},
        {"frmSkalAchsen", [] { AddGraph(8, 0, 10, 10, 100, 60); }, modal("frmSkalAchsen")},
        {"frmBitmap", [] { LibraryEntry("Lamp", 16); gBitmapMode = 3; }, modal("frmBitmap")},
        {"frmBitmapSize", [] {}, modal("frmBitmapSize")},
        {"frmBitmapLarge", [] {}, modal("frmBitmapLarge")},
        {"frmPageName", [] { gPageDlgNew = true; gPageDlgName = "new"; }, modal("frmPageName")},
        {"frmGotoPage", [] {}, modal("frmGotoPage")},
        {"frmProjectInfo", [] {}, modal("frmProjectInfo")},
        {"frmVarDef", [] {}, modal("frmVarDef")},
        {"frmSNVT", [] {}, modal("frmSNVT")},
        {"frmSNVTopt", [] {}, modal("frmSNVTopt")},
        {"frmAbout", [] {}, modal("frmAbout")},
        {"frmCommPort", [] {}, modal("frmCommPort")},
        {"frmTavrolux", [] {}, modal("frmTavrolux")},
        {"frmBootloader", [] {}, modal("frmBootloader")},
        {"message Page delete", [] {}, message("Page delete")},
        {"message Morvelan", [] {}, message("")},
        {"message Input error", [] {}, message("Input error")},
    };
}

// The editor's main window, shown and framed by the window manager, with
// every window the editor opens registered.
class DialogPlacementDesktop : public ::testing::Test {
protected:
    void SetUp() override {
        if (QGuiApplication::platformName() != "xcb")
            GTEST_SKIP() << "needs an X server with a window manager; ctest runs it under Xvfb and openbox";
        RegisterEditorWindows(*ui);
        ThePlatform().ui = ui;
        window = std::make_unique<frmMorvelan>();
        window->setGeometry(200, 150, 1250, 950);
        window->show();
        ASSERT_TRUE(WaitFor([this] { return Framed(window.get()); }, kWindowManagerMs))
            << "no window manager framed the main window";
        Settle(200);
    }

    std::shared_ptr<QtUi> ui = std::make_shared<QtUi>();
    std::unique_ptr<frmMorvelan> window;
};

}  // namespace

TEST_F(DialogPlacementDesktop, EveryDialogAndMessageOpensInsideItsWindowEveryTime) {
    frmMorvelan& main = *window;

    const std::vector<DialogCase> cases = DialogCases(main);
    // Every window the editor opens has its case here.
    for (const std::string& window : ui->WindowNames()) {
        bool covered = false;
        for (const DialogCase& c : cases) covered = covered || c.name.rfind(window, 0) == 0;
        EXPECT_TRUE(covered) << window << " has no case here";
    }
    const int kOpenings = 6;
    for (const DialogCase& c : cases) {
        for (int i = 0; i < kOpenings; ++i) {
            SCOPED_TRACE(c.name + " opening " + std::to_string(i + 1));
            c.prepare();
            main.activateWindow();
            const std::vector<Seen> seen = Opened(c.open);
            ASSERT_EQ(seen.size(), 1u);
            const Seen& s = seen[0];
            EXPECT_EQ(s.owner, &main) << s.title;
            ExpectCentredOver(s, main);
        }
    }
}

// The object dialog opened as a user opens it, by F4 and by a double-click on
// the text field, with every opening's framing racing the dialog's own sizing.
TEST_F(DialogPlacementDesktop, ObjectDialogOpenedByKeyAndMouseOpensInsideItsWindowEveryTime) {
    ASSERT_FALSE(QStandardPaths::findExecutable("xdotool").isEmpty())
        << "xdotool is not installed (.ci/packages.sh installs it): the test types and clicks through the X server";
    frmMorvelan& main = *window;
    auto* canvas = main.findChild<CanvasWidget*>();
    ASSERT_NE(canvas, nullptr);
    const QString windowId = QString::number(main.windowHandle()->winId());

    struct Road {
        std::string name;
        std::function<bool()> open;
    };
    const std::vector<Road> roads = {
        {"F4", [&] { return Input({"key", "F4"}); }},
        {"double-click", [&] {
             const QPoint at = canvas->mapToGlobal(QPoint(20 * gZoom, 20 * gZoom));
             return Input({"mousemove", QString::number(at.x()), QString::number(at.y()), "click",
                           "--repeat", "2", "--delay", "80", "1"});
         }},
    };
    const auto field = AddTextField(10, 16, "Text");
    const int kOpenings = 8;
    for (const Road& road : roads) {
        for (int i = 0; i < kOpenings; ++i) {
            SCOPED_TRACE(road.name + " opening " + std::to_string(i + 1));
            gAktObj = field;
            gMarked = true;
            ASSERT_TRUE(Input({"windowactivate", "--sync", windowId}));
            Settle(100);
            bool sent = false;
            const std::vector<Seen> seen = Opened([&] {
                const int before = gRecorded;
                sent = road.open();
                // The dialog may open, be recorded and be closed while xdotool still runs.
                WaitFor([&] { return gRecorded > before || QApplication::activeModalWidget() != nullptr; },
                        kWindowManagerMs);
                // The poll records and closes it.
                WaitFor([] { return QApplication::activeModalWidget() == nullptr; }, kWindowManagerMs);
            });
            ASSERT_TRUE(sent) << "xdotool failed";
            // A double-click whose second press lands after the dialog closed opens it once more.
            ASSERT_GE(seen.size(), 1u) << "no dialog opened";
            for (const Seen& s : seen) {
                EXPECT_EQ(s.title, "Properties Text");
                ExpectAppearsWhereItStays(s, main);
                ExpectCentredOver(s, main);
            }
        }
    }
}

// The questions before the unsaved project would be dropped (Project > New,
// Open, a recent entry) or merged into (Import > Project, Morvelan-File) and the
// closing question (File > Exit, the main window's close box): Escape and the
// question's close box, pressed through the X server, leave the question
// standing; Yes then saves the change.
TEST_F(DialogPlacementDesktop, SaveQuestionsStayThroughEscapeAndTheirCloseBox) {
    ASSERT_FALSE(QStandardPaths::findExecutable("xdotool").isEmpty())
        << "xdotool is not installed (.ci/packages.sh installs it): the test types through the X server";
    window->hide();
    struct Road {
        std::string name;
        std::function<void(frmMorvelan&)> ask;
    };
    const std::vector<Road> roads = {
        {"Project > New", [](frmMorvelan& m) { m.mnuProjectNew->trigger(); }},
        {"Project > Open", [](frmMorvelan& m) { m.mnuProjectOpen->trigger(); }},
        {"recent entry", [](frmMorvelan& m) { m.mnuFileList[1]->trigger(); }},
        {"Import > Project", [](frmMorvelan& m) { m.mnuImportProject->trigger(); }},
        {"Import > Morvelan-File", [](frmMorvelan& m) { m.mnuImportMorvelan->trigger(); }},
        {"File > Exit", [](frmMorvelan& m) { m.mnuDateiEnde->trigger(); }},
        {"the main window's close box", [](frmMorvelan& m) {
             Input({"windowactivate", "--sync", QString::number(m.windowHandle()->winId())});
             Input({"key", "alt+F4"});
         }},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        gTerminate = false;
        frmMorvelan main;
        main.setGeometry(200, 150, 1000, 800);
        main.show();
        ASSERT_TRUE(WaitFor([&main] { return Framed(&main); }, kWindowManagerMs));
        Settle(200);
        // A saved project, also the first recent entry.
        const std::string dir = TempDir();
        gProjectFile = dir + "/plant.mvl";
        gProjectDir = dir + "/";
        gVarListFile = dir + "/plant.lst";
        gBiblioFile = dir + "/plant.bib";
        ASSERT_TRUE(SaveProjectFiles());
        gRecentFiles[1] = gProjectFile;
        main.ShowRecentFiles();
        const std::string project = gProjectFile;
        gPage->Name("Changed");
        gSaved = false;

        bool asked = false, stayed = false;
        QTimer poll;
        poll.setInterval(20);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            QDialog* dialog = UnseenModal();
            if (!dialog) return;
            auto* box = qobject_cast<QMessageBox*>(dialog);
            if (!box || asked) {
                dialog->done(0);   // the file dialog that Open shows next
                return;
            }
            asked = true;
            stayed = StaysThroughEscapeAndCloseBox(box);
            box->button(QMessageBox::Yes)->click();
        });
        poll.start();
        road.ask(main);
        WaitFor([&asked] { return asked; }, kWindowManagerMs);
        WaitFor([] { return QApplication::activeModalWidget() == nullptr; }, kWindowManagerMs);
        poll.stop();
        EXPECT_TRUE(asked);
        EXPECT_TRUE(stayed);
        EXPECT_NE(ReadFileBytes(project).find("\"Changed\""), std::string::npos);
        main.hide();
    }
    gTerminate = false;
}

// The bitmap editor's "Save changes ?", asked when another bitmap is picked
// with edits pending: Escape and its close box leave it standing; Yes then
// stores the edit into the bitmap shown until then.
TEST_F(DialogPlacementDesktop, TheBitmapEditorsQuestionStaysThroughEscapeAndItsCloseBox) {
    ASSERT_FALSE(QStandardPaths::findExecutable("xdotool").isEmpty())
        << "xdotool is not installed (.ci/packages.sh installs it): the test types through the X server";
    BitmapPtr a = LibraryEntry("A", 16);
    LibraryEntry("B", 16);
    gBitmapMode = 3;
    bool asked = false, stayed = false, edited = false;
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QDialog* dialog = UnseenModal();
        if (!dialog) return;
        if (auto* box = qobject_cast<QMessageBox*>(dialog)) {
            asked = box->text() == "Save changes ?";
            stayed = StaysThroughEscapeAndCloseBox(box);
            box->button(QMessageBox::Yes)->click();
        } else if (auto* bitmap = qobject_cast<frmBitmap*>(dialog)) {
            // Out of the poll: picking another bitmap asks, and waits for the answer.
            QTimer::singleShot(0, bitmap, [bitmap, &edited] {
                const int shownIndex = bitmap->cboName->findText("A");
                bitmap->cboName->setCurrentIndex(shownIndex);
                emit bitmap->cboName->activated(shownIndex);
                BitmapEditor& e = bitmap->form;
                e.picEdit_MouseDown(3 * e.m_Zoom + 1, 4 * e.m_Zoom + 1);
                e.picEdit_MouseUp();
                edited = e.m_Changed;
                const int other = bitmap->cboName->findText("B");
                bitmap->cboName->setCurrentIndex(other);
                emit bitmap->cboName->activated(other);
                bitmap->done(0);
            });
        } else {
            dialog->done(0);
        }
    });
    poll.start();
    TheUi().RunModal("frmBitmap");
    poll.stop();
    EXPECT_TRUE(edited);
    EXPECT_TRUE(asked);
    EXPECT_TRUE(stayed);
    EXPECT_EQ(BlackPixels(*a), (std::vector<std::string>{"3,4"}));
}

// The definition window holding an edit that is not stored: its close box
// (Alt+F4, the window manager's close) and Escape leave it open with the edit,
// as its greyed Close does; Update then stores the edit.
TEST_F(DialogPlacementDesktop, TheDefinitionWindowStaysOpenWhileAnEditIsPending) {
    ASSERT_FALSE(QStandardPaths::findExecutable("xdotool").isEmpty())
        << "xdotool is not installed (.ci/packages.sh installs it): the test types through the X server";
    const int slot = gVarCount;
    PutVariable(slot, "RoomTemp", 8, 5, 1);
    gVarCount = static_cast<int16_t>(slot + 1);
    bool stayed = false, greyed = false, closed = false;
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QDialog* dialog = UnseenModal();
        if (!dialog) return;
        if (auto* box = qobject_cast<QMessageBox*>(dialog)) {
            // "Do you really want to update ...", and nothing else.
            EXPECT_NE(box->button(QMessageBox::Yes), nullptr) << FromQString(box->text());
            if (box->button(QMessageBox::Yes)) box->button(QMessageBox::Yes)->click();
            else box->done(0);
        } else if (auto* window = qobject_cast<frmVarDef*>(dialog)) {
            QTimer::singleShot(0, window, [&, window] {
                // The window's start-up tick, which empties the pages, has run.
                WaitFor([window] { return !window->Timer1->isActive(); }, kWindowManagerMs);
                QTreeWidgetItem* node = window->treeVars->Find("#" + std::to_string(slot + 1));
                if (!node) return window->cmdClose[0]->click();
                emit window->treeVars->NodeClick(node);
                window->txtComment->setText("room");
                greyed = !window->cmdClose[0]->isEnabled();
                stayed = StaysThroughEscapeAndCloseBox(window);
                window->cmdUpdate->click();
                window->cmdClose[0]->click();
                closed = !window->isVisible();
            });
        } else {
            dialog->done(0);
        }
    });
    poll.start();
    TheUi().RunModal("frmVarDef");
    poll.stop();
    EXPECT_TRUE(greyed);
    EXPECT_TRUE(stayed);
    EXPECT_TRUE(closed);
    EXPECT_EQ(gVar[static_cast<size_t>(slot)].Comment, "room");
}

// The definition window's update question ("Do you really want to update ..."),
// asked with a typed edit pending at Update, on a click on another variable and
// on another page's tab: Escape and its close box, pressed through the X server,
// leave it standing and the edit typed; Yes then stores the edit.
TEST_F(DialogPlacementDesktop, TheDefinitionWindowsUpdateQuestionStaysThroughEscapeAndItsCloseBox) {
    ASSERT_FALSE(QStandardPaths::findExecutable("xdotool").isEmpty())
        << "xdotool is not installed (.ci/packages.sh installs it): the test types through the X server";
    const int slot = gVarCount;
    PutVariable(slot, "RoomTemp", 8, 5, 1);
    PutVariable(slot + 1, "Other", 8, 5, 1);
    gVarCount = static_cast<int16_t>(slot + 2);
    struct Road {
        std::string name;
        std::function<void(frmVarDef&)> leave;
    };
    const std::vector<Road> roads = {
        {"Update", [](frmVarDef& w) { w.cmdUpdate->click(); }},
        {"another variable", [slot](frmVarDef& w) {
             QTreeWidgetItem* other = w.treeVars->Find("#" + std::to_string(slot + 2));
             if (other) emit w.treeVars->NodeClick(other);
         }},
        {"another page's tab", [](frmVarDef& w) { w.SSTab1->setCurrentIndex(0); }},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        gVar[static_cast<size_t>(slot)].Comment = "";
        bool asked = false, stayed = false, kept = false;
        std::string others;
        QPointer<frmVarDef> shown;
        QTimer poll;
        poll.setInterval(20);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            QDialog* dialog = UnseenModal();
            if (!dialog) return;
            if (auto* box = qobject_cast<QMessageBox*>(dialog)) {
                if (!asked && FromQString(box->text()) == "Do you really want to update the Variable: RoomTemp ?") {
                    asked = true;
                    stayed = StaysThroughEscapeAndCloseBox(box);
                    kept = shown && FromQString(shown->txtComment->text()) == "room";
                    box->button(QMessageBox::Yes)->click();
                } else {
                    others += FromQString(box->text()) + "\n";
                    box->done(0);
                }
            } else if (auto* window = qobject_cast<frmVarDef*>(dialog)) {
                shown = window;
                QTimer::singleShot(0, window, [&, window] {
                    // The window's start-up tick, which empties the pages, has run.
                    WaitFor([window] { return !window->Timer1->isActive(); }, kWindowManagerMs);
                    if (QTreeWidgetItem* node = window->treeVars->Find("#" + std::to_string(slot + 1))) {
                        emit window->treeVars->NodeClick(node);
                        window->txtComment->setText("room");
                        road.leave(*window);
                    }
                    // Nothing pending once the question was answered Yes; the
                    // window closes in any case, so that a failure cannot hang.
                    if (!window->close()) window->done(0);
                });
            } else {
                dialog->done(0);
            }
        });
        poll.start();
        TheUi().RunModal("frmVarDef");
        poll.stop();
        EXPECT_TRUE(asked) << others;
        EXPECT_TRUE(stayed);
        EXPECT_TRUE(kept);
        EXPECT_EQ(others, "");
        EXPECT_EQ(gVar[static_cast<size_t>(slot)].Comment, "room");
    }
}

// A small screen, 1024 x 600: every dialog and message opens with all its
// buttons on the screen. ctest runs this test on such a screen.
class DialogFitsSmallScreen : public ::testing::Test {
protected:
    void SetUp() override {
        if (QGuiApplication::platformName() != "xcb")
            GTEST_SKIP() << "needs an X server with a window manager; ctest runs it under Xvfb at 1024x600";
        ASSERT_EQ(QGuiApplication::primaryScreen()->geometry().size(), QSize(1024, 600));
        RegisterEditorWindows(*ui);
        ThePlatform().ui = ui;
        window = std::make_unique<frmMorvelan>();
        window->setGeometry(QGuiApplication::primaryScreen()->availableGeometry().adjusted(0, 30, 0, 0));
        window->show();
        ASSERT_TRUE(WaitFor([this] { return Framed(window.get()); }, kWindowManagerMs))
            << "no window manager framed the main window";
        Settle(200);
    }

    std::shared_ptr<QtUi> ui = std::make_shared<QtUi>();
    std::unique_ptr<frmMorvelan> window;
};

TEST_F(DialogFitsSmallScreen, EveryDialogsButtonsLieOnTheScreen) {
    frmMorvelan& main = *window;
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    for (const DialogCase& c : DialogCases(main)) {
        SCOPED_TRACE(c.name);
        c.prepare();
        main.activateWindow();
        int buttons = 0;
        const std::vector<Seen> seen = Opened(c.open, [&](QDialog* dialog) {
            for (QAbstractButton* b : dialog->findChildren<QAbstractButton*>()) {
                if (!b->isVisible() || !qobject_cast<QPushButton*>(b)) continue;
                ++buttons;
                const QRect at(b->mapToGlobal(QPoint(0, 0)), b->size());
                EXPECT_TRUE(screen.contains(at)) << FromQString(dialog->windowTitle()) << ": "
                                                 << FromQString(b->text()) << " at " << Text(at) << ", the screen "
                                                 << Text(screen);
            }
        });
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_GT(buttons, 0);
    }
}

namespace {

// The Qt Ui with the file dialog answered by a path.
class PathUi : public QtUi {
public:
    std::string path;
    std::optional<std::string> FileOpen(const FileDialogSpec&) override { return path; }
};

}  // namespace

// Import > Variable-List... of a list that lacks 200 variables the page shows:
// the question opens on the small screen with its text ending (its question
// shown) and its buttons on the screen; it shows the first variables and how
// many more there are. No keeps the variables.
TEST_F(DialogFitsSmallScreen, TheImportQuestionNaming200VariablesFits) {
    const std::string path = TempDir() + "/predefined.lst";
    ResetTables();
    gVarCount = InitInternalVariables();
    ASSERT_TRUE(WriteVarList(path));
    const int first = gVarCount;
    for (int i = 0; i < 200; ++i) {
        const std::string name = "Var" + std::to_string(i + 1);
        PutVariable(first + i, name, 8, 5, 1);
        AddTextField(static_cast<int16_t>(i % 20 * 10), static_cast<int16_t>(i / 20 * 10), "T", 0, name);
    }
    gVarCount = static_cast<int16_t>(first + 200);
    auto pathUi = std::make_shared<PathUi>();
    pathUi->path = path;
    ThePlatform().ui = pathUi;

    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    std::string shown;
    int buttons = 0;
    const std::vector<Seen> seen = Opened([] { EXPECT_FALSE(ImportVarList()); }, [&](QDialog* dialog) {
        auto* box = qobject_cast<QMessageBox*>(dialog);
        ASSERT_NE(box, nullptr);
        shown = FromQString(box->text());
        EXPECT_TRUE(screen.contains(dialog->windowHandle()->frameGeometry()))
            << Text(dialog->windowHandle()->frameGeometry()) << ", the screen " << Text(screen);
        for (QAbstractButton* b : box->buttons()) {
            ++buttons;
            const QRect at(b->mapToGlobal(QPoint(0, 0)), b->size());
            EXPECT_TRUE(screen.contains(at)) << FromQString(b->text()) << " at " << Text(at);
        }
        for (QLabel* label : box->findChildren<QLabel*>()) {
            if (!label->isVisible() || label->text().isEmpty()) continue;
            const QRect at(label->mapToGlobal(QPoint(0, 0)), label->size());
            EXPECT_TRUE(screen.contains(at)) << "the text at " << Text(at);
        }
    });
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(buttons, 2);
    EXPECT_EQ(seen[0].title, "Variable-List import");
    EXPECT_EQ(shown.rfind("The variable list " + path + " lacks these variables of the project:\nThe Variable Var1 ", 0),
              0u)
        << shown;
    const std::string end = "\n\nDo you want to replace the definitions all the same ?\nThe pages keep naming the "
                            "missing variables.";
    ASSERT_GE(shown.size(), end.size());
    EXPECT_EQ(shown.substr(shown.size() - end.size()), end) << shown;
    EXPECT_NE(shown.find(" more\n"), std::string::npos) << shown;
    EXPECT_EQ(gVar[static_cast<size_t>(first + 199)].Name, "Var200");
    ThePlatform().ui = ui;
}

// Return on the import questions whose Yes drops what the pages use answers
// No: the project keeps its variable and its library bitmap.
TEST_F(DialogPlacementDesktop, ReturnOnTheImportQuestionsKeepsWhatThePagesUse) {
    ASSERT_FALSE(QStandardPaths::findExecutable("xdotool").isEmpty())
        << "xdotool is not installed (.ci/packages.sh installs it): the test types through the X server";
    const std::string dir = TempDir();
    // A list of the predefined variables only, a library of another bitmap only.
    ResetTables();
    gVarCount = InitInternalVariables();
    ASSERT_TRUE(WriteVarList(dir + "/predefined.lst"));
    std::string library = "\"Other\",16,16\r\n";
    for (int r = 0; r < 16; ++r) library += "1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0\r\n";
    WriteFileBytes(dir + "/other.bib", library);
    // The page shows RoomTemp and the bitmap Lamp.
    const int slot = gVarCount;
    PutVariable(slot, "RoomTemp", 8, 5, 1);
    gVarCount = static_cast<int16_t>(slot + 1);
    AddTextField(0, 16, "T", 0, "RoomTemp");
    LibraryEntry("Lamp", 16);
    auto lamp = std::make_shared<cBitmap>();
    lamp->Tag(ObjectKind::Bitmap);
    lamp->Name("Lamp");
    gPage->Add(lamp);

    auto pathUi = std::make_shared<PathUi>();
    ThePlatform().ui = pathUi;
    struct Road {
        std::string title;
        std::string path;
        std::function<bool()> import;
    };
    const std::vector<Road> roads = {
        {"Variable-List import", dir + "/predefined.lst", [] { return ImportVarList(); }},
        {"Bitmap-Library import", dir + "/other.bib", [] { return ImportBitmap(); }},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.title);
        pathUi->path = road.path;
        std::string asked;
        bool answeredByReturn = false;
        QTimer poll;
        poll.setInterval(20);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(UnseenModal());
            if (!box) return;
            asked = FromQString(box->windowTitle());
            WaitFor([box] { return Framed(box) && !DialogBeingPlaced(box); }, kWindowManagerMs);
            const QPointer<QMessageBox> question(box);
            Input({"windowactivate", "--sync", QString::number(box->windowHandle()->winId())});
            Input({"key", "Return"});
            answeredByReturn = WaitFor([&question] { return !question || !question->isVisible(); }, kWindowManagerMs);
            if (question && question->isVisible()) question->button(QMessageBox::No)->click();
        });
        poll.start();
        EXPECT_FALSE(road.import());
        poll.stop();
        EXPECT_EQ(asked, road.title);
        EXPECT_TRUE(answeredByReturn);
        EXPECT_EQ(FindVarIndex("RoomTemp"), slot);
        ASSERT_TRUE(gBitmaps);
        bool lampKept = false;
        for (const BitmapPtr& b : *gBitmaps) lampKept = lampKept || b->Name() == "Lamp";
        EXPECT_TRUE(lampKept);
    }
    ThePlatform().ui = ui;
}

// An autosave that falls due while the left button is held on the canvas, a
// rectangle being drawn, opens nothing until the button is released: the
// rectangle is drawn whole; the new project's save-as dialog opens after.
TEST_F(DialogPlacementDesktop, AnAutosaveWaitsUntilNoMouseButtonIsHeld) {
    ASSERT_FALSE(QStandardPaths::findExecutable("xdotool").isEmpty())
        << "xdotool is not installed (.ci/packages.sh installs it): the test moves the mouse through the X server";
    frmMorvelan& main = *window;
    gProjectFile = "noname";
    gSaved = false;
    gAutosave = true;
    const int objects = gPage->Count();
    main.Button(main.Toolbar1, "square")->trigger();
    ASSERT_TRUE(Input({"windowactivate", "--sync", QString::number(main.windowHandle()->winId())}));
    const auto at = [&main](int x, int y) {
        const QPoint p = main.picEdit->mapToGlobal(QPoint(x * gZoom, y * gZoom));
        return QStringList{QString::number(p.x()), QString::number(p.y())};
    };
    ASSERT_TRUE(Input(QStringList{"mousemove"} + at(20, 30) + QStringList{"mousedown", "1"}));
    ASSERT_TRUE(Input(QStringList{"mousemove"} + at(60, 45)));
    ASSERT_TRUE(WaitFor([] { return QApplication::mouseButtons() != Qt::NoButton; }, kWindowManagerMs));

    std::vector<std::string> opened;
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible()) return;
        opened.push_back(FromQString(dialog->windowTitle()));
        dialog->done(0);
    });
    poll.start();
    gAutosaveCountdown = 1;
    main.TimerAutosave_Timer();
    Settle(300);
    main.TimerAutosave_Timer();
    EXPECT_TRUE(opened.empty()) << opened.front();
    ASSERT_TRUE(Input(QStringList{"mousemove"} + at(100, 60) + QStringList{"mouseup", "1"}));
    EXPECT_TRUE(WaitFor([&] { return gPage->Count() == objects + 1; }, kWindowManagerMs));
    EXPECT_TRUE(opened.empty()) << opened.front();

    main.TimerAutosave_Timer();   // the save that fell due runs now
    WaitFor([&opened] { return !opened.empty(); }, kWindowManagerMs);
    poll.stop();
    EXPECT_EQ(opened, std::vector<std::string>{"Project save as"});
    EXPECT_EQ(gPage->Count(), objects + 1);
}
