/*
 * Fades a black image by moving transition a little each frame and using it as the image's alpha.
 * onStart and FadeIn only set up a fade; onUpdate carries it out and goes idle once the value has
 * left the range 0 to 1.
 */
#include "core/fade_in_fade_out_scren.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/scene/fields.h"
#include "platform/ui/image.h"

namespace sky {

void FadeInFadeOutScren::describe(Fields& f) {
    f("ImageScreen", ImageScreen)("isInTransition", isInTransition)("isShowing", isShowing);
    f("duration", duration)("transition", transition);
}

void FadeInFadeOutScren::onCreate() {
    Instance = this;
}

void FadeInFadeOutScren::onDestroy() {
    // A newer component may have taken over Instance, and its pointer must survive this one's end.
    if (Instance == this) Instance = nullptr;
}

void FadeInFadeOutScren::onStart() {
    isInTransition = true;
    isShowing = false;
    duration = kOpeningDuration;
    transition = 1.0f;
    apply();
}

void FadeInFadeOutScren::FadeIn(bool showing, float seconds) {
    duration = seconds;
    isShowing = showing;
    isInTransition = true;
    transition = showing ? 0.0f : 1.0f;
}

void FadeInFadeOutScren::onUpdate() {
    if (!isInTransition) return;
    // A fade of no length (or a bad one) would divide by zero: it ends at once.
    const float step = duration > 0.0f ? Engine::current().time().deltaTime() / duration : 2.0f;
    // Over 1.25 s, a frame of 0.0125 s moves the value by 0.01.
    transition += isShowing ? step : -step;
    apply();
    // The comparison is strict because a fade starts at exactly 0 or 1 and must not end there;
    // apply clamps the overshoot.
    if (transition > 1.0f || transition < 0.0f) isInTransition = false;
}

void FadeInFadeOutScren::apply() {
    if (Image* image = ImageScreen.get())
        image->color = {0, 0, 0, std::clamp(transition, 0.0f, 1.0f)};
}

}  // namespace sky
