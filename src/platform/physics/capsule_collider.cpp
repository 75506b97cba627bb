/*
 * Describes a capsule's radius, height and axis and reports them as a ColliderShape; each setter
 * stores its value before shapeChanged() reads the shape again.
 */
#include "platform/physics/capsule_collider.h"

#include <algorithm>

#include "platform/scene/fields.h"

namespace sky {

void CapsuleCollider::describe(Fields& f) {
    describeCommon(f);
    f("radius", radius_, range(0, kMaxColliderSize))("height", height_, range(0, kMaxColliderSize));
    f("direction", direction_, range(0, 2));
}

ColliderShape CapsuleCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Capsule;
    s.radius = radius_;
    s.height = height_;
    // describe() binds direction_ without going through setDirection(), so the axis is held to
    // 0..2 here as well: 5 would become 2.
    s.direction = std::clamp(direction_, 0, 2);
    return s;
}

void CapsuleCollider::setRadius(float radius) {
    radius_ = radius;
    shapeChanged();
}

void CapsuleCollider::setHeight(float height) {
    height_ = height;
    shapeChanged();
}

void CapsuleCollider::setDirection(int axis) {
    direction_ = std::clamp(axis, 0, 2);
    shapeChanged();
}

}  // namespace sky
