/*
 * Declares a collider whose one setting of its own is a radius, 0.5 by default.
 */
#pragma once

#include "platform/physics/collider.h"

namespace sky {

class SphereCollider : public Collider {
public:
    void describe(Fields& f) override;
    ColliderShape shape() const override;

    float radius() const { return radius_; }
    void setRadius(float radius);

private:
    float radius_ = 0.5f;
};

}  // namespace sky
