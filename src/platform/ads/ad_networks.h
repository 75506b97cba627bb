#pragma once

#include <array>
#include <memory>

#include "platform/ads/ad_network.h"

namespace sky {

class RemoteSettings;

// The four advertising networks, A to D, that a build carries.
struct AdNetworkSet {
    std::array<std::unique_ptr<AdNetwork>, 4> networks;
    // Whether adverts run whatever platform the game names. The browser build is played on
    // phones, as the Android and iOS builds are, and its adverts come from the page.
    bool onEveryPlatform = false;
};

// The networks of this platform: on the desktop the stand-ins, in a browser the page's networks.
AdNetworkSet platformAdNetworks();
// The stand-ins, with the fills the remote settings give ("AdFillA" to "AdFillD", 0 to 1, and
// "AdFillSeed").
AdNetworkSet standInAdNetworks();

// Where an advertising service gets its networks when none are handed in: the platform's,
// unless a program names another source (the behaviour tests run the stand-ins on every
// platform). nullptr gives the platform's back.
using AdNetworkSource = AdNetworkSet (*)();
void setAdNetworkSource(AdNetworkSource source);
AdNetworkSet makeAdNetworks();

// Each network's fill as the remote settings give it: always when unset, a fraction between 0 and
// 1, each network drawing from its own sequence of the one seed.
std::array<AdFill, 4> adFills(const RemoteSettings& settings);

}  // namespace sky
