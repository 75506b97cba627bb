/*
 * Steps a black image's alpha from a coroutine, once per frame, so a fade runs alongside the rest
 * of the game. Both public fades go through startFade, which stops the previous routine before
 * starting the next.
 */
#include "menus/image_fade.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/logger.h"
#include "platform/scene/fields.h"
#include "platform/ui/image.h"

namespace sky {

void ImageFade::describe(Fields& f) {
    f("img", img);
    f.method("FadeImageIN", &ImageFade::FadeImageIN)
        .method("FadeImageOut", &ImageFade::FadeImageOut);
}

void ImageFade::onStart() {
    FadeImageIN();
}

void ImageFade::FadeImageIN() {
    startFade(false);
}

void ImageFade::FadeImageOut() {
    startFade(true);
}

// Two fades at once would fight over the alpha frame by frame: the newer one takes over.
void ImageFade::startFade(bool fadeAway) {
    if (!img) {
        logWarning("ImageFade on " + gameObject().path() + " has no image to fade");
        return;
    }
    stopRoutine(fading_);
    fading_ = startRoutine(FadeImage(fadeAway));
}

Routine ImageFade::FadeImage(bool fadeAway) {
    float a = fadeAway ? 1.0f : 0.0f;
    const Time& time = Engine::current().time();
    do {
        if (Image* image = img.get()) image->color = {0, 0, 0, a};
        co_await nextFrame();
        // Stepped after the wait and tested before the next write: from 0.99, a step of 0.02 gives
        // 1.01, which ends the loop with the image left at 0.99.
        a += fadeAway ? -time.deltaTime() : time.deltaTime();
    } while (fadeAway ? a >= 0.0f : a <= 1.0f);
}

}  // namespace sky
