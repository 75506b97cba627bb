#include "platform/ui/steering_wheel.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/scene/fields.h"
#include "platform/time/time.h"
#include "platform/ui/rect_transform.h"

namespace sky {

namespace {

// Near the centre the finger's bearing swings wildly for a small move: there it holds the wheel
// still, as a hand on the hub would.
constexpr float kHubFraction = 0.15f;

// The bearing of a screen point seen from the centre: 0 straight up, clockwise positive.
bool bearing(const PointerEvent& e, float& degrees) {
    const glm::vec2 d = e.position - e.rect.centre();
    const float radius = 0.5f * std::min(e.rect.width, e.rect.height);
    if (!(radius > 0.0f) || glm::length(d) < kHubFraction * radius) return false;
    degrees = glm::degrees(std::atan2(d.x, -d.y));
    return true;
}

}  // namespace

void SteeringWheel::describe(Fields& f) {
    Selectable::describe(f);
    f("axis", axis)("maxAngle", maxAngle)("returnRate", returnRate);
    f("knobRadius", knobRadius)("knob", knob);
}

float SteeringWheel::steer() const {
    return maxAngle > 0.0f ? std::clamp(angle_ / maxAngle, -1.0f, 1.0f) : 0.0f;
}

// The first finger on the wheel turns it; others resting on it change nothing.
void SteeringWheel::pressed(const PointerEvent& e) {
    if (finger_ != kNoFinger || !interactable) return;
    finger_ = e.pointer;
    gripping_ = bearing(e, grip_);
}

void SteeringWheel::dragged(const PointerEvent& e) {
    if (e.pointer != finger_) return;
    float now = 0.0f;
    if (!bearing(e, now)) {
        gripping_ = false;
        return;
    }
    // Across the bottom the bearing jumps from 180 to -180: the turn is the short way round.
    if (gripping_) angle_ += std::remainder(now - grip_, 360.0f);
    angle_ = std::clamp(angle_, -maxAngle, maxAngle);
    grip_ = now;
    gripping_ = true;
}

void SteeringWheel::released(const PointerEvent& e, bool) {
    if (e.pointer == finger_) finger_ = kNoFinger;
}

void SteeringWheel::onUpdate() {
    if (finger_ == kNoFinger) {
        const float step = returnRate * Engine::current().time().unscaledDeltaTime();
        angle_ = angle_ > 0.0f ? std::max(angle_ - step, 0.0f) : std::min(angle_ + step, 0.0f);
    }
    hold();
}

// Hidden, the wheel lets go and centres, so no steering outlives it.
void SteeringWheel::onDisable() {
    Selectable::onDisable();
    finger_ = kNoFinger;
    angle_ = 0.0f;
    hold();
}

void SteeringWheel::hold() {
    // Only a change is told to the input, so another control on the same axis is not undone.
    if (const float now = steer(); now != heldAxis_) {
        Engine::current().input().setHeldAxis(axis, now);
        heldAxis_ = now;
    }
    if (RectTransform* mark = knob.get()) {
        const float a = glm::radians(angle_);
        const glm::vec2 at =
            glm::vec2(0.5f) + 0.5f * knobRadius * glm::vec2(std::sin(a), std::cos(a));
        mark->anchorMin = mark->anchorMax = at;
        mark->anchoredPosition = glm::vec2(0.0f);
    }
}

}  // namespace sky
