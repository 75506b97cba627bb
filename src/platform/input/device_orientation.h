#pragma once

#include <glm/glm.hpp>

namespace sky {

// Gravity in g along the screen's axes (x right, y up, z out of the screen toward the player),
// as the game's accelerometer reads it, from the orientation a browser reports: `beta` the
// front-to-back tilt and `gamma` the left-to-right tilt in degrees (the W3C device
// orientation), and the angle the screen is turned from the device's natural way up (90 for a
// phone turned to its left, 270 to its right, 180 upside down).
glm::vec3 gravityFromOrientation(double beta, double gamma, int screenAngle);

// Whether the phone's tilt reaches the game (the Tilt scheme steers by it): a browser reports
// its motion sensor, which the player may refuse and a computer may not have. The desktop's
// tilt is the arrow keys' and a gamepad's, always there.
enum class TiltSensor { Waiting = 0, Working = 1, Refused = 2, Missing = 3 };

// What the Tilt scheme tells the player when the sensor cannot steer; nullptr when it can, or
// has not answered yet.
const char* tiltSensorProblem(TiltSensor sensor);

}  // namespace sky
