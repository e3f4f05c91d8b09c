/*
 * Clears the device layer's state first, then the two options exchange texts.
 */
#include "definitions/DefinitionsReset.h"

#include "definitions/SNVTOptions.h"
#include "device/DeviceReset.h"

void ResetDefinitionsLayer() {
    ResetDeviceLayer();
    ResetSNVTOptionsState();
}
