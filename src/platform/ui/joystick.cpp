/*
 * Turns one finger's drag into a held input axis and two held keys. The pointer handlers only
 * change the stick; hold compares it with what was last sent, passes on the differences and moves
 * the thumb. A release therefore reaches the input at the next update, while disabling sends it at
 * once.
 */
#include "platform/ui/joystick.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/scene/fields.h"
#include "platform/ui/rect_transform.h"

namespace sky {

void Joystick::describe(Fields& f) {
    Selectable::describe(f);
    f("horizontalAxis", horizontalAxis)("upKey", upKey)("downKey", downKey);
    f("deadZone", deadZone)("sideDeadZone", sideDeadZone)("travel", travel)("thumb", thumb);
}

// Rescales what lies past the dead zone, so the reading grows from 0 without a jump: with a dead
// zone of 0.1, a stick at 0.55 gives 0.45 / 0.9 = 0.5.
float Joystick::horizontal() const {
    const float past = std::abs(stick_.x) - sideDeadZone;
    if (!(past > 0.0f)) return 0.0f;
    return std::copysign(std::min(past / std::max(1.0f - sideDeadZone, 1e-3f), 1.0f), stick_.x);
}

// The first finger on the stick moves it; others resting on it change nothing.
void Joystick::pressed(const PointerEvent& e) {
    if (finger_ != kNoFinger || !interactable) return;
    finger_ = e.pointer;
    follow(e);
}

void Joystick::dragged(const PointerEvent& e) {
    if (e.pointer == finger_) follow(e);
}

void Joystick::released(const PointerEvent& e, bool) {
    if (e.pointer == finger_) centre();
}

void Joystick::cancelled() {
    centre();
}

void Joystick::onDisable() {
    Selectable::onDisable();
    // Selectable cancels only when a press is open, so the stick is centred here regardless. It
    // must happen before hold, which then lets go of the axis and keys.
    centre();
    hold();
}

void Joystick::follow(const PointerEvent& e) {
    // Pixels from the centre to full deflection: a width of 200 with travel 0.6 gives 60.
    const glm::vec2 reach = 0.5f * travel * glm::vec2(e.rect.width, e.rect.height);
    if (!(reach.x > 0.0f && reach.y > 0.0f)) return;
    glm::vec2 s = (e.position - e.rect.centre()) / reach;
    s.y = -s.y;  // screen y runs down
    const float length = glm::length(s);
    // Past the unit circle only the length is cut, not the direction: (3, 4) becomes (0.6, 0.8).
    stick_ = length > 1.0f ? s / length : s;
}

void Joystick::centre() {
    finger_ = kNoFinger;
    stick_ = glm::vec2(0.0f);
}

// Only changes are told to the input: a keyboard's hold on the same key, or another control's
// on the same axis, stands.
void Joystick::hold() {
    if (const float now = horizontal(); now != heldAxis_) {
        Engine::current().input().setHeldAxis(horizontalAxis, now);
        heldAxis_ = now;
    }
    holdKey(upKey, stick_.y > deadZone, upHeld_);
    holdKey(downKey, stick_.y < -deadZone, downHeld_);
    if (RectTransform* t = thumb.get()) {
        // A stick at (1, 0) with travel 0.6 puts both anchors at (0.8, 0.5).
        t->anchorMin = t->anchorMax = glm::vec2(0.5f) + 0.5f * travel * stick_;
        t->anchoredPosition = glm::vec2(0.0f);
    }
}

void Joystick::holdKey(const std::string& key, bool wanted, bool& heldNow) {
    if (wanted == heldNow) return;
    Engine::current().input().setHeld(key, wanted);
    heldNow = wanted;
}

}  // namespace sky
