#include "menus/menus_types.h"

#include "menus/route_buttons.h"
#include "platform/scene/type_registry.h"

namespace sky {

void registerMenusTypes(TypeRegistry& types) {
    types.add<RouteButtons>("RouteButtons");
}

}  // namespace sky
