#pragma once

#include "platform/input/device_orientation.h"

namespace sky {

class Input;

// The device's tilt sensor: its readings go to `input` as they come (nullptr: to nothing).
void listenToDeviceTilt(Input* input);
TiltSensor tiltSensor();

}  // namespace sky
