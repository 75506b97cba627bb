#include "platform/platform_types.h"

#include "platform/render/render_types.h"
#include "platform/scene/type_registry.h"

namespace sky {

void registerPlatformTypes(TypeRegistry& types) { registerRenderTypes(types); }

}  // namespace sky
