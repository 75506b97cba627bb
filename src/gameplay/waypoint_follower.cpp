/*
 * Measures the legs of the loop once at the start, then keeps a single state: the distance
 * travelled, wrapped to the loop's length. Each physics step advances it, and pointAt() and
 * headingAt() turn it into a place and a direction through legAt(). Changing the waypoints after
 * the start leaves the measured lengths stale. A loop of zero length does not move.
 */
#include "gameplay/waypoint_follower.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/scene/fields.h"

namespace sky {

void WaypointFollower::describe(Fields& f) {
    f("waypoints", waypoints)("speed", speed, range(0, 1000));
    f("startDistance", startDistance, range(0, 1e6))("turnRate", turnRate, range(0, 100));
}

void WaypointFollower::onStart() {
    legLengths_.clear();
    loopLength_ = 0;
    for (std::size_t i = 0; i < waypoints.size(); ++i) {
        // The modulo joins the last point to the first; a single waypoint is its own neighbour and
        // gives length 0.
        const float length = glm::distance(waypoints[i], waypoints[(i + 1) % waypoints.size()]);
        legLengths_.push_back(length);
        loopLength_ += length;
    }
    distance_ = loopLength_ > 0 ? std::fmod(startDistance, loopLength_) : 0;
    if (loopLength_ <= 0) return;
    transform().setPosition(pointAt(distance_));
    transform().setRotation(Transform::lookRotation(headingAt(distance_)));
}

// The leg `distance` lies on; `distance` becomes the metres along that leg.
std::size_t WaypointFollower::legAt(float& distance) const {
    // Callers rule out a loop length of 0, for which fmod gives NaN. With legs of 30, 40 and 50,
    // -20 wraps to 100 and ends 30 along the third leg.
    distance = std::fmod(distance, loopLength_);
    if (distance < 0) distance += loopLength_;
    std::size_t leg = 0;
    // The bound on `leg` keeps a rounding remainder on the last leg instead of running past the
    // list.
    while (leg + 1 < legLengths_.size() && distance > legLengths_[leg])
        distance -= legLengths_[leg++];
    return leg;
}

glm::vec3 WaypointFollower::pointAt(float distance) const {
    if (loopLength_ <= 0) return waypoints.empty() ? transform().position() : waypoints[0];
    const std::size_t leg = legAt(distance);
    const glm::vec3& from = waypoints[leg];
    const glm::vec3& to = waypoints[(leg + 1) % waypoints.size()];
    // Two equal neighbouring points make a leg of length 0, which must not be divided by.
    return legLengths_[leg] > 0 ? from + (to - from) * (distance / legLengths_[leg]) : from;
}

glm::vec3 WaypointFollower::headingAt(float distance) const {
    if (loopLength_ <= 0) return transform().forward();
    const std::size_t leg = legAt(distance);
    const glm::vec3 way = waypoints[(leg + 1) % waypoints.size()] - waypoints[leg];
    return glm::dot(way, way) > 0 ? glm::normalize(way) : transform().forward();
}

void WaypointFollower::onPhysicsStep() {
    if (loopLength_ <= 0) return;
    const float dt = Engine::current().time().deltaTime();
    distance_ = std::fmod(distance_ + speed * dt, loopLength_);
    Transform& place = transform();
    place.setPosition(pointAt(distance_));
    // The exponential makes the easing independent of the step length: at rate 4, a 0.02 s step
    // turns about 0.077 of what remains, and two such steps equal one of 0.04 s.
    const float share = 1.0f - std::exp(-turnRate * dt);
    place.setRotation(
        glm::slerp(place.rotation(), Transform::lookRotation(headingAt(distance_)), share));
}

}  // namespace sky
