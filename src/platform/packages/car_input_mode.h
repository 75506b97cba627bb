#pragma once

#include "platform/core/component.h"
#include "platform/core/object_ref.h"
#include "platform/input/device_orientation.h"

namespace sky {

// How the car physics controller is steered on a phone, by the controller's own numbering. The
// choice is global to the controller: it holds in every scene until it is changed again.
enum class MobileController : int { TouchScreen = 0, Gyro = 1, SteeringWheel = 2, Joystick = 3 };

class CarInputMode {
public:
    static MobileController current() { return current_; }
    static void set(MobileController mode) { current_ = mode; }
    static const char* name(MobileController mode);
    // A toast saying why the phone's tilt cannot steer, when it cannot; the sensor's state.
    static TiltSensor tellTiltSensor();

private:
    inline static MobileController current_ = MobileController::TouchScreen;
};

// The on-screen controls of the chosen input mode: shows the object of the current mode and
// hides the other three, and follows a change of mode at the next frame. Tilt may have no
// object of its own (the phone itself is the control); where the phone's tilt cannot reach the
// game (no sensor, or refused) a toast says so when tilt is shown or the sensor answers.
class ControlSchemeView : public Component {
public:
    ObjectRef touchButtons;
    ObjectRef tilt;
    ObjectRef steeringWheel;
    ObjectRef joystick;

    void describe(Fields& f) override;
    void onEnable() override;
    void onUpdate() override;

private:
    void showMode(MobileController mode);

    MobileController shown_ = MobileController::TouchScreen;
    TiltSensor toldSensor_ = TiltSensor::Waiting;
};

}  // namespace sky
