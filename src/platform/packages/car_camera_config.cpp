/*
 * Lists the distance and height that CarCamera::setTarget copies from a vehicle.
 */
#include "platform/packages/car_camera_config.h"

#include "platform/scene/fields.h"

namespace sky {

void CarCameraConfig::describe(Fields& f) {
    f("distance", distance)("height", height);
}

}  // namespace sky
