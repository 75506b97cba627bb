#include "platform/ads/ad_networks.h"

namespace sky {

// The desktop has no advertising SDK: its networks are stand-ins that show a placeholder.

AdNetworkSet platformAdNetworks() {
    return standInAdNetworks();
}

}  // namespace sky
