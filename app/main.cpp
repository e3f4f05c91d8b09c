// Start-up: the Qt seams, then the splash window, which opens the main window.
#include <QApplication>

#include "editor/ui/EditorWindows.h"
#include "editor/ui/frmSplash.h"
#include "platform/Platform.h"
#include "platform/qt/QtClipboard.h"
#include "platform/qt/QtClock.h"
#include "platform/qt/QtSerialPort.h"
#include "platform/qt/QtSettingsStore.h"
#include "platform/qt/QtUi.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    Platform& p = ThePlatform();
    p.info = ProgramInfoFromArgs(argc, argv);
    auto ui = std::make_shared<QtUi>();
    RegisterEditorWindows(*ui);
    p.ui = ui;
    p.clock = std::make_shared<QtClock>();
    p.serial = std::make_shared<QtSerialPort>();
    p.settings = std::make_shared<QtSettingsStore>(p.info.exeName);
    p.clipboard = std::make_shared<QtClipboard>();
    auto* splash = new frmSplash();
    splash->show();
    return app.exec();
}
