/*
 * Binds the component classes of this folder to text names in the registry the caller passes in.
 * The name is a separate string, so renaming a class alone leaves its registered name as it was.
 */
#include "platform/packages/packages_types.h"

#include "platform/packages/auto_follow_camera.h"
#include "platform/packages/car_camera.h"
#include "platform/packages/car_camera_config.h"
#include "platform/packages/motorbike_camera.h"
#include "platform/packages/motorbike_camera_follow.h"
#include "platform/packages/motorbike_controller.h"
#include "platform/scene/type_registry.h"

namespace sky {

void registerPackagesTypes(TypeRegistry& types) {
    types.add<MotorbikeController>("MotorbikeController");
    types.add<MotorbikeCamera>("MotorbikeCamera");
    types.add<MotorbikeCameraFollow>("MotorbikeCameraFollow");
    types.add<CarCamera>("CarCamera");
    types.add<CarCameraConfig>("CarCameraConfig");
    types.add<AutoFollowCamera>("AutoFollowCamera");
}

}  // namespace sky
