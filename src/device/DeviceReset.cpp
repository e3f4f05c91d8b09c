/*
 * Resets the generator layer first, then link state and device dialog fields.
 */
#include "device/DeviceReset.h"

#include "device/DeviceInfo.h"
#include "device/LinkState.h"
#include "generator/GeneratorReset.h"

void ResetDeviceLayer() {
    ResetGeneratorLayer();
    ResetLinkState();
    ResetDeviceWindowsState();
}
