/*
 * Names the steering modes and keeps the on-screen controls in step with the chosen one. The mode
 * is a shared static that announces no change, so each view compares it every frame with the mode
 * it last showed. The tilt sensor's state is followed the same way, but only while tilt is shown.
 */
#include "platform/packages/car_input_mode.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/device/device_services.h"
#include "platform/input/device_tilt.h"
#include "platform/scene/fields.h"

namespace sky {

const char* CarInputMode::name(MobileController mode) {
    switch (mode) {
        case MobileController::TouchScreen:
            return "touch buttons";
        case MobileController::Gyro:
            return "tilt";
        case MobileController::SteeringWheel:
            return "steering wheel";
        case MobileController::Joystick:
            return "joystick";
    }
    // Reached only by a value outside the enum, such as one cast from a number.
    return "touch buttons";
}

TiltSensor CarInputMode::tellTiltSensor() {
    const TiltSensor sensor = tiltSensor();
    if (const char* problem = tiltSensorProblem(sensor))
        Engine::current().device().showToast(problem);
    return sensor;
}

void ControlSchemeView::describe(Fields& f) {
    f("touchButtons", touchButtons)("tilt", tilt)("steeringWheel", steeringWheel);
    f("joystick", joystick);
}

void ControlSchemeView::onEnable() {
    // Applied without comparing, since `shown_` starts as TouchScreen before any object has been
    // switched.
    showMode(CarInputMode::current());
}

void ControlSchemeView::onUpdate() {
    if (CarInputMode::current() != shown_) showMode(CarInputMode::current());
    // Remembering the state last told keeps a lasting problem from raising a toast every frame.
    if (shown_ == MobileController::Gyro && tiltSensor() != toldSensor_)
        toldSensor_ = CarInputMode::tellTiltSensor();
}

void ControlSchemeView::showMode(MobileController mode) {
    const std::pair<const ObjectRef*, MobileController> views[] = {
        {&touchButtons, MobileController::TouchScreen},
        {&tilt, MobileController::Gyro},
        {&steeringWheel, MobileController::SteeringWheel},
        {&joystick, MobileController::Joystick}};
    for (const auto& [view, viewMode] : views)
        if (*view) (*view)->setActive(viewMode == mode);
    shown_ = mode;
    if (mode == MobileController::Gyro) toldSensor_ = CarInputMode::tellTiltSensor();
}

}  // namespace sky
