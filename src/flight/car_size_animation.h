#pragma once

#include <string>

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/scene/fields.h"

namespace sky {

class AudioSource;

// The jet's assembly on the parked ground vehicle (enabled by the take-off zone): the vehicle
// rises and stretches in elastic steps, each wing slides on with a clank, and after a pause the
// screen cuts to black while the jet is created at the spawn point, the flight camera rig takes
// it and the mode's checkpoints show again. The ground vehicle is hidden; the fade runs on.
// Back on the ground (RIDE), the vehicle can take off again through another zone.
class CarSizeAnimation : public Component {
public:
    ComponentRef<AudioSource> soundMaster;
    std::string metalHitSound;
    TemplateRef jetWingPlaneVehicleTemplate;
    ObjectRef takeOffSpawnPostion;
    ObjectRef JetWingPlaneControllerUI;
    ObjectRef CarCanvas;
    ObjectRef carCanvasConttrols;
    ObjectRef Blackscreen;
    ObjectRef bikeCam;
    ObjectRef carCamObj;
    ObjectRef multiPurposeCameerRig;
    ObjectRef CamPosition;
    ObjectRef leftWing;
    ObjectRef rightWing;
    glm::vec3 carPosition{1.0f};
    glm::vec3 leftWingPosition{0.0f};
    glm::vec3 rightWingPosition{0.0f};
    float heightValue = 0;
    ObjectRef planeVeicle;

    void describe(Fields& f) override;
    void onStart() override;
    void onEnable() override;

    void ScaleZ();
    void ScaleY();
    void LeftWingPosition();
    void RightWingPosition();
    void GunPosition();
    Routine FadeAnimation();
    void InstantiatingTemplate();

private:
    // The jet is out: the next zone that enables the assembly starts it over.
    bool assembled_ = false;
};

}  // namespace sky
