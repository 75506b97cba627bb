/*
 * Turns input axes into changes of the wanted distance, tilt and rotation of the OrbitCam beside
 * it. onStart looks the orbit up once and warns when there is none; onUpdate then adds to its
 * values. No limits are applied here, because the orbit bounds and eases them in its late update.
 */
#include "flight/orbit_cam_mouse.h"

#include "flight/orbit_cam.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/logger.h"
#include "platform/input/input.h"
#include "platform/scene/fields.h"

namespace sky {

void OrbitCamMouse::describe(Fields& f) {
    f("MouseOrbitButton", MouseOrbitButton)("AlwaysOrbit", AlwaysOrbit);
    f("LockCursorOnMouseDown", LockCursorOnMouseDown);
    f("AllowRotate", AllowRotate)("RotateSpeed", RotateSpeed);
    f("AllowTilt", AllowTilt)("TiltSpeed", TiltSpeed);
    f("AllowZoom", AllowZoom)("ZoomSpeed", ZoomSpeed);
    f("RotateInputAxis", RotateInputAxis)("TiltInputAxis", TiltInputAxis);
    f("ZoomInputAxis", ZoomInputAxis);
}

void OrbitCamMouse::onStart() {
    _orbitCamera = getComponent<OrbitCam>();
    if (!_orbitCamera)
        logWarning("OrbitCamMouse on " + gameObject().path() + " has no OrbitCam to drive");
}

void OrbitCamMouse::onUpdate() {
    OrbitCam* orbit = _orbitCamera.get();
    // Without an orbit the cursor lock is left alone too.
    if (!orbit) return;
    Input& input = Engine::current().input();
    const float dt = Engine::current().time().deltaTime();
    // Positive scroll brings the camera closer: an axis of 0.1 at speed 500 over 0.02 s takes 1
    // off the distance.
    if (AllowZoom) orbit->Distance -= input.getAxis(ZoomInputAxis) * ZoomSpeed * dt;
    if (AlwaysOrbit || input.getKey(MouseOrbitButton)) {
        if (LockCursorOnMouseDown) input.setCursorLocked(true);
        if (AllowTilt) orbit->Tilt -= input.getAxis(TiltInputAxis) * TiltSpeed * dt;
        if (AllowRotate) orbit->Rotation += input.getAxis(RotateInputAxis) * RotateSpeed * dt;
    } else if (LockCursorOnMouseDown) {
        // Repeated each frame the orbit is idle, so other code cannot keep the cursor locked while
        // LockCursorOnMouseDown is on.
        input.setCursorLocked(false);
    }
}

}  // namespace sky
