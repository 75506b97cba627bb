/*
 * Registers the Animation class with a type registry under the name "Animation".
 */
#include "platform/anim/anim_types.h"

#include "platform/anim/animation.h"
#include "platform/scene/type_registry.h"

namespace sky {

void registerAnimTypes(TypeRegistry& types) {
    types.add<Animation>("Animation");
}

}  // namespace sky
