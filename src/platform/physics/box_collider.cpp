/*
 * Describes a box's size and reports it as a ColliderShape; a new size is stored first, then
 * shapeChanged() passes it on.
 */
#include "platform/physics/box_collider.h"

#include "platform/scene/fields.h"

namespace sky {

void BoxCollider::describe(Fields& f) {
    describeCommon(f);
    f("size", size_, range(0, kMaxColliderSize));
}

ColliderShape BoxCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    s.size = size_;
    return s;
}

void BoxCollider::setSize(const glm::vec3& size) {
    size_ = size;
    shapeChanged();
}

}  // namespace sky
