/*
 * Turns each call into one line of text, which record logs and then appends to calls_, so the list
 * keeps the order of the calls.
 */
#include "ads/ad_network_c.h"

#include "platform/core/logger.h"

namespace sky {

static const char* yesNo(bool b) {
    return b ? "true" : "false";
}

void AdNetworkC::setClientSideCallbacks(bool enabled) {
    record(std::string("client side callbacks ") + yesNo(enabled));
}

void AdNetworkC::requestAdvertiserId() {
    record("advertiser id requested");
}

void AdNetworkC::setUserId(const std::string& userId) {
    record("user id " + userId);
}

void AdNetworkC::init(const std::string& appKey) {
    record("init " + appKey);
}

void AdNetworkC::onApplicationPause(bool paused) {
    record(std::string("pause ") + yesNo(paused));
}

void AdNetworkC::record(std::string call) {
    // Logging has to come first, because the next line moves the text away.
    logDebug("ad network C: " + call);
    calls_.push_back(std::move(call));
}

}  // namespace sky
