/*
 * Keeps an element pulsing with two scale tweens, each of which starts the other when it
 * completes, until onDisable cancels them.
 */
#include "menus/bubble_fast.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"

namespace sky {

void BubbleFast::onEnable() {
    bubbleEffect1();
}

// Either step may be the one running, so both are cancelled.
void BubbleFast::onDisable() {
    TweenSystem& tweens = Engine::current().tweens();
    tweens.cancel(id1);
    tweens.cancel(id2);
    id1 = id2 = 0;
}

// Each completion captures only `this`, which std::function holds without allocating.
void BubbleFast::bubbleEffect1() {
    id1 = pulse(kShrink).onComplete([this] { bubbleEffect2(); });
}

void BubbleFast::bubbleEffect2() {
    id2 = pulse(kGrow).onComplete([this] { bubbleEffect1(); });
}

TweenBuilder BubbleFast::pulse(float factor) {
    // Based on the current scale: 1 shrinks to 0.98, then grows back to about 1.
    const glm::vec3 to = transform().localScale() * factor;
    return Engine::current()
        .tweens()
        .scale(gameObject(), to, kStepSeconds)
        .ease(Ease::InOutSine)
        .ignoreTimeScale();
}

}  // namespace sky
