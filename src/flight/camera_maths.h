#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace sky {

// Interpolation of the cameras; `t` is already clamped to [0, 1].

// Linear interpolation of rotations the shorter way round, normalised.
glm::quat nlerp(const glm::quat& from, const glm::quat& to, float t);
// Interpolation of angles in degrees the shorter way round (350 to 10 passes 0, not 180).
float lerpAngle(float from, float to, float t);

}  // namespace sky
