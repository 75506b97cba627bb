#include "platform/ads/ad_networks.h"

#include "platform/ads/stand_in_ad_network.h"

namespace sky {

// The desktop has no advertising SDK: its networks are stand-ins that show a placeholder.
AdNetworkSet platformAdNetworks() {
    return standInAdNetworks();
}

}  // namespace sky
