/*
 * Fills one registry by passing it through the physics, UI, audio, animation, render and packages
 * registration functions in turn; a further folder would need its own call here.
 */
#include "platform/platform_types.h"

#include "platform/anim/anim_types.h"
#include "platform/audio/audio_types.h"
#include "platform/packages/packages_types.h"
#include "platform/physics/physics_types.h"
#include "platform/render/render_types.h"
#include "platform/scene/type_registry.h"
#include "platform/ui/ui_types.h"

namespace sky {

void registerPlatformTypes(TypeRegistry& types) {
    registerPhysicsTypes(types);
    registerUiTypes(types);
    registerAudioTypes(types);
    registerAnimTypes(types);
    registerRenderTypes(types);
    registerPackagesTypes(types);
}

}  // namespace sky
