#include "menus/menus_types.h"

#include "menus/bubble_fast.h"
#include "menus/image_fade.h"
#include "menus/route_buttons.h"
#include "menus/shine_animation.h"
#include "menus/text_typer.h"
#include "platform/scene/type_registry.h"

namespace sky {

void registerMenusTypes(TypeRegistry& types) {
    types.add<RouteButtons>("RouteButtons");
    types.add<BubbleFast>("BubbleFast");
    types.add<ShineAnimation>("ShineAnimation");
    types.add<TextTyper>("TextTyper");
    types.add<ImageFade>("ImageFade");
}

}  // namespace sky
