#include "app/all_types.h"

#include "platform/platform_types.h"

namespace sky {

void registerAllTypes(TypeRegistry& types) { registerPlatformTypes(types); }

}  // namespace sky
