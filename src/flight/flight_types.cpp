/*
 * Binds the flight component classes to the string names under which the type registry knows them.
 * One call to registerFlightTypes adds them all to the registry passed in, and nothing is kept
 * here. A new flight component needs its header above and an add line below.
 */
#include "flight/flight_types.h"

#include "flight/actor.h"
#include "flight/after_blast.h"
#include "flight/air_craft_size_animation.h"
#include "flight/blasting.h"
#include "flight/camera_movement.h"
#include "flight/car_size_animation.h"
#include "flight/control_panel.h"
#include "flight/engine.h"
#include "flight/flight_camera_views.h"
#include "flight/follow_target_camera.h"
#include "flight/gun.h"
#include "flight/heli_rotor_controller.h"
#include "flight/helicopter_controller.h"
#include "flight/helicopter_size_animation.h"
#include "flight/helicopter_take_off.h"
#include "flight/infinite_clouds.h"
#include "flight/orbit_cam.h"
#include "flight/orbit_cam_mouse.h"
#include "flight/plane_movement.h"
#include "flight/take_off.h"
#include "flight/turret.h"
#include "flight/ui_game_controller.h"
#include "platform/scene/type_registry.h"

namespace sky {

// The compiler does not check a string against its class, so renaming a class leaves the
// registered name as it was. EffectPool has no entry because it is not a Component: Gun holds it
// as a plain member.
void registerFlightTypes(TypeRegistry& types) {
    types.add<CameraMovement>("CameraMovement");
    types.add<OrbitCam>("OrbitCam");
    types.add<OrbitCamMouse>("OrbitCamMouse");
    types.add<FollowTargetCamera>("FollowTargetCamera");
    types.add<FlightCameraViews>("FlightCameraViews");
    types.add<TakeOff>("TakeOff");
    types.add<HelicopterTakeOff>("HelicopterTakeOff");
    types.add<CarSizeAnimation>("CarSizeAnimation");
    types.add<AirCraftSizeAnimation>("AirCraftSizeAnimation");
    types.add<HelicopterSizeAnimation>("HelicopterSizeAnimation");
    types.add<PlaneMovement>("PlaneMovement");
    // The lower-case class is the spinning propeller from flight/engine.h, distinct from the
    // platform's Engine; the two names differ only in case.
    types.add<engine>("engine");
    types.add<InfiniteClouds>("InfiniteClouds");
    types.add<HelicopterController>("HelicopterController");
    types.add<ControlPanel>("ControlPanel");
    types.add<HeliRotorController>("HeliRotorController");
    types.add<UIGameController>("UIGameController");
    types.add<Blasting>("Blasting");
    types.add<AfterBlast>("AfterBlast");
    types.add<Gun>("Gun");
    types.add<Actor>("Actor");
    types.add<Turret>("Turret");
}

}  // namespace sky
