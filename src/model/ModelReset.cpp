/*
 * Resets the layers in turn, data first, and unregisters the document view.
 */
#include "model/ModelReset.h"

#include "data/DataReset.h"
#include "model/Document.h"
#include "model/ObjectSupport.h"

void ResetModelLayer() {
    ResetDataLayer();
    ResetDocument();
    SetDocumentView(nullptr);
    ResetModelState();
}
