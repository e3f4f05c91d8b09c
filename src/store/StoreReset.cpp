/*
 * Resets the model layer first, then what the store keeps between calls, down to the schedulers
 * that the last merge left out.
 */
#include "store/StoreReset.h"

#include "model/ModelReset.h"
#include "store/DeclaredNames.h"
#include "store/ProjectHooks.h"
#include "store/ProjectState.h"
#include "store/ReaderMessages.h"
#include "store/SNVTList.h"
#include "store/VariableList.h"

void ResetStoreLayer() {
    ResetModelLayer();
    ResetProjectState();
    ResetProjectHooks();
    ResetReaderMessages();
    ResetDefinitionPlaces();
    ForgetProgramSNVTTypeNames();
    gDroppedSchedulers.clear();
}
