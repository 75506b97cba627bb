/*
 * A collider whose only shape data is a radius, stored before shapeChanged() so that shape(), if
 * called from there, gives the new size.
 */
#include "platform/physics/sphere_collider.h"

#include "platform/scene/fields.h"

namespace sky {

void SphereCollider::describe(Fields& f) {
    describeCommon(f);
    f("radius", radius_, range(0, kMaxColliderSize));
}

ColliderShape SphereCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Sphere;
    s.radius = radius_;
    return s;
}

void SphereCollider::setRadius(float radius) {
    radius_ = radius;
    shapeChanged();
}

}  // namespace sky
