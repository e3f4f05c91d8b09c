/*
 * Registers one opener for each modal dialog, keyed by a name that commands later pass to
 * RunModal. An opener builds its dialog only when it is called, with whatever DialogOwner()
 * returns at that moment as parent, runs it modally and hands the result back as an int. The
 * dialog is a local object and is gone when the opener returns, so a caller gets nothing from it
 * but that number and what the dialog wrote to shared state.
 */
#include "editor/ui/EditorWindows.h"

#include <QApplication>

#include "dialogs/ui/frmBitmap.h"
#include "dialogs/ui/frmBitmapLarge.h"
#include "dialogs/ui/frmBitmapSize.h"
#include "dialogs/ui/frmPaintObject.h"
#include "dialogs/ui/frmSkalAchsen.h"
#include "device/ui/frmBootloader.h"
#include "device/ui/frmCommPort.h"
#include "device/ui/frmTavrolux.h"
#include "definitions/ui/frmSNVT.h"
#include "definitions/ui/frmSNVTopt.h"
#include "definitions/ui/frmVarDef.h"
#include "editor/ui/frmAbout.h"
#include "editor/ui/frmGotoPage.h"
#include "editor/ui/frmPageName.h"
#include "editor/ui/frmProjectInfo.h"
#include "platform/qt/DialogPlacement.h"
#include "platform/qt/QtUi.h"

void RegisterEditorWindows(QtUi& ui) {
    // Runs ahead of the registrations, so it is done before an opener can be called.
    InstallDialogPlacement();
    ui.RegisterWindow("frmAbout", [] {
        frmAbout dialog(DialogOwner());
        return dialog.exec();
    });
    // The string is the lookup key and must match the callers' RunModal argument exactly; renaming
    // the class alone does not change it.
    ui.RegisterWindow("frmPageName", [] { frmPageName dialog(DialogOwner()); return dialog.exec(); });
    ui.RegisterWindow("frmCommPort", [] { frmCommPort dialog(DialogOwner()); return dialog.exec(); });
    ui.RegisterWindow("frmTavrolux", [] { frmTavrolux dialog(DialogOwner()); return dialog.exec(); });
    ui.RegisterWindow("frmBootloader", [] { frmBootloader dialog(DialogOwner()); return dialog.exec(); });
    ui.RegisterWindow("frmGotoPage", [] { frmGotoPage dialog(DialogOwner()); return dialog.exec(); });
    ui.RegisterWindow("frmProjectInfo", [] { return frmProjectInfo(DialogOwner()).exec(); });
    // Construction alone can leave this form unloaded. Running exec() would then show a dialog
    // that has already finished, so the opener returns 0, the value of QDialog::Rejected.
    ui.RegisterWindow("frmBitmap", [] { frmBitmap d(DialogOwner()); return d.form.unloaded ? 0 : d.exec(); });
    ui.RegisterWindow("frmBitmapSize", [] { return frmBitmapSize(DialogOwner()).exec(); });
    ui.RegisterWindow("frmBitmapLarge", [] { return frmBitmapLarge(DialogOwner()).exec(); });
    ui.RegisterWindow("frmPaintObject", [] { return frmPaintObject(DialogOwner()).exec(); });
    ui.RegisterWindow("frmSkalAchsen", [] { return frmSkalAchsen(DialogOwner()).exec(); });
    ui.RegisterWindow("frmVarDef", [] { frmVarDef dialog(DialogOwner()); return dialog.exec(); });
    ui.RegisterWindow("frmSNVT", [] { frmSNVT dialog(DialogOwner()); return dialog.exec(); });
    ui.RegisterWindow("frmSNVTopt", [] { frmSNVTopt dialog(DialogOwner()); return dialog.exec(); });
}
