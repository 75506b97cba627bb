#pragma once

#include "platform/physics/collider.h"

namespace sky {

// A capsule along one local axis; its height counts both caps.
class CapsuleCollider : public Collider {
public:
    void describe(Fields& f) override;
    ColliderShape shape() const override;

    float radius() const { return radius_; }
    void setRadius(float radius);
    float height() const { return height_; }
    void setHeight(float height);
    int direction() const { return direction_; }
    void setDirection(int axis);

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

}  // namespace sky
