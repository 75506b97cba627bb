#include "platform/input/device_orientation.h"

#include <cmath>

#include <glm/gtc/constants.hpp>

namespace sky {

// The orientation turns the device from lying flat, face up, about its x axis by beta and then
// its y axis by gamma: gravity (0, 0, -1) seen from the device is then as below. The screen's
// axes are the device's turned back by the screen's angle.
glm::vec3 gravityFromOrientation(double beta, double gamma, int screenAngle) {
    const double toRadians = glm::pi<double>() / 180.0;
    const double b = beta * toRadians, g = gamma * toRadians;
    const double x = std::sin(g) * std::cos(b);
    const double y = -std::sin(b);
    const double z = -std::cos(g) * std::cos(b);
    const double a = double(screenAngle) * toRadians;
    const double c = std::cos(a), s = std::sin(a);
    return {float(x * c - y * s), float(x * s + y * c), float(z)};
}

const char* tiltSensorProblem(TiltSensor sensor) {
    switch (sensor) {
        case TiltSensor::Refused:
            return "Tilt: the browser was refused the motion sensor";
        case TiltSensor::Missing:
            return "Tilt: this device has no motion sensor";
        case TiltSensor::Waiting:
        case TiltSensor::Working:
            return nullptr;
    }
    return nullptr;
}

}  // namespace sky
