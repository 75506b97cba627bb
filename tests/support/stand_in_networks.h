#pragma once

#include "ads/ads_loader.h"
#include "platform/ads/stand_in_ad_network.h"

namespace sky::test {

// The desktop build's network as the running advertising service holds it.
inline StandInAdNetwork& standIn(AdsLoader& loader, AdNetworkId id) {
    return dynamic_cast<StandInAdNetwork&>(loader.network(id));
}
inline StandInAdNetwork& standIn(AdNetworkId id) {
    return standIn(*AdsLoader::instance, id);
}

}  // namespace sky::test
