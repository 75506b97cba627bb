/*
 * Passes the application's start and pause events on to an advertising network, which is looked up
 * through AdsLoader for each event.
 */
#include "core/my_app_start.h"

#include <string>

#include "ads/ad_ids.h"
#include "ads/ads_loader.h"
#include "platform/core/logger.h"

namespace sky {

// Network C lives with the advertising service; a scene without one has nothing to start.
static AdNetwork* networkC() {
    if (AdsLoader::instance) return &AdsLoader::instance->network(AdNetworkId::C);
    logWarning("no advertising service is running; network C is not started");
    return nullptr;
}

void MyAppStart::onStart() {
    logDebug("MyAppStart: the game starts");
    AdNetwork* network = networkC();
    if (!network) return;
    // Callbacks and user id are set before init. Without an AdIds instance, init is still called,
    // with an empty key.
    network->setClientSideCallbacks(true);
    network->requestAdvertiserId();
    network->setUserId(kUserId);
    network->init(AdIds::_instance ? AdIds::_instance->networkCAppKey : std::string());
}

void MyAppStart::onAppPause(bool paused) {
    logDebug(std::string("MyAppStart: application paused: ") + (paused ? "true" : "false"));
    // The service may be absent, in which case the event is dropped after the warning.
    if (AdNetwork* network = networkC()) network->onApplicationPause(paused);
}

}  // namespace sky
