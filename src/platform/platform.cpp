/*
 * Resolves platform() through one switchable pointer.
 */
#include "platform/platform.h"

#include "platform/quiet_platform.h"

namespace {

QuietPlatform silentPlatform;
Platform* installed = nullptr;

} // namespace

Platform& platform() {
    return installed ? *installed : silentPlatform;
}

void installPlatform(Platform* p) {
    // References obtained earlier from platform() still name the previous object.
    installed = p;
}
