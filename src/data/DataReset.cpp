/*
 * Returns the data layer to its starting state, resetting the platform layer first and its own
 * parts after.
 */
#include "data/DataReset.h"

#include "data/DisplaySettings.h"
#include "data/ExportBuffer.h"
#include "data/InputFile.h"
#include "data/RunState.h"
#include "data/Tables.h"
#include "platform/PlatformReset.h"

void ResetDataLayer() {
    ResetPlatformLayer();
    ResetDisplaySettings();
    ResetRunState();
    ResetExportBuffers();
    ResetTables();
    ResetInputFiles();
}
