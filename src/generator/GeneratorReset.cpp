/*
 * Resets the store layer first, then the generators' own initial-data, run-table, page-image and
 * hook state.
 */
#include "generator/GeneratorReset.h"

#include "generator/GenerationRun.h"
#include "generator/InitImage.h"
#include "generator/NeuronCExport.h"
#include "generator/PageImage.h"
#include "store/StoreReset.h"

void ResetGeneratorLayer() {
    ResetStoreLayer();
    ResetInitImageState();
    ResetGenerationRun();
    ResetPageImageState();
    ResetGenerationHooks();
}
