#include "platform/input/device_tilt.h"

namespace sky {

// A desktop has no sensor to listen to: Input simulates the tilt from keys and sticks.
void listenToDeviceTilt(Input*) {}

TiltSensor tiltSensor() {
    return TiltSensor::Working;
}

}  // namespace sky
