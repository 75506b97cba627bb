#pragma once

#include <array>
#include <memory>

#include "platform/ads/ad_network.h"

namespace sky {

// The four advertising networks, A to D, that a build carries.
struct AdNetworkSet {
    std::array<std::unique_ptr<AdNetwork>, 4> networks;
    // Whether adverts run whatever platform the game names. The browser build is played on
    // phones, as the Android and iOS builds are, and its adverts come from the page.
    bool onEveryPlatform = false;
};

// The networks of this platform: on the desktop the stand-ins, in a browser the page's networks.
AdNetworkSet platformAdNetworks();

}  // namespace sky
