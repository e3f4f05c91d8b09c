/*
 * Holds the device link's shared settings and flags, and hands out the registered view or, without
 * one, a view that does nothing.
 */
#include "device/LinkState.h"

int16_t gCommPort = 2;
std::string gBaud = "57600";
int16_t gVerbindung = 0;
std::string gModemInit;
bool gConnected = false;
bool gBootActive = false;
int16_t gRdPage = 0, gRdOffset = 0, gRdLen = 0;
bool gTerminate = false;

namespace {
DeviceView gQuietView;
DeviceView* gView = nullptr;
}  // namespace

// The view is not owned: pass null before it is destroyed.
void SetDeviceView(DeviceView* view) { gView = view; }
DeviceView& TheDeviceView() { return gView ? *gView : gQuietView; }

// Repeats the initial values above, so change both together; the registered view stays.
void ResetLinkState() {
    gCommPort = 2;
    gBaud = "57600";
    gVerbindung = 0;
    gModemInit.clear();
    gConnected = false;
    gBootActive = false;
    gRdPage = gRdOffset = gRdLen = 0;
    gTerminate = false;
}
