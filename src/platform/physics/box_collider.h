/*
 * A box-shaped Collider, one unit along each axis by default, with its size given before the
 * object's scale.
 */
#pragma once

#include "platform/physics/collider.h"

namespace sky {

class BoxCollider : public Collider {
public:
    void describe(Fields& f) override;
    ColliderShape shape() const override;

    const glm::vec3& size() const { return size_; }
    void setSize(const glm::vec3& size);

private:
    glm::vec3 size_{1.0f};
};

}  // namespace sky
