#pragma once

namespace sky {

// Robert Penner's easing curves: progress 0..1 in, eased progress out (0 at 0, 1 at 1).
enum class Ease { Linear, OutElastic, InOutSine };

float ease(Ease curve, float t);
float easeOutElastic(float t);
float easeInOutSine(float t);
// A jolt that swings around 0 and dies away: 0 at both ends.
float punch(float t);

}  // namespace sky
