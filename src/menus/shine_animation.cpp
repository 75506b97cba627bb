/*
 * Moves an element in an endless loop built from two callbacks: sweep() starts a delayed tween
 * whose completion calls InitialValue(), which puts the element back and schedules the next
 * sweep(). One cycle takes 2 + 1 + 2 = 5 seconds, and pending_ follows whichever half is waiting.
 */
#include "menus/shine_animation.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/logger.h"
#include "platform/scene/fields.h"
#include "platform/ui/rect_transform.h"

namespace sky {

void ShineAnimation::describe(Fields& f) {
    f("x_Value", x_Value)("y_Value", y_Value);
    f("init_x_Value", init_x_Value)("init_y_Value", init_y_Value);
}

void ShineAnimation::onStart() {
    sweep();
}

void ShineAnimation::onDestroy() {
    // Both callbacks capture `this`, so one left pending would run on a destroyed component.
    Engine::current().tweens().cancel(pending_);
    pending_ = 0;
}

RectTransform* ShineAnimation::rect() {
    RectTransform* r = getComponent<RectTransform>();
    if (!r)
        logWarning("ShineAnimation on " + gameObject().path() + " has no RectTransform to move");
    return r;
}

void ShineAnimation::sweep() {
    RectTransform* r = rect();
    // Without a RectTransform nothing is scheduled, which ends the loop after one warning.
    if (!r) return;
    pending_ = Engine::current()
                   .tweens()
                   .moveAnchored(*r, {x_Value, y_Value}, kSweepSeconds)
                   .delay(kWaitSeconds)
                   .ignoreTimeScale()
                   .onComplete([this] { InitialValue(); });
}

void ShineAnimation::InitialValue() {
    // A UI element's local position is its anchored position.
    RectTransform* r = rect();
    if (!r) return;
    r->anchoredPosition = {init_x_Value, init_y_Value};
    // The tween that led here has completed, so its id can be overwritten and onDestroy() has just
    // this call to cancel.
    pending_ =
        Engine::current().tweens().delayedCall(kWaitSeconds, [this] { sweep(); }).ignoreTimeScale();
}

}  // namespace sky
