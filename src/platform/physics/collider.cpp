/*
 * Keeps a collider's place in the physics world in step with its component: enabling adds it,
 * disabling removes it, and a changed shape, centre or trigger flag takes it out and puts it back.
 * While physicsId_ is negative it is not in the world, and a change is only stored until it is
 * next added.
 */
#include "platform/physics/collider.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/fields.h"

namespace sky {

Collider::~Collider() {
    // Normally gone already (disabling removes it); a destructor reports nothing.
    if (physicsId_ >= 0 && Engine::exists())
        Engine::current().physics().removeCollider(*this, false);
}

void Collider::describeCommon(Fields& f) {
    f("isTrigger", isTrigger_)("center", center_, range(-kMaxColliderSize, kMaxColliderSize));
}

void Collider::setTrigger(bool trigger) {
    // Setting the same value again must not end and restart the contacts.
    if (isTrigger_ == trigger) return;
    isTrigger_ = trigger;
    shapeChanged();
}

void Collider::setCenter(const glm::vec3& center) {
    center_ = center;
    shapeChanged();
}

void Collider::shapeChanged() {
    if (physicsId_ < 0) return;
    PhysicsWorld& world = Engine::current().physics();
    world.removeCollider(*this);
    // A handler of the exits may have switched this collider off meanwhile.
    if (isActiveAndEnabled()) world.addCollider(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
    // The search starts at the collider's own object and climbs, so the nearest body wins.
    for (GameObject* o = &gameObject(); o; o = o->parent())
        if (Rigidbody* rb = o->getComponent<Rigidbody>()) return rb;
    return nullptr;
}

void Collider::onEnable() {
    Engine::current().physics().addCollider(*this);
}

void Collider::onDisable() {
    Engine::current().physics().removeCollider(*this);
}

bool Collision::compareTag(std::string_view tag) const {
    return gameObject && gameObject->compareTag(tag);
}

}  // namespace sky
