/*
 * Registers VehicleSelection under the name by which the registry will know it.
 */
#include "garage/garage_types.h"

#include "garage/vehicle_selection.h"
#include "platform/scene/type_registry.h"

namespace sky {

void registerGarageTypes(TypeRegistry& types) {
    types.add<VehicleSelection>("VehicleSelection");
}

}  // namespace sky
