#pragma once

#include "platform/anim/tween_system.h"
#include "platform/core/component.h"

namespace sky {

// Marks the button to press with a pulse: while enabled the element shrinks to 98 % and grows
// back, 0.2 s each way, on real time so the pulse goes on while the game is paused. Disabled, it
// stops where it is: the next pulse starts from the scale the last one reached.
class BubbleFast : public Component {
public:
    void onEnable() override;
    void onDisable() override;

    void bubbleEffect1();
    void bubbleEffect2();

    static constexpr float kShrink = 0.98f;
    static constexpr float kGrow = 1.0204081f;  // 1 / 0.98
    static constexpr float kStepSeconds = 0.2f;

private:
    TweenBuilder pulse(float factor);

    TweenId id1 = 0;
    TweenId id2 = 0;
};

}  // namespace sky
