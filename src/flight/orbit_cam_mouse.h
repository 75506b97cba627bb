#pragma once

#include <string>

#include "platform/core/component.h"

namespace sky {

class OrbitCam;

// Drives the OrbitCam on its own object from the mouse: the wheel zooms at any time; while
// `MouseOrbitButton` is held (or always, with `AlwaysOrbit`) moving the mouse turns and tilts
// the orbit, with the cursor locked. It changes only the orbit's wanted values.
class OrbitCamMouse : public Component {
public:
    std::string MouseOrbitButton = "mouse 1";  // the right mouse button
    bool AlwaysOrbit = false;
    bool LockCursorOnMouseDown = true;
    bool AllowRotate = true;
    float RotateSpeed = 200;  // degrees per second per unit of axis
    bool AllowTilt = true;
    float TiltSpeed = 100;
    bool AllowZoom = true;
    float ZoomSpeed = 500;  // distance per second per unit of axis
    std::string RotateInputAxis = "Mouse X";
    std::string TiltInputAxis = "Mouse Y";
    std::string ZoomInputAxis = "Mouse ScrollWheel";
    ComponentRef<OrbitCam> _orbitCamera;

    void describe(Fields& f) override;
    void onStart() override;
    void onUpdate() override;
};

}  // namespace sky
