#pragma once

#include "platform/core/component.h"

namespace sky {

class Rigidbody;
class Slider;

// The flight model of the jet and the propeller aircraft: each physics step a throttle-scaled
// thrust along the nose, a torque from the tilt of the device (or, with debugON, from the keys
// A, D, W and S) outside a dead zone, and a lift along the body's up axis that grows with the
// square of the speed, capped at maxSpeed.
class PlaneMovement : public Component {
public:
    float accX = 0;
    float accZ = 0;
    ComponentRef<Rigidbody> rb;
    float speed = 0;
    float maxSpeed = 0;
    float rotSpeedX = 900;
    float rotSpeedZ = 1200;
    float thHold = 0.2f;
    float refZ = 0.2f;
    bool debugON = true;
    float debugAccX = 0;
    float debugAccZ = 0;
    float forceCoef = 200;
    float forceCoef_S = 200;
    ObjectRef COM;
    ComponentRef<Slider> sl;
    ObjectRef destroyPlane;
    bool triggerDestroyPlane = false;

    void describe(Fields& f) override;
    void onStart() override;
    void onPhysicsStep() override;

    void restartGame();

private:
    void readInputs();
    bool outsideDeadZone() const;
};

}  // namespace sky
