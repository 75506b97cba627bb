#include "core/core_types.h"

#include "core/loading_manager.h"
#include "platform/scene/type_registry.h"

namespace sky {

void registerCoreTypes(TypeRegistry& types) {
    types.add<LoadingManager>("LoadingManager");
}

}  // namespace sky
