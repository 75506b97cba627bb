#pragma once

#include "platform/core/component.h"

namespace sky {

// The helipad: with the rotor (2) fitted, a vehicle that drives in is offered the helicopter
// take-off button, whose press (bound to startCutScene in the scene) fades to black, parks the
// vehicle on the spawn point, fades back and enables its HelicopterSizeAnimation. The entering
// collider sits on the vehicle root, which carries the body.
class HelicopterTakeOff : public Component {
public:
    ObjectRef carConttrolsButtons;
    ObjectRef Blackscreen;
    ObjectRef spawnPostion;
    ObjectRef jetPlaneButton;
    ObjectRef airCraftButton;
    ObjectRef HelicopterPropellerButton;
    int partAttachedWithVehicle = 0;
    ObjectRef activeCar;

    void describe(Fields& f) override;
    void onEnable() override;
    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;

    void startCutScene();
    Routine FadeAnimationBeforetakeOff(ObjectRef _car);
    void StartPartsAssigningAnimation(GameObject& car);

private:
    void hideTakeOffButtons();
};

}  // namespace sky
