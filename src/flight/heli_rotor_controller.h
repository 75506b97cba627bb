#pragma once

#include <glm/glm.hpp>

#include "platform/core/component.h"

namespace sky {

// Spins a rotor about one of its own axes at RotarSpeed degrees per second, keeping the other
// two angles it started with.
class HeliRotorController : public Component {
public:
    enum Axis { X = 0, Y = 1, Z = 2 };
    static constexpr float kMaxSpeed = 3000;

    int RotateAxis = Y;
    float _rotarSpeed = 0;
    float rotateDegree = 0;
    glm::vec3 OriginalRotate{0.0f};

    float RotarSpeed() const { return _rotarSpeed; }
    void setRotarSpeed(float value);

    void describe(Fields& f) override;
    void onStart() override;
    void onUpdate() override;
};

}  // namespace sky
