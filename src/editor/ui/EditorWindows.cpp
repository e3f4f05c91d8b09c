#include "editor/ui/EditorWindows.h"

#include <QApplication>

#include "device/ui/frmBootloader.h"
#include "device/ui/frmCommPort.h"
#include "device/ui/frmTavrolux.h"
#include "editor/ui/frmAbout.h"
#include "editor/ui/frmGotoPage.h"
#include "editor/ui/frmPageName.h"
#include "platform/qt/QtUi.h"

// Outside any namespace, as the resource initialiser requires.
static void InitResourcesOnce() { Q_INIT_RESOURCE(resources); }

void InitEditorResources() {
    static const bool done = (InitResourcesOnce(), true);
    (void)done;
}

void RegisterEditorWindows(QtUi& ui) {
    ui.RegisterWindow("frmAbout", [] {
        frmAbout dialog(QApplication::activeWindow());
        return dialog.exec();
    });
    ui.RegisterWindow("frmPageName", [] { frmPageName dialog(QApplication::activeWindow()); return dialog.exec(); });
    ui.RegisterWindow("frmCommPort", [] { frmCommPort dialog(QApplication::activeWindow()); return dialog.exec(); });
    ui.RegisterWindow("frmTavrolux", [] { frmTavrolux dialog(QApplication::activeWindow()); return dialog.exec(); });
    ui.RegisterWindow("frmBootloader", [] { frmBootloader dialog(QApplication::activeWindow()); return dialog.exec(); });
    ui.RegisterWindow("frmGotoPage", [] { frmGotoPage dialog(QApplication::activeWindow()); return dialog.exec(); });
}
