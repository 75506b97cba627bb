#pragma once

#include <string>

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/scene/fields.h"

namespace sky {

class AudioSource;
class CarCamera;

// The propeller aircraft's assembly, the jet's twin: the same rise, stretch and wing fitting,
// with the vehicle left to physics from the start, and the aircraft handed to the flight
// camera rig's FollowTargetCamera at the swap.
class AirCraftSizeAnimation : public Component {
public:
    ComponentRef<AudioSource> soundMaster;
    std::string metalHitSound;
    TemplateRef aircraftVehicleTemplate;
    ObjectRef takeOffSpawnPostion;
    ObjectRef airCraftControllerUI;
    ObjectRef multiPurposeCameerRig;
    ObjectRef CamPosition;
    ObjectRef carCamObj;
    ObjectRef CarCanvas;
    ObjectRef carCanvasConttrols;
    ObjectRef Blackscreen;
    ComponentRef<CarCamera> carCam;
    ObjectRef leftWing;
    ObjectRef rightWing;
    glm::vec3 carScale{1.0f};
    glm::vec3 leftWingPosition{0.0f};
    glm::vec3 rightWingPosition{0.0f};
    float heightValue = 0;
    ObjectRef propellerPlaneVehicle;

    void describe(Fields& f) override;
    void onStart() override;

    void ScaleZ();
    void ScaleY();
    void LeftWingPosition();
    void RightWingPosition();
    void GunPosition();
    Routine FadeAnimation();
    void startFaderRoutine();
    void InstantiatingTemplate();
};

}  // namespace sky
