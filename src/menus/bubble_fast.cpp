#include "menus/bubble_fast.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"

namespace sky {

void BubbleFast::onEnable() {
    bubbleEffect1();
}

void BubbleFast::onDisable() {
    TweenSystem& tweens = Engine::current().tweens();
    tweens.cancel(id1);
    tweens.cancel(id2);
    id1 = id2 = 0;
}

void BubbleFast::bubbleEffect1() {
    id1 = pulse(kShrink, &BubbleFast::bubbleEffect2);
}

void BubbleFast::bubbleEffect2() {
    id2 = pulse(kGrow, &BubbleFast::bubbleEffect1);
}

TweenId BubbleFast::pulse(float factor, void (BubbleFast::*next)()) {
    const glm::vec3 to = transform().localScale() * factor;
    return Engine::current()
        .tweens()
        .scale(gameObject(), to, kStepSeconds)
        .ease(Ease::InOutSine)
        .ignoreTimeScale()
        .onComplete([this, next] { (this->*next)(); });
}

}  // namespace sky
