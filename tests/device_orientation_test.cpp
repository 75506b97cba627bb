/*
 * Turns the browser's orientation angles into gravity along the screen's axes and compares each
 * result with a hand-worked vector, then checks which sensor states produce a message for the
 * player. The poses pair the device angles with the screen's own rotation, since the same wheel
 * turn needs opposite beta signs when the phone lies on its other side. Nothing is shared between
 * the two tests.
 */
#include <gtest/gtest.h>

#include "platform/input/device_orientation.h"

namespace sky::test {
namespace {

// A phone as it is held, in the browser's angles, reads gravity along the screen's axes as the
// game's accelerometer does: held sideways like a wheel and turned right, x goes positive.
TEST(DeviceOrientation, GravityIsReadAlongTheScreensAxesHoweverThePhoneIsTurned) {
    struct Case {
        const char* name;
        double beta, gamma;
        int screenAngle;
        glm::vec3 gravity;
    };
    // A 20 degree wheel turn splits gravity into about 0.34 sideways and 0.94 down. Tipped back to
    // beta 70, the same two numbers appear on y and z instead.
    const float s20 = std::sin(glm::radians(20.0f)), c20 = std::cos(glm::radians(20.0f));
    const Case cases[] = {
        {"flat on a table, face up", 0, 0, 0, {0, 0, -1}},
        {"upright, screen as it comes", 90, 0, 0, {0, -1, 0}},
        {"upright, tipped back a little", 70, 0, 0, {0, -0.94f, -0.34f}},
        {"sideways to the left, upright", 0, -90, 90, {0, -1, 0}},
        {"sideways to the left, turned right like a wheel", 20, -90, 90, {s20, -c20, 0}},
        {"sideways to the left, turned left like a wheel", -20, -90, 90, {-s20, -c20, 0}},
        {"sideways to the right, upright", 0, 90, 270, {0, -1, 0}},
        {"sideways to the right, turned right like a wheel", -20, 90, 270, {s20, -c20, 0}},
        {"upside down", -90, 0, 180, {0, -1, 0}}};
    for (const Case& c : cases) {
        const glm::vec3 g = gravityFromOrientation(c.beta, c.gamma, c.screenAngle);
        EXPECT_NEAR(g.x, c.gravity.x, 0.01f) << c.name;
        EXPECT_NEAR(g.y, c.gravity.y, 0.01f) << c.name;
        EXPECT_NEAR(g.z, c.gravity.z, 0.01f) << c.name;
    }
}

TEST(DeviceOrientation, OnlyASensorThatCannotSteerHasAProblemToTell) {
    EXPECT_STREQ(tiltSensorProblem(TiltSensor::Refused),
                 "Tilt: the browser was refused the motion sensor");
    EXPECT_STREQ(tiltSensorProblem(TiltSensor::Missing), "Tilt: this device has no motion sensor");
    // Null means there is nothing to tell.
    EXPECT_EQ(tiltSensorProblem(TiltSensor::Working), nullptr);
    EXPECT_EQ(tiltSensorProblem(TiltSensor::Waiting), nullptr);
}

}  // namespace
}  // namespace sky::test
