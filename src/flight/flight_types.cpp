#include "flight/flight_types.h"

#include "flight/camera_movement.h"
#include "flight/follow_target_camera.h"
#include "flight/orbit_cam.h"
#include "flight/orbit_cam_mouse.h"
#include "platform/scene/type_registry.h"

namespace sky {

void registerFlightTypes(TypeRegistry& types) {
    types.add<CameraMovement>("CameraMovement");
    types.add<OrbitCam>("OrbitCam");
    types.add<OrbitCamMouse>("OrbitCamMouse");
    types.add<FollowTargetCamera>("FollowTargetCamera");
}

}  // namespace sky
