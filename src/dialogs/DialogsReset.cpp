/*
 * Resets the definitions layer first, then the bitmap and object dialogs' state.
 */
#include "dialogs/DialogsReset.h"

#include "definitions/DefinitionsReset.h"
#include "dialogs/BitmapEditor.h"
#include "dialogs/ObjectProperties.h"

void ResetDialogsLayer() {
    ResetDefinitionsLayer();
    ResetBitmapDialogsState();
    ResetObjectDialogState();
}
