#include "editor/ui/EditorWindows.h"

#include <QApplication>

#include "editor/ui/frmAbout.h"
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
}
