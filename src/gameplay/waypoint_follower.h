#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "platform/core/component.h"

namespace sky {

// Moves its object round a closed loop of points (world space) at a steady speed, turning to
// face the way it goes: the hover traffic of the city's roads and the drones of the turret
// range. A kinematic body on the object is carried along and pushes what it meets.
class WaypointFollower : public Component {
public:
    std::vector<glm::vec3> waypoints;
    float speed = 10;         // m/s
    float startDistance = 0;  // metres along the loop where it starts
    float turnRate = 4;       // share of a turn per second

    void describe(Fields& f) override;
    void onStart() override;
    void onPhysicsStep() override;

    // The point and heading `distance` metres along the loop.
    glm::vec3 pointAt(float distance) const;
    glm::vec3 headingAt(float distance) const;
    float loopLength() const { return loopLength_; }
    float travelled() const { return distance_; }

private:
    std::size_t legAt(float& distance) const;

    std::vector<float> legLengths_;
    float loopLength_ = 0;
    float distance_ = 0;
};

}  // namespace sky
