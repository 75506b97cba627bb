#pragma once

#include "platform/anim/tween_system.h"
#include "platform/core/component.h"

namespace sky {

// A highlight that sweeps across its element: it waits 2 s, slides its anchored position to
// (x_Value, y_Value) over 1 s, jumps back to (init_x_Value, init_y_Value), waits 2 s more and
// sweeps again, for as long as the element exists. It runs on real time, so it goes on while the
// game is paused.
class ShineAnimation : public Component {
public:
    float x_Value = 0;
    float y_Value = 0;
    float init_x_Value = 0;
    float init_y_Value = 0;

    void describe(Fields& f) override;
    void onStart() override;
    void onDestroy() override;

    void InitialValue();

    static constexpr float kWaitSeconds = 2.0f;
    static constexpr float kSweepSeconds = 1.0f;

private:
    void sweep();
    RectTransform* rect();

    // The one tween or delayed call pending at any time: a delayed call outlives the element, so
    // it is cancelled with it.
    TweenId pending_ = 0;
};

}  // namespace sky
