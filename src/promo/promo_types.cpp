/*
 * Registers both promotional panels under string names equal to their class names, in one call.
 */
#include "promo/promo_types.h"

#include "platform/scene/type_registry.h"
#include "promo/promo_panel_handler.h"

namespace sky {

void registerPromoTypes(TypeRegistry& types) {
    types.add<SelfCrossPromotionHandler>("SelfCrossPromotionHandler");
    types.add<NativeAdsHandler>("NativeAdsHandler");
}

}  // namespace sky
