// The main window's generator exports on File > Export: the header of internal
// variables, the Neuron C files and the file-transfer image. Each runs as a long
// operation, so the window's other commands wait for it.
#include "editor/ProjectBusy.h"
#include "editor/ui/frmMorvelan.h"
#include "editor/ProjectCommands.h"
#include "generator/FileTransferExport.h"
#include "generator/InternalVarHeader.h"
#include "generator/NeuronCExport.h"

void frmMorvelan::ConnectExportCommands() {
    Connect(mnuExportIVars, &frmMorvelan::mnuExportIVars_Click);
    Connect(mnuExportNeuronC, &frmMorvelan::mnuExportNeuronC_Click);
    Connect(mnuExportFileTrans, &frmMorvelan::mnuExportFileTrans_Click);
}

void frmMorvelan::mnuExportIVars_Click() {
    LongOperation operation;
    ::mnuExportIVars_Click();
}

void frmMorvelan::mnuExportNeuronC_Click() {
    LongOperation operation;
    ::mnuExportNeuronC_Click();
}

void frmMorvelan::mnuExportFileTrans_Click() {
    LongOperation operation;
    ::mnuExportFileTrans_Click();
}
