#include "platform/packages/packages_types.h"

#include "platform/packages/car_input_mode.h"
#include "platform/packages/motorbike_camera.h"
#include "platform/packages/motorbike_camera_follow.h"
#include "platform/packages/motorbike_controller.h"
#include "platform/scene/type_registry.h"

namespace sky {

void registerPackagesTypes(TypeRegistry& types) {
    types.add<MotorbikeController>("MotorbikeController");
    types.add<MotorbikeCamera>("MotorbikeCamera");
    types.add<MotorbikeCameraFollow>("MotorbikeCameraFollow");
    types.add<ControlSchemeView>("ControlSchemeView");
}

}  // namespace sky
