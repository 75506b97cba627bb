/*
 * Blends rotations and angles for the cameras, picking the shorter way before interpolating.
 */
#include "flight/camera_maths.h"

#include <cmath>

namespace sky {

glm::quat nlerp(const glm::quat& from, const glm::quat& to, float t) {
    // A quaternion and its negative are the same rotation; a negative dot product means the
    // negative is nearer.
    const glm::quat near = glm::dot(from, to) < 0.0f ? -to : to;
    return glm::normalize(from * (1.0f - t) + near * t);
}

float lerpAngle(float from, float to, float t) {
    // From 350 to 10 the difference of -340 becomes 20, so t = 0.5 gives 360: the result is not
    // wrapped into 0 to 360.
    float delta = std::fmod(to - from, 360.0f);
    if (delta < 0.0f) delta += 360.0f;
    if (delta > 180.0f) delta -= 360.0f;
    return from + delta * t;
}

}  // namespace sky
