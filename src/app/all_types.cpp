/*
 * Fills one registry by handing it to each module's registration function in turn, the platform's
 * first. A new module's components become known through this function only when its call is added
 * here.
 */
#include "app/all_types.h"

#include "ads/ads_types.h"
#include "core/core_types.h"
#include "flight/flight_types.h"
#include "gameplay/gameplay_types.h"
#include "garage/garage_types.h"
#include "menus/menus_types.h"
#include "platform/platform_types.h"
#include "promo/promo_types.h"
#include "tutorial/tutorial_types.h"

namespace sky {

void registerAllTypes(TypeRegistry& types) {
    registerPlatformTypes(types);
    registerCoreTypes(types);
    registerAdsTypes(types);
    registerGameplayTypes(types);
    registerFlightTypes(types);
    registerGarageTypes(types);
    registerMenusTypes(types);
    registerPromoTypes(types);
    registerTutorialTypes(types);
}

}  // namespace sky
