#include "core/my_app_start.h"

#include <string>

#include "ads/ad_ids.h"
#include "ads/ads_loader.h"
#include "platform/core/logger.h"

namespace sky {

// The networks live with the advertising service; a scene without one has nothing to start.
static AdsLoader* advertising() {
    if (!AdsLoader::instance)
        logWarning("no advertising service is running; the ad networks are not started");
    return AdsLoader::instance;
}

void MyAppStart::onStart() {
    logDebug("MyAppStart: the game starts");
    if (AdsLoader* ads = advertising()) ads->startNetworks(AdIds::_instance);
}

void MyAppStart::onAppPause(bool paused) {
    logDebug(std::string("MyAppStart: application paused: ") + (paused ? "true" : "false"));
    if (AdsLoader* ads = advertising()) ads->pauseNetworks(paused);
}

}  // namespace sky
