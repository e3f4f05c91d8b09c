// Start-up: the batch build without windows, or the splash and the main window.
#include <QApplication>

#include "editor/ui/frmMorvelan.h"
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
    p.ui = std::make_shared<QtUi>();
    p.clock = std::make_shared<QtClock>();
    p.serial = std::make_shared<QtSerialPort>();
    p.settings = std::make_shared<QtSettingsStore>(p.info.exeName);
    p.clipboard = std::make_shared<QtClipboard>();
    frmMorvelan w;
    w.show();
    return app.exec();
}
