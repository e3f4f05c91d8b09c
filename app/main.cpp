// Start-up: a batch build without any window, or the splash window, which opens
// the main window.
#include <QApplication>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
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

// Whether the editor's windows have a display to go to: a platform of Qt's that
// needs none (offscreen, VNC, a frame buffer), or an X or Wayland display.
bool HasDisplay() {
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    const std::string p = platform ? platform : "";
    if (p.rfind("xcb", 0) == 0) return IsSet("DISPLAY");
    if (p.rfind("wayland", 0) == 0) return IsSet("WAYLAND_DISPLAY");
    if (!p.empty()) return true;
    return IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY");
}

}  // namespace

int main(int argc, char** argv) {
    Platform& p = ThePlatform();
    p.info = ProgramInfoFromArgs(argc, argv);
    const bool batch = StartModeOf(p.info.commandLine) == StartMode::BatchBuild;
    // Without a display Qt would end the program with its own message: this one
    // says what to do instead.
    if (!batch && !HasDisplay()) {
        std::cerr << "Morvelan: the editor needs a graphical display, and none is available (DISPLAY and "
                     "WAYLAND_DISPLAY are not set).\n"
                     "To build a project without a display, give the project file with its folder, for example:\n"
                     "    morvelan ./plant.mvl\n";
        return 2;
    }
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
    QApplication app(argc, argv);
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
