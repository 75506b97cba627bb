#include "platform/platform_types.h"

#include "platform/physics/physics_types.h"
#include "platform/scene/type_registry.h"

namespace sky {

void registerPlatformTypes(TypeRegistry& types) {
    registerPhysicsTypes(types);
}

}  // namespace sky
