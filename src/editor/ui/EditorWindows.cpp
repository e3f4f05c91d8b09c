#include "editor/ui/EditorWindows.h"

#include <QApplication>

#include "definitions/ui/frmSNVT.h"
#include "definitions/ui/frmSNVTopt.h"
#include "definitions/ui/frmVarDef.h"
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
    ui.RegisterWindow("frmGotoPage", [] { frmGotoPage dialog(QApplication::activeWindow()); return dialog.exec(); });
    ui.RegisterWindow("frmVarDef", [] { frmVarDef dialog(QApplication::activeWindow()); return dialog.exec(); });
    ui.RegisterWindow("frmSNVT", [] { frmSNVT dialog(QApplication::activeWindow()); return dialog.exec(); });
    ui.RegisterWindow("frmSNVTopt", [] { frmSNVTopt dialog(QApplication::activeWindow()); return dialog.exec(); });
}
