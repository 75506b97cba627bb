#pragma once

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/scene/fields.h"

namespace sky {

class CarCamera;

// The helicopter's assembly on the vehicle parked by the helipad: after a short pause the
// vehicle stretches in elastic steps and rises, the rotor slides on, and the screen cuts to
// black while the helicopter is created at the spawn point and handed to the flight camera rig.
class HelicopterSizeAnimation : public Component {
public:
    TemplateRef helicopterVehicleTemplate;
    ObjectRef takeOffSpawnPostion;
    ObjectRef touchCanvas;
    ObjectRef multiPurposeCameerRig;
    ObjectRef CamPosition;
    ObjectRef carCamObj;
    ObjectRef CarCanvas;
    ObjectRef helicopterVehicle;
    int camHeight = 0;
    int camDistance = 0;
    ObjectRef carCanvasConttrols;
    ObjectRef Blackscreen;
    ComponentRef<CarCamera> carCam;
    ObjectRef HeliPropellerWing;
    glm::vec3 carScale{1.0f};
    glm::vec3 HeliPropellerWingPosition{0.0f};
    float heightValue = 0;

    void describe(Fields& f) override;
    void onStart() override;

    void ScaleZ();
    void ScaleY();
    void HeliPropllerPosition();
    Routine FadeAnimation();
    void startFaderRoutine();
    void InstantiatingTemplate();
};

}  // namespace sky
