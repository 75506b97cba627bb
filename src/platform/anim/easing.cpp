/*
 * Computes easing curves from progress t, with ease choosing one by enum value. The elastic and
 * punch curves share a sine of period 0.3 that fades by 2^(-10t).
 */
#include "platform/anim/easing.h"

#include <cmath>
#include <numbers>

namespace sky {

namespace {
constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
constexpr float kElasticPeriod = 0.3f;
}  // namespace

float easeOutElastic(float t) {
    if (t <= 0.0f) return 0.0f;
    // Returned outright because the formula gives about 1.0005 at t = 1.
    if (t >= 1.0f) return 1.0f;
    const float shift = kElasticPeriod / 4.0f;
    return std::pow(2.0f, -10.0f * t) * std::sin((t - shift) * kTwoPi / kElasticPeriod) + 1.0f;
}

float easeInOutSine(float t) {
    return -0.5f * (std::cos(std::numbers::pi_v<float> * t) - 1.0f);
}

// At a quarter period, t = 0.075, this gives about 0.59.
float punch(float t) {
    if (t <= 0.0f || t >= 1.0f) return 0.0f;
    return std::pow(2.0f, -10.0f * t) * std::sin(t * kTwoPi / kElasticPeriod);
}

float ease(Ease curve, float t) {
    switch (curve) {
        case Ease::OutElastic:
            return easeOutElastic(t);
        case Ease::InOutSine:
            return easeInOutSine(t);
        case Ease::Linear:
            break;
    }
    return t;
}

}  // namespace sky
