// The main window's bitmap commands: the Bitmap menu, Edit > Edit Bitmaps and
// the "bitmaps" button open the bitmap window (BitmapCommands.h).
#include <QAction>
#include <QToolBar>

#include "editor/BitmapCommands.h"
#include "editor/ui/frmMorvelan.h"

// Routes the menu entries and the button to the forwarding members below, each of which passes the
// call to the free function of the same name. Menu entries are wired through Connect, while the
// button is looked up by key, skipped when the bar has none, and then runs the same handler as
// mnuEditBitmap.
void frmMorvelan::ConnectBitmapCommands() {
    Connect(mnuBitmapNeu, &frmMorvelan::mnuBitmapNeu_Click);
    Connect(mnuBitmapEinfuegen, &frmMorvelan::mnuBitmapEinfuegen_Click);
    Connect(mnuBitmapImportierenClipboard, &frmMorvelan::mnuBitmapImportierenClipboard_Click);
    Connect(mnuEditBitmap, &frmMorvelan::mnuEditBitmap_Click);
    if (QAction* button = Button(tlbButtons, "bitmaps")) {
        button->setProperty("morvelanConnected", true);
        button->setEnabled(true);
        connect(button, &QAction::triggered, this, [this] { Guarded([this] { mnuEditBitmap_Click(); }); });
    }
}

// The leading :: picks the free function; without it each member would call itself endlessly.
void frmMorvelan::mnuBitmapNeu_Click() { ::mnuBitmapNeu_Click(); }
void frmMorvelan::mnuBitmapEinfuegen_Click() { ::mnuBitmapEinfuegen_Click(); }
void frmMorvelan::mnuBitmapImportierenClipboard_Click() { ::mnuBitmapImportierenClipboard_Click(); }
void frmMorvelan::mnuEditBitmap_Click() { ::mnuEditBitmap_Click(); }
