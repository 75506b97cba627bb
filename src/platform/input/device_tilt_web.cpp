#include <emscripten.h>

#include <cmath>

#include "platform/input/device_tilt.h"
#include "platform/input/input.h"

namespace sky {

namespace {

Input* listener = nullptr;
TiltSensor sensor = TiltSensor::Waiting;

}  // namespace

// The page (web/phone.js) hears the sensor and hands each reading over, once the game listens.
void listenToDeviceTilt(Input* input) {
    listener = input;
    EM_ASM(
        {
            Module.skyshiftTiltListening = $0 != 0;
            if ($0 && Module.skyshiftTiltReady) Module.skyshiftTiltReady();
        },
        input != nullptr);
}

TiltSensor tiltSensor() {
    return sensor;
}

}  // namespace sky

extern "C" {

EMSCRIPTEN_KEEPALIVE void skyshift_device_orientation(double beta, double gamma, int screenAngle) {
    if (!sky::listener || !std::isfinite(beta) || !std::isfinite(gamma)) return;
    sky::listener->setAcceleration(sky::gravityFromOrientation(beta, gamma, screenAngle));
}

// A sensor that stops working hands the tilt back to the keys.
EMSCRIPTEN_KEEPALIVE void skyshift_tilt_sensor(int state) {
    if (state < 0 || state > int(sky::TiltSensor::Missing)) return;
    sky::sensor = sky::TiltSensor(state);
    if (sky::sensor != sky::TiltSensor::Working && sky::listener)
        sky::listener->clearAcceleration();
}
}
