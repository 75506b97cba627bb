/*
 * Registers the three advertising components, each under the text name that the registry will know
 * it by.
 */
#include "ads/ads_types.h"

#include "ads/ad_ids.h"
#include "ads/ads_loader.h"
#include "ads/on_rewarded_complete.h"
#include "platform/scene/type_registry.h"

namespace sky {

void registerAdsTypes(TypeRegistry& types) {
    types.add<AdsLoader>("AdsLoader");
    types.add<AdIds>("AdIds");
    types.add<OnRewardedComplete>("OnRewardedComplete");
}

}  // namespace sky
