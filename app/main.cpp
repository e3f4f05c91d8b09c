// Start-up: a batch build without any window, or the splash window, which opens
// the main window.
#include <QApplication>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <sys/stat.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "editor/ProjectStartup.h"
#include "editor/ui/EditorWindows.h"
#include "editor/ui/frmSplash.h"
#include "platform/Platform.h"
#include "platform/qt/BatchSettingsStore.h"
#include "platform/qt/QtClipboard.h"
#include "platform/qt/QtClock.h"
#include "platform/qt/QtSerialPort.h"
#include "platform/qt/QtSettingsStore.h"
#include "platform/qt/QtUi.h"

namespace {

bool IsSet(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

// Whether the Wayland compositor's socket is there: WAYLAND_DISPLAY names it, as a
// path or as a name in XDG_RUNTIME_DIR.
bool WaylandSocketExists() {
    if (!IsSet("WAYLAND_DISPLAY")) return false;
    const std::string name = std::getenv("WAYLAND_DISPLAY");
    const std::string path =
        name[0] == '/' ? name : (IsSet("XDG_RUNTIME_DIR") ? std::string(std::getenv("XDG_RUNTIME_DIR")) : "") + "/" + name;
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode);
}

// Whether the editor's windows may have a display to go to: a platform of Qt's
// that needs none (offscreen, VNC, a frame buffer), an X display named or a
// Wayland socket that is there. Whether the X display answers is told when Qt
// connects to it.
bool HasDisplay() {
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    const std::string p = platform ? platform : "";
    if (p.rfind("xcb", 0) == 0) return IsSet("DISPLAY");
    if (p.rfind("wayland", 0) == 0) return WaylandSocketExists();
    if (!p.empty()) return true;
    return IsSet("DISPLAY") || WaylandSocketExists();
}

// Says that the editor has no display to go to, and how to build without one;
// `why` tells what was found.
int NoDisplay(const std::string& why) {
    std::cerr << "Morvelan: the editor needs a graphical display, and none is available (" << why << ").\n"
                 "To build a project without a display, give the project file with its folder, for example:\n"
                 "    ./run.sh ./plant.mvl\n";
    std::cerr.flush();
    return 2;
}

// While the application object connects to the display: what Qt says, and a
// fatal message of Qt's (a display that does not answer) ends the program as
// one without a display does.
std::string gQtSaid;
QtMessageHandler gQtHandler = nullptr;

void WhileConnecting(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type != QtFatalMsg) {
        if (!gQtSaid.empty()) gQtSaid += "; ";
        gQtSaid += message.toStdString();
        return;
    }
    std::string why = "the display cannot be reached";
    if (IsSet("DISPLAY")) why += ": DISPLAY=" + std::string(std::getenv("DISPLAY"));
    if (IsSet("WAYLAND_DISPLAY")) why += std::string(IsSet("DISPLAY") ? "," : ":") + " WAYLAND_DISPLAY=" + std::getenv("WAYLAND_DISPLAY");
    if (!gQtSaid.empty()) why += "; Qt said: " + gQtSaid;
    (void)context;
    const int status = NoDisplay(why);
    std::fflush(nullptr);
    std::_Exit(status);
}

}  // namespace

int main(int argc, char** argv) {
    Platform& p = ThePlatform();
    p.info = ProgramInfoFromArgs(argc, argv);
    const bool batch = StartModeOf(p.info.commandLine) == StartMode::BatchBuild;
    // Without a display Qt would end the program with its own message: this one
    // says what to do instead.
    if (!batch && !HasDisplay()) return NoDisplay("DISPLAY is not set and WAYLAND_DISPLAY names no socket");
    if (batch) {
        // The batch build runs on machines without a display and starts no part
        // of Qt it does not need: no application object (so the C library keeps
        // its "C" locale and numbers read and print alike on every machine), the
        // settings read straight from the user's file (QSettings only when the
        // file is not plain or something is written), the clock of the platform,
        // which needs no events. The serial port starts nothing of Qt's until it is used.
        p.settings = std::make_shared<BatchSettingsStore>(p.info.exeName);
        p.serial = std::make_shared<QtSerialPort>();
#ifdef __GLIBC__
        // One short run: what a step frees (the old pages, a file's bytes) stays
        // in the heap for the next step instead of going back to the system and
        // being faulted in afresh.
        mallopt(M_MMAP_THRESHOLD, 256 << 20);
        mallopt(M_TRIM_THRESHOLD, 256 << 20);
#endif
        // Messages go to standard error, dialogs are cancelled; no window opens.
        p.ui = std::make_shared<BatchUi>();
        const int status = RunBatch(p.info.commandLine);
        // Every file of the run is written and closed. The settings close (a
        // value written goes to the file); then the process ends without taking
        // the project's pages and tables apart piece by piece (the system takes
        // the memory back at once).
        p.settings.reset();
        p.serial.reset();
        std::fflush(nullptr);
        std::_Exit(status);
    }
    gQtHandler = qInstallMessageHandler(WhileConnecting);
    QApplication app(argc, argv);
    qInstallMessageHandler(gQtHandler);
    // What Qt said on the way to a display it reached goes where it always goes.
    if (!gQtSaid.empty()) std::cerr << gQtSaid << "\n";
    // QApplication takes the user's locale into the C library; the program's
    // numbers are written and read with a decimal point whatever it is.
    std::setlocale(LC_NUMERIC, "C");
    p.settings = std::make_shared<QtSettingsStore>(p.info.exeName);
    p.serial = std::make_shared<QtSerialPort>();
    auto ui = std::make_shared<QtUi>();
    RegisterEditorWindows(*ui);
    p.ui = ui;
    p.clock = std::make_shared<QtClock>();
    p.clipboard = std::make_shared<QtClipboard>();
    auto* splash = new frmSplash();
    splash->show();
    return app.exec();
}
