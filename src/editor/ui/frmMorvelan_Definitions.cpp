// The main window's entries of the definition editor: Edit > "Edit
// Variables/Definitions..." with its button, and Info > "SNVT-Definition...".
#include <QAction>
#include <QToolBar>

#include "editor/Simulation.h"
#include "editor/ui/frmMorvelan.h"
#include "platform/Platform.h"

void frmMorvelan::ConnectDefinitionsCommands() {
    Connect(mnuEditVarDef, &frmMorvelan::mnuEditVarDef_Click);
    Connect(mnuInfoSNVT, &frmMorvelan::mnuInfoSNVT_Click);
    if (QAction* button = Button(tlbButtons, "variables")) {
        button->setProperty("morvelanConnected", true);
        button->setEnabled(true);
        connect(button, &QAction::triggered, this, [this] { Guarded([this] { mnuEditVarDef_Click(); }); });
    }
}

// The window edits the tables itself; nothing is done after it closes.
void frmMorvelan::mnuEditVarDef_Click() {
    if (gSimuActive) return;
    TheUi().RunModal("frmVarDef");
}

void frmMorvelan::mnuInfoSNVT_Click() { TheUi().RunModal("frmSNVT"); }
