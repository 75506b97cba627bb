#pragma once

#include "platform/core/component.h"

namespace sky {

// The jet and aircraft take-off zone: a trigger box that starts the take-off cut-scene as soon
// as the player's vehicle drives in with wings (0) or a propeller (1) fitted. The cut-scene
// fades to black, parks the vehicle on the spawn point, swaps the ground camera for the car
// camera orbiting the showcase, fades back and enables the vehicle's assembly animation.
// The entering collider sits two levels below the vehicle root, which carries the body and
// the assembly components.
class TakeOff : public Component {
public:
    ObjectRef RotatingObject;
    ObjectRef carConttrolsButtons;
    ObjectRef Blackscreen;
    ObjectRef spawnPostion;
    ObjectRef jetPlaneButton;
    ObjectRef airCraftButton;
    ObjectRef HelicopterPropellerButton;
    int partAttachedWithVehicle = 0;
    ObjectRef activeCar;
    ObjectRef _bikeCam;
    ObjectRef car_Cam;

    void describe(Fields& f) override;
    void onEnable() override;
    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;

    void startCutScene();
    Routine FadeAnimationBeforetakeOff(ObjectRef _car);
    void StartPartsAssigningAnimation(GameObject& car);
};

// The vehicle root of a collider's object two levels below it: the grandparent, when it
// carries a body; otherwise nullptr.
GameObject* vehicleRootAbove(GameObject* entered);

}  // namespace sky
